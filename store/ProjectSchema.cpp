/*
 * Maps table names to the SQL that creates them and to the routines that seed them, using constant
 * arrays in this file. One array pairs each table name with its column text; the list of names,
 * the create statements and the two scratch layouts are all derived from it, so a table added
 * there appears in both the list and the SQL. A second, shorter array links some names to seed
 * routines and has to be kept in step by hand. Creating a table does not seed it: the caller
 * fetches the routine and runs it once the table exists. Only createTable touches the open
 * database.
 */
#include "store/ProjectSchema.h"

#include "store/SeedTables.h"
#include "store/StoreGlobals.h"

#include <QVector>

namespace {

// One entry of the table array. Both pointers refer to string literals, so entries own nothing and
// the array needs no code at start-up to be usable.
struct TableDef {
    // Compared exactly, including case, although SQLite itself ignores case in table names:
    // "TBL_LIGHT" finds no entry here.
    const char* name;
    // The text between the outer parentheses of the create statement, without the parentheses
    // themselves. SQLite derives the storage preference from the type words: nvarchar leans to
    // text, so a number written to subnet_id of tbl_power_meter comes back as text, while the
    // integer subnet_id of tbl_light keeps it a number. A column called index must stay in
    // brackets because the bare word is an SQL keyword.
    const char* columns;
};

// Column definitions exactly as stored in sqlite_master.
const TableDef tableDefs[] = {
    {"tbl_log_type", "id integer primary key,log_type integer,log_type_name nvarchar"},
    {"tbl_log", "id integer primary key,log_type integer,log_address nvarchar,log_device nvarchar,"
                "log_event nvarchar,log_time nvarchar"},
    {"tbl_message_type", "id integer primary key,message_type integer,message_type_name nvarchar"},
    {"tbl_message", "id integer primary key,message_id integer,message_type integer,message_remark nvarchar,"
                    "icon_name nvarchar,universal_switch_no integer"},
    {"tbl_message_status", "id integer primary key,message_status integer,message_status_name nvarchar"},
    {"tbl_message_log", "id integer primary key,message_id integer,message_type integer,message_status integer,"
                        "panel_id integer,room_id integer,message_log_remark nvarchar,recv_time nvarchar,"
                        "deal_time nvarchar"},
    {"tbl_region", "id integer primary key,region_name nvarchar,region_id integer"},
    {"tbl_floor", "id integer primary key,floor_name nvarchar,floor_id integer,region_id integer"},
    {"tbl_room", "id integer primary key,room_name nvarchar,icon_name nvarchar,room_id integer,floor_id integer,"
                 "region_id integer"},
    {"tbl_3d_view_manager", "id integer primary key,icon_name nvarchar,room_id integer"},
    {"tbl_3d_view_light", "id integer primary key,light_id integer,xp1 integer,yp1 integer,room_id integer"},
    {"tbl_3d_air_conditioner", "id integer primary key,air_conditioner_no integer,xp1 integer,yp1 integer,"
                               "room_id integer"},
    {"tbl_3d_view_sensor", "id integer primary key,sensor_id integer,xp1 integer,yp1 integer,room_id integer"},
    {"tbl_light", "id integer primary key,light_id integer,light_type integer,light_remark nvarchar,"
                  "subnet_id integer,device_id integer,channel integer,icon_name_of_light_on nvarchar,"
                  "icon_name_of_light_off nvarchar,brightness integer,us_id integer,fade integer,rgb integer,"
                  "original_type integer,version nvarchar,room_id integer"},
    {"tbl_air_conditioner", "id integer primary key,air_conditioner_no integer,air_conditioner_type integer,"
                            "remark nvarchar,subnet_id integer,device_id integer,channel integer,status integer,"
                            "mode integer,speed integer,current_temperature integer,"
                            "current_cool_temperature integer,current_heat_temperature integer,"
                            "current_auto_temperature integer,current_dry_temperature integer,"
                            "temperature_unit integer,function nvarchar,high_limit nvarchar,low_limit nvarchar,"
                            "room_temperature integer,room_temperature_type integer,original_type integer,"
                            "version nvarchar,room_id integer"},
    {"tbl_power_meter", "id integer primary key,type integer,subnet_id nvarchar,device_id nvarchar,"
                        "channel nvarchar,degree nvarchar,ladder nvarchar,price_unit nvarchar,room_id integer"},
    {"tbl_mood", "id integer primary key,mood_id integer,mood_name nvarchar,mood_icon_name nvarchar,"
                 "light_bool integer,ac1_bool integer,ac2_bool integer,floor_heat1_bool integer,"
                 "floor_heat2_bool integer,curtain_bool integer,audio_bool integer,diy_bool integer,"
                 "room_id integer"},
    {"tbl_mood_light_status", "id integer primary key,mood_id integer,light_id integer,light_type integer,"
                              "light_remark nvarchar,subnet_id integer,device_id integer,channel integer,"
                              "icon_name_of_light_on nvarchar,icon_name_of_light_off nvarchar,"
                              "brightness integer,us_id integer,fade integer,rgb integer,original_type integer,"
                              "room_id integer"},
    {"tbl_mood_air_conditioner_status", "id integer primary key,mood_id integer,air_conditioner_no integer,"
                                        "air_conditioner_type integer,remark nvarchar,subnet_id integer,"
                                        "device_id integer,channel integer,status integer,mode integer,"
                                        "speed integer,current_temperature integer,"
                                        "current_cool_temperature integer,current_heat_temperature integer,"
                                        "current_auto_temperature integer,current_dry_temperature integer,"
                                        "temperature_unit integer,original_type integer,room_id integer"},
    {"tbl_mood_command", "id integer primary key,command_id integer,mood_id integer,subnet_id integer,"
                         "device_id integer,command_type integer,prm1 integer,prm2 integer,prm3 integer,"
                         "prm4 integer,room_id integer"},
    {"tbl_weather", "id integer primary key,type integer,subnet_id integer,device_id integer,"
                    "server_subnet_id integer,server_device_id integer,ip_port_mac nvarchar,password nvarchar,"
                    "server_ip nvarchar,room_id integer"},
    {"tbl_health_sensor", "id integer primary key,health_sensor_id integer,health_sensor_remark nvarchar,"
                          "subnet_id integer,device_id integer,room_id integer"},
    {"tbl_security", "id integer primary key,subnet_id integer,device_id integer,area_no integer,"
                     "unlock_pwd nvarchar,security_pwd nvarchar,room_id integer"},
    {"tbl_sensor", "id integer primary key,sensor_id integer,sensor_type integer,sensor_remark nvarchar,"
                   "icon_name nvarchar,subnet_id integer,device_id integer,channel integer,condition integer,"
                   "room_id integer"},
    {"tbl_water_manager", "id integer primary key,water_manager_id integer,water_manager_remark nvarchar,"
                          "water_meter_subnet_id integer,water_meter_device_id integer,"
                          "water_meter_channel integer,water_temp_subnet_id integer,"
                          "water_temp_device_id integer,water_temp_channel integer,"
                          "water_tank_subnet_id integer,water_tank_device_id integer,"
                          "water_tank_channel integer,water_tank_type integer,water_tank_unit nvarchar,"
                          "water_tank_max_capacity double,water_tank_min_capacity double,"
                          "water_tank_max_value double,water_tank_min_value double,"
                          "water_pump_subnet_id integer default 0,water_pump_device_id integer default 0,"
                          "water_pump_channel integer default 0,room_id integer"},
    {"tbl_panel", "id integer primary key,panel_id integer,panel_remark nvarchar,subnet_id integer,"
                  "device_id integer,room_id integer"},
    {"tbl_bms", "id integer primary key,bms_id integer,bms_type integer,bms_remark nvarchar,icon_name nvarchar,"
                "subnet_id integer,device_id integer,channel integer,unit nvarchar,measure_low double,"
                "measure_high double,min_value double,max_value double,open nvarchar,close nvarchar,"
                "room_id integer"},
    {"tbl_network", "id integer primary key,subnet_id integer,device_id integer,ip_port_mac nvarchar,"
                    "password nvarchar,server_ip nvarchar,domain_name nvarchar,host_ip nvarchar,"
                    "server_type integer,static_server_ip nvarchar,static_domain nvarchar"},
    {"tbl_server_ip", "id integer primary key,alias nvarchar,ip nvarchar"},
    {"tbl_domain", "id integer primary key,domain nvarchar"},
    {"tbl_ip_port_mac", "id integer primary key,ip_port_mac nvarchar,password nvarchar,update_time nvarchar"},
    {"tbl_fnt_type", "id integer primary key,[index] integer,flag integer,value integer,item nvarchar,"
                     "policy integer"},
    {"tbl_fnt_prm1", "id integer primary key,policy integer,[index] integer,value integer,item nvarchar"},
    {"tbl_comp2_item", "id integer primary key,policy integer,[index] integer,value integer,item nvarchar"},
    {"tbl_comp3_item", "id integer primary key,policy integer,[index] integer,value integer,item nvarchar"},
    {"tbl_last_update", "id integer primary key,last_update_id nvarchar,last_update_time nvarchar"},
    {"tbl_schedule_version", "id integer primary key,schedule_type integer,type integer,model nvarchar,"
                             "version nvarchar"},
    {"tbl_energy_version", "id integer primary key,type integer,model nvarchar,version nvarchar"},
    {"tbl_version", "id integer primary key,name nvarchar,version nvarchar,date nvarchar"},
};

// Linear search for the column text of a listed table. The result points into the constant array,
// so it stays valid for the whole run and must not be freed. The scratch names are not in the
// array and give nullptr here; createTableSql translates them first.
const char* columnsOf(const QString& table)
{
    // The first match wins, so a second entry with the same name would never be reached, yet it
    // would still show up in projectTableNames.
    for (const TableDef& def : tableDefs) {
        if (table == QLatin1String(def.name))
            return def.columns;
    }
    // An unknown or empty name ends here; createTableSql turns this into an empty statement.
    return nullptr;
}

} // namespace

// Array order becomes list order. None of the column texts has a foreign key clause, so SQL itself
// does not depend on that order; links such as room_id are plain integers. The scratch tables are
// left out, so code that walks this list neither creates nor expects them.
const QStringList& projectTableNames()
{
    // Built on the first call and kept until the program ends, which is why a reference can be
    // returned. Later calls reuse the same list.
    static const QStringList names = [] {
        QStringList list;
        for (const TableDef& def : tableDefs)
            list.append(QString::fromLatin1(def.name));
        return list;
    }();
    return names;
}

// Builds the statement without running it. For example, "tbl_domain" gives "create table
// tbl_domain(id integer primary key,domain nvarchar)".
QString createTableSql(const QString& table)
{
    const char* columns = nullptr;
    // A scratch table borrows the columns of its model but keeps its own name in the statement.
    // Since the text is looked up and not copied, a column added to tbl_bms is also in the next
    // tbl_bms_temp created, which keeps the two layouts equal.
    if (table == QLatin1String("tbl_bms_temp"))
        columns = columnsOf("tbl_bms");
    else if (table == QLatin1String("tbl_water_manager_temp"))
        columns = columnsOf("tbl_water_manager");
    else
        columns = columnsOf(table);
    // Leaving before the text is joined means that only names known to this file ever reach the
    // SQL, so the name below needs no quoting.
    if (!columns)
        return QString();
    // There is no "if not exists" clause: SQLite rejects the statement when the table is already
    // there, so an old table must be dropped or renamed first. Existing tables are not altered
    // when a column text changes.
    return "create table " + table + "(" + QString::fromLatin1(columns) + ")";
}

// Works on whichever database gl_sqlite3db has open at the moment, so the right one must be opened
// beforehand.
bool createTable(const QString& table)
{
    const QString sql = createTableSql(table);
    // An unknown name fails here without sending an empty statement to the database.
    if (sql.isEmpty())
        return false;
    return gl_sqlite3db.execDML(sql);
}

// Hands back a function pointer and calls nothing. The routine takes no arguments, and its bool
// result is for the caller to check.
SeedRoutine seedRoutineOf(const QString& table)
{
    // These names are not checked against the table array. A misspelt one compiles and simply
    // never matches, so its table would look like one without a seed.
    static const struct {
        const char* table;
        SeedRoutine routine;
    } seeds[] = {
        {"tbl_log_type", initTableLogType},
        {"tbl_message_type", initTableMessageType},
        {"tbl_message_status", initTableMessageStatus},
        {"tbl_server_ip", initTableServerIp},
        {"tbl_domain", initTableDomain},
        {"tbl_fnt_type", initTableFntType},
        {"tbl_fnt_prm1", initTableFntPrm1},
        {"tbl_comp2_item", initTableComP2Item},
        {"tbl_comp3_item", initTableComP3Item},
        {"tbl_schedule_version", initTableScheduleVersion},
        {"tbl_energy_version", initTableEnergyVersion},
    };
    // Exact comparison again, so a scratch table does not inherit anything from its model in this
    // lookup.
    for (const auto& seed : seeds) {
        if (table == QLatin1String(seed.table))
            return seed.routine;
    }
    // A normal answer and not an error, for instance for tbl_light or tbl_version. Callers must
    // test for nullptr before calling the result.
    return nullptr;
}
