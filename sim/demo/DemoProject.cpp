#include "sim/demo/DemoProject.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QVariantList>

#include "store/DatabaseOpening.h"
#include "store/ProjectList.h"
#include "store/ProjectSchema.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

const char* const DemoProject::kName = "Demo House";
const char* const DemoProject::kUnlockPassword = "1234";
const char* const DemoProject::kSecurityPassword = "2580";


namespace
{
using namespace DemoProject;

constexpr int kSubnet = 1;
// The energy meter's tariff: four tier prices per kWh and three tier bounds in kWh (a meter of
// this kind is priced by tiers all year); a household month lies in the first tier, priced as
// the project's electricity price that the consumption pages use.
const char* const kMeterPrices = "0.25-0.30-0.35-0.40";
const char* const kMeterTiers = "520-1200-2000";
const char* const kElectricityPrice = "0.25";
// The model code and firmware text the simulated light modules report.
constexpr int kLightModuleType = 0x0101;
const char* const kFirmware = "SIM-1.00";

struct Statement
{
    QString sql;
    QVariantList values;
};

QString stamp(const QDateTime& time) { return time.toString("yyyy-MM-dd hh:mm:ss"); }

void appendHistory(QList<Statement>& rows, const QDateTime& now)
{
    const struct
    {
        int message, type, status, room, minutesAgo;
        const char* remark;
    } received[] = {{1, 0, 0, kBedroom, 20, ""},
                    {0, 1, 3, kKitchen, 3 * 24 * 60, "false alarm"},
                    {1, 0, 3, kLivingRoom, 26 * 60, "towels brought"}};
    for (const auto& m : received) {
        const QDateTime at = now.addSecs(-60LL * m.minutesAgo);
        rows.append({"insert into tbl_message_log(message_id,message_type,message_status,panel_id,room_id,"
                     "message_log_remark,recv_time,deal_time) values(?,?,?,0,?,?,?,?)",
                     {m.message, m.type, m.status, m.room, QString(m.remark), stamp(at),
                      m.status == 0 ? QString() : stamp(at.addSecs(300))}});
    }
    const struct
    {
        int type, minutesAgo;
        const char* room;
        const char* device;
        const char* event;
    } events[] = {{0, 8 * 24 * 60, "House-Ground Floor-Kitchen", "Kitchen Strip", "status is off"},
                  {1, 3 * 24 * 60, "House-Ground Floor-Kitchen", "Fire", "alarm received"},
                  {0, 2 * 60, "House-Ground Floor-Living Room", "Living Floor", "temperature 21.5"},
                  {0, 30, "House-Ground Floor-Living Room", "Ceiling", "status is on"}};
    for (const auto& e : events) {
        rows.append({"insert into tbl_log(log_type,log_address,log_device,log_event,log_time) values(?,?,?,?,?)",
                     {e.type, QString(e.room), QString(e.device), QString(e.event),
                      stamp(now.addSecs(-60LL * e.minutesAgo))}});
    }
}

// The house's own rows; with history, also the log and message-log rows of a house lived in.
QList<Statement> houseRows(bool withHistory)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<Statement> rows = {
        {"insert into tbl_region(region_name,region_id) values(?,?)", {QString("House"), 1}},
        {"insert into tbl_floor(floor_name,floor_id,region_id) values(?,?,?)", {QString("Ground Floor"), 1, 1}},
    };
    const struct
    {
        int id;
        const char* name;
        const char* icon;
        const char* view;
    } rooms[] = {{kLivingRoom, "Living Room", "room_1", "3d_view_01.png"},
                 {kKitchen, "Kitchen", "room_5", "3d_view_02.png"},
                 {kBedroom, "Bedroom", "room_9", "3d_view_03.png"},
                 {kGarden, "Garden", "room_14", "3d_view_04.png"}};
    for (const auto& r : rooms) {
        rows.append({"insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values(?,?,?,1,1)",
                     {QString(r.name), QString(r.icon), r.id}});
        rows.append({"insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)", {QString(r.view), r.id}});
    }

    // Lights: module 1/10 (4 channels) in the living room, 1/11 (8 channels) in kitchen and bedroom.
    const struct
    {
        int id, type, device, channel, rgb, room;
        const char* name;
        int icon;
    } lights[] = {
        {0, 0, 10, 1, 0, kLivingRoom, "Ceiling", 1},   {1, 1, 10, 2, 0, kLivingRoom, "Reading Lamp", 2},
        {2, 1, 10, 3, 0, kLivingRoom, "Wall Washer", 3}, {3, 0, 10, 4, 0, kGarden, "Garden Path", 4},
        {4, 2, 11, 1, 1, kKitchen, "Kitchen Strip", 5}, {4, 2, 11, 2, 2, kKitchen, "Kitchen Strip", 0},
        {4, 2, 11, 3, 3, kKitchen, "Kitchen Strip", 0}, {5, 1, 11, 4, 0, kKitchen, "Counter Light", 6},
        {6, 1, 11, 5, 0, kBedroom, "Bedside Left", 7},  {7, 1, 11, 6, 0, kBedroom, "Bedside Right", 7},
        {8, 0, 11, 7, 0, kBedroom, "Wardrobe", 8},
    };
    for (const auto& l : lights) {
        const QString on = l.icon ? QString("light_%1_on.png").arg(l.icon, 2, 10, QChar('0')) : QString();
        const QString off = l.icon ? QString("light_%1_off.png").arg(l.icon, 2, 10, QChar('0')) : QString();
        rows.append({"insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                     "icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,rgb,original_type,"
                     "version,room_id) values(?,?,?,?,?,?,?,?,0,0,0,?,?,?,?)",
                     {l.id, l.type, QString(l.name), kSubnet, l.device, l.channel, on, off, l.rgb,
                      kLightModuleType, QString(kFirmware), l.room}});
    }

    // Air conditioners: panel 1/20 units 1 and 2, with the limits of cool, heat and auto the
    // units report; floor heating: panel 1/30 channels 1 and 2, one limit each.
    const struct
    {
        int no, type, device, channel, room;
        const char* name;
        const char* low;
        const char* high;
    } climate[] = {{0, 0, 20, 1, kLivingRoom, "Living AC", "16-16-16", "30-30-30"},
                   {0, 0, 20, 2, kBedroom, "Bedroom AC", "16-16-16", "30-30-30"},
                   {2, 2, 30, 1, kLivingRoom, "Living Floor", "10", "30"},
                   {2, 2, 30, 2, kBedroom, "Bedroom Floor", "10", "30"}};
    for (const auto& c : climate) {
        rows.append({"insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,"
                     "device_id,channel,status,mode,speed,current_temperature,current_cool_temperature,"
                     "current_heat_temperature,current_auto_temperature,current_dry_temperature,temperature_unit,"
                     "function,high_limit,low_limit,room_temperature,room_temperature_type,original_type,version,"
                     "room_id) values(?,?,?,?,?,?,0,0,0,20,24,20,22,24,0,'',?,?,0,0,0,'',?)",
                     {c.no, c.type, QString(c.name), kSubnet, c.device, c.channel, QString(c.high),
                      QString(c.low), c.room}});
    }

    // Energy meter 1/35 in the living room.
    rows.append({"insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,price_unit,room_id) "
                 "values(1,'1','35','',?,?,'USD',?)",
                 {QString(kMeterTiers), QString(kMeterPrices), kLivingRoom}});
    // Health sensor 1/45 in the bedroom.
    rows.append({"insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,device_id,room_id) "
                 "values(0,'Bedroom Air',?,45,?)",
                 {kSubnet, kBedroom}});
    // Building channels of module 1/50 in the garden: two analogue inputs, two temperatures, two
    // digital inputs and two of its outputs.
    const struct
    {
        int id, type, channel;
        const char* name;
        const char* icon;
        const char* unit;
        const char* open;
        const char* close;
    } channels[] = {{0, 0, 1, "Tank Voltage", "bms_01.png", "V", "", ""},
                    {1, 1, 2, "Loop Current", "bms_02.png", "mA", "", ""},
                    {2, 2, 1, "Outdoor Temp", "bms_03.png", "°C", "", ""},
                    {3, 2, 2, "Shed Temp", "bms_03.png", "°C", "", ""},
                    {4, 3, 1, "Gate Contact", "bms_04.png", "", "Open", "Closed"},
                    {5, 3, 2, "Shed Door", "bms_04.png", "", "Open", "Closed"},
                    {6, 4, 1, "Fountain Pump", "bms_05.png", "", "", ""},
                    {7, 5, 3, "Irrigation Valve", "bms_05.png", "%", "", ""}};
    for (const auto& b : channels) {
        rows.append({"insert into tbl_bms(bms_id,bms_type,bms_remark,icon_name,subnet_id,device_id,channel,unit,"
                     "measure_low,measure_high,min_value,max_value,open,close,room_id) "
                     "values(?,?,?,?,?,50,?,?,0,10,0,100,?,?,?)",
                     {b.id, b.type, QString(b.name), QString(b.icon), kSubnet, b.channel, QString::fromUtf8(b.unit),
                      QString(b.open), QString(b.close), kGarden}});
    }
    // Water manager: tank 1/60, temperature 1/61, pump 1/62 and meter 1/63, channel 1 each.
    rows.append({"insert into tbl_water_manager(water_manager_id,water_manager_remark,water_meter_subnet_id,"
                 "water_meter_device_id,water_meter_channel,water_temp_subnet_id,water_temp_device_id,"
                 "water_temp_channel,water_tank_subnet_id,water_tank_device_id,water_tank_channel,water_tank_type,"
                 "water_tank_unit,water_tank_max_capacity,water_tank_min_capacity,water_tank_max_value,"
                 "water_tank_min_value,water_pump_subnet_id,water_pump_device_id,water_pump_channel,room_id) "
                 "values(0,'Rain Tank',1,63,1,1,61,1,1,60,1,0,'L',1000,0,10,0,1,62,1,?)",
                 {kGarden}});
    // Weather station 1/65 on the local bus.
    rows.append({"insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,server_device_id,ip_port_mac,"
                 "password,server_ip,room_id) values(0,1,65,0,0,'','','',?)",
                 {kGarden}});

    // Security module 1/70, area 1, and four of its wired inputs.
    rows.append({"insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
                 "values(1,70,1,?,?,?)",
                 {QString(kUnlockPassword), QString(kSecurityPassword), kLivingRoom}});
    const struct
    {
        int id, channel, room;
        const char* name;
        const char* icon;
    } sensors[] = {{0, 1, kLivingRoom, "Front Door", "sensor_01.png"},
                   {1, 2, kLivingRoom, "Hall Motion", "sensor_02.png"},
                   {2, 3, kKitchen, "Kitchen Window", "sensor_03.png"},
                   {3, 4, kBedroom, "Bedroom Window", "sensor_03.png"}};
    for (const auto& z : sensors) {
        rows.append({"insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,device_id,"
                     "channel,condition,room_id) values(?,1,?,?,1,70,?,0,?)",
                     {z.id, QString(z.name), QString(z.icon), z.channel, z.room}});
    }

    // Where each marker sits on its room's picture (top-left corner of its 80 x 80 box), spread
    // over the part of the picture that every screen size shows.
    const struct
    {
        const char* table;
        const char* key;
        int id, room, x, y;
    } markers[] = {
        {"tbl_3d_view_light", "light_id", 0, kLivingRoom, 460, 40},
        {"tbl_3d_view_light", "light_id", 1, kLivingRoom, 150, 190},
        {"tbl_3d_view_light", "light_id", 2, kLivingRoom, 640, 110},
        {"tbl_3d_air_conditioner", "air_conditioner_no", 0, kLivingRoom, 820, 170},
        {"tbl_3d_air_conditioner", "air_conditioner_no", 2, kLivingRoom, 520, 330},
        {"tbl_3d_view_sensor", "sensor_id", 0, kLivingRoom, 230, 60},
        {"tbl_3d_view_sensor", "sensor_id", 1, kLivingRoom, 330, 260},
        {"tbl_3d_view_light", "light_id", 4, kKitchen, 400, 90},
        {"tbl_3d_view_light", "light_id", 5, kKitchen, 650, 220},
        {"tbl_3d_view_sensor", "sensor_id", 2, kKitchen, 820, 120},
        {"tbl_3d_view_light", "light_id", 6, kBedroom, 250, 220},
        {"tbl_3d_view_light", "light_id", 7, kBedroom, 520, 250},
        {"tbl_3d_view_light", "light_id", 8, kBedroom, 120, 90},
        {"tbl_3d_air_conditioner", "air_conditioner_no", 0, kBedroom, 700, 90},
        {"tbl_3d_air_conditioner", "air_conditioner_no", 2, kBedroom, 420, 370},
        {"tbl_3d_view_sensor", "sensor_id", 3, kBedroom, 860, 200},
        {"tbl_3d_view_light", "light_id", 3, kGarden, 450, 300},
    };
    for (const auto& m : markers) {
        // Table and column names are fixed texts of the list above.
        rows.append({QString("insert into %1(%2,xp1,yp1,room_id) values(?,?,?,?)").arg(m.table, m.key),
                     {m.id, m.x, m.y, m.room}});
    }

    // Moods of the living room: the lights and the air conditioner as stored states.
    rows.append({"insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,ac1_bool,ac2_bool,"
                 "floor_heat1_bool,floor_heat2_bool,curtain_bool,audio_bool,diy_bool,room_id) "
                 "values(0,'Evening','moods_3',1,1,0,0,0,0,0,0,?)",
                 {kLivingRoom}});
    rows.append({"insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,ac1_bool,ac2_bool,"
                 "floor_heat1_bool,floor_heat2_bool,curtain_bool,audio_bool,diy_bool,room_id) "
                 "values(1,'All Off','moods_7',1,0,0,0,0,0,0,0,?)",
                 {kLivingRoom}});
    const struct
    {
        int mood, light, type, channel, level;
        const char* name;
    } moodLights[] = {{0, 0, 0, 1, 100, "Ceiling"},      {0, 1, 1, 2, 40, "Reading Lamp"},
                      {0, 2, 1, 3, 70, "Wall Washer"},   {1, 0, 0, 1, 0, "Ceiling"},
                      {1, 1, 1, 2, 0, "Reading Lamp"},   {1, 2, 1, 3, 0, "Wall Washer"}};
    for (const auto& m : moodLights) {
        rows.append({"insert into tbl_mood_light_status(mood_id,light_id,light_type,light_remark,subnet_id,"
                     "device_id,channel,icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,rgb,"
                     "original_type,room_id) values(?,?,?,?,?,10,?,'','',?,0,0,0,0,?)",
                     {m.mood, m.light, m.type, QString(m.name), kSubnet, m.channel, m.level, kLivingRoom}});
    }
    rows.append({"insert into tbl_mood_air_conditioner_status(mood_id,air_conditioner_no,air_conditioner_type,"
                 "remark,subnet_id,device_id,channel,status,mode,speed,current_temperature,"
                 "current_cool_temperature,current_heat_temperature,current_auto_temperature,"
                 "current_dry_temperature,temperature_unit,original_type,room_id) "
                 "values(0,0,0,'Living AC',1,20,1,1,0,2,23,23,21,22,24,0,0,?)",
                 {kLivingRoom}});

    // A wall panel in the hall with two messages and a few received ones.
    rows.append({"insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(0,'Hall Panel',?,?,?)",
                 {kPanelSubnet, kPanelDevice, kLivingRoom}});
    rows.append({"insert into tbl_message(message_id,message_type,message_remark,icon_name,universal_switch_no) "
                 "values(0,1,'Fire','message_03',?)", {kFireSwitch}});
    rows.append({"insert into tbl_message(message_id,message_type,message_remark,icon_name,universal_switch_no) "
                 "values(1,0,'Room service','message_05',?)", {kRoomServiceSwitch}});
    if (withHistory)
        appendHistory(rows, now);

    // The catalogue: the simulated light modules (model 0x0101) keep week schedules and energy
    // data, the air-conditioner and floor-heating panels (model 0) week schedules and energy data.
    rows.append({"insert into tbl_schedule_version(schedule_type,type,model,version) values(0,?,'SIM','1.00')",
                 {kLightModuleType}});
    for (int scheduleType : {1, 2})
        rows.append({"insert into tbl_schedule_version(schedule_type,type,model,version) values(?,0,'SIM','1.00')",
                     {scheduleType}});
    rows.append({"insert into tbl_energy_version(type,model,version) values(?,'SIM','1.00')", {kLightModuleType}});
    rows.append({"insert into tbl_energy_version(type,model,version) values(0,'SIM','1.00')", QVariantList()});
    return rows;
}

// The tables that hold the house itself, emptied when an earlier house is written again. The
// rest is left as it is: what rur stores while it runs (tbl_log, tbl_message_log,
// tbl_last_update), the network settings (tbl_network, tbl_ip_port_mac, tbl_server_ip,
// tbl_domain), the lookup tables and the version. Of the catalogue tables only the house's own
// rows are replaced (kCatalogueRowsOfHouse).
const char* const kHouseTables[] = {
    "tbl_region", "tbl_floor", "tbl_room", "tbl_3d_view_manager", "tbl_3d_view_light", "tbl_3d_air_conditioner",
    "tbl_3d_view_sensor", "tbl_light", "tbl_air_conditioner", "tbl_power_meter", "tbl_health_sensor", "tbl_bms",
    "tbl_water_manager", "tbl_weather", "tbl_security", "tbl_sensor", "tbl_mood", "tbl_mood_light_status",
    "tbl_mood_air_conditioner_status", "tbl_mood_command", "tbl_panel", "tbl_message"};

const char* const kCatalogueRowsOfHouse[] = {
    "delete from tbl_schedule_version where model='SIM' and version='1.00' and "
    "((schedule_type=0 and type=?) or (schedule_type in (1,2) and type=0))",
    "delete from tbl_energy_version where model='SIM' and version='1.00' and type in (?,0)"};

// Runs the statements on gl_sqlite3db in one transaction that takes the write lock at once, so
// that a program holding the file open waits for it (and it for that program) instead of failing.
bool runInOneTransaction(const QList<Statement>& statements, QString* why)
{
    if (!gl_sqlite3db.execDML("begin immediate transaction")) {
        *why = gl_sqlite3db.getError();
        return false;
    }
    for (const Statement& s : statements) {
        if (!gl_sqlite3db.execDML(s.sql, s.values)) {
            *why = gl_sqlite3db.getError();
            gl_sqlite3db.execDML("rollback transaction");
            return false;
        }
    }
    if (!gl_sqlite3db.execDML("commit transaction")) {
        *why = gl_sqlite3db.getError();
        gl_sqlite3db.execDML("rollback transaction");
        return false;
    }
    return true;
}

// Every table of the current layout is there, and the file is not marked older than it.
bool hasCurrentLayout()
{
    const QStringList tables = gl_sqlite3db.getTableList();
    for (const QString& table : projectTableNames()) {
        if (!tables.contains(table))
            return false;
    }
    QString version;
    return getTextFromDb("select version from tbl_version", "version", version)
        && !(version.toFloat() < currentSchemaVersion().toFloat());
}

// An earlier house in its own file, which a running rur may hold open: the house's tables are
// written anew through SQLite in that same file, in one transaction; nothing else is touched.
bool rewriteHouse(const QString& database, QString* why)
{
    if (!hasCurrentLayout() && !initDatabase(database)) {
        *why = QString("The database %1 could not be brought to the current layout.").arg(database);
        return false;
    }
    QList<Statement> statements;
    for (const char* table : kHouseTables)
        statements.append({QString("delete from %1").arg(table), {}}); // fixed names of the list above
    statements.append({kCatalogueRowsOfHouse[0], {kLightModuleType}});
    statements.append({kCatalogueRowsOfHouse[1], {kLightModuleType}});
    statements.append(houseRows(false));
    return runInOneTransaction(statements, why);
}

bool writeNewHouse(const QString& database, QString* why)
{
    const QString folder = projectFolderPath(kName);
    // A project folder is its owner's alone, as rur makes one.
    const bool made = QFileInfo::exists(folder)
        || (QDir().mkpath(folder)
            && QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (!made || !initDatabase(database)) {
        *why = QString("The database %1 could not be made.").arg(database);
        return false;
    }
    return runInOneTransaction(houseRows(true), why);
}

} // namespace

bool DemoProject::write(QString* error, QStringList* notices)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // A list every project of the user's stays in, made usable as rur's start makes it.
    QStringList projects;
    QStringList listNotices;
    const bool listUsable = repairProjectList(projects, listNotices);
    // Refused, the last notice is the reason: said once, as the error.
    const QString refusal = listUsable || listNotices.isEmpty() ? QString() : listNotices.takeLast();
    if (notices)
        *notices << listNotices;
    if (!listUsable)
        return fail(refusal.isEmpty() ? QString("The project list cannot be used.") : refusal);
    QString why;

    const QString database = projectDatabasePath(kName);
    switch (checkDatabaseFile(database)) {
    case DatabaseFileState::NotWritable:
        return fail(notWritableNotice(database));
    case DatabaseFileState::NotDatabase:
    case DatabaseFileState::Damaged: {
        // Kept beside the new house, never deleted.
        const QString aside = moveInvalidDatabaseAside(database);
        if (aside.isEmpty())
            return fail(QString("The file %1 is no project database and cannot be moved aside.").arg(database));
        if (notices)
            *notices << QString("The file %1 was no usable project database; it was moved aside as %2.")
                            .arg(database, aside);
        if (!writeNewHouse(database, &why))
            return fail(QString("The demonstration house could not be written: %1").arg(why));
        break;
    }
    case DatabaseFileState::Missing:
        if (!writeNewHouse(database, &why))
            return fail(QString("The demonstration house could not be written: %1").arg(why));
        break;
    case DatabaseFileState::Good:
        if (!rewriteHouse(database, &why))
            return fail(QString("The demonstration house could not be written again: %1").arg(why));
        break;
    }

    // The list: the house's entry added when missing, every other entry left as it is.
    const bool listed = isProjectExist(kName)
        ? setProjectNode(kName, "electricity_price", kElectricityPrice)
        : addProjects({kName}, {ProjectNodes{{"electricity_price", kElectricityPrice}}});
    if (!listed)
        return fail("The demonstration house could not be added to the project list.");
    if (!setCurrentProject(kName))
        return fail("The demonstration house could not be made the current project.");
    return true;
}

QVector<SimPanelMessages::Step> DemoProject::panelSteps()
{
    return {{quint8(kFireSwitch), 1}, {quint8(kRoomServiceSwitch), 1}, {quint8(kRoomServiceSwitch), 0}};
}
