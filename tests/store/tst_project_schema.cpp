/*
 * Checks the tables of a new project database: their exact create statements, the rows their seed
 * routines insert, and the lookups made on those rows. Each test gets its own database file behind
 * the global gl_sqlite3db, creates the tables it needs and then runs their seed routines. Some of
 * these routines take their rows from the settings file or from catalogue files, so such a test
 * writes those files before seeding and removes them before it checks the results. That order
 * matters, because the settings folder is shared by all tests and a file left there would change
 * what a later test seeds.
 */
#include "store/CppSQLite3DB.h"
#include "store/ProjectSchema.h"
#include "store/Records.h"
#include "store/SeedTables.h"
#include "store/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The statements stand in creation order and are compared as whole texts, so spacing, column order
// and defaults all count. Adjacent literals join into one entry; a comma missing between two
// statements would merge two tables into one. A table added to the schema needs its entry here at
// the same position, and the count of 39 in the test changes with it.
const char* const expectedCreate[] = {
    "create table tbl_log_type(id integer primary key,log_type integer,log_type_name nvarchar)",
    "create table tbl_log(id integer primary key,log_type integer,log_address nvarchar,log_device nvarchar,"
    "log_event nvarchar,log_time nvarchar)",
    "create table tbl_message_type(id integer primary key,message_type integer,message_type_name nvarchar)",
    "create table tbl_message(id integer primary key,message_id integer,message_type integer,"
    "message_remark nvarchar,icon_name nvarchar,universal_switch_no integer)",
    "create table tbl_message_status(id integer primary key,message_status integer,message_status_name nvarchar)",
    "create table tbl_message_log(id integer primary key,message_id integer,message_type integer,"
    "message_status integer,panel_id integer,room_id integer,message_log_remark nvarchar,recv_time nvarchar,"
    "deal_time nvarchar)",
    "create table tbl_region(id integer primary key,region_name nvarchar,region_id integer)",
    "create table tbl_floor(id integer primary key,floor_name nvarchar,floor_id integer,region_id integer)",
    "create table tbl_room(id integer primary key,room_name nvarchar,icon_name nvarchar,room_id integer,"
    "floor_id integer,region_id integer)",
    "create table tbl_3d_view_manager(id integer primary key,icon_name nvarchar,room_id integer)",
    "create table tbl_3d_view_light(id integer primary key,light_id integer,xp1 integer,yp1 integer,"
    "room_id integer)",
    "create table tbl_3d_air_conditioner(id integer primary key,air_conditioner_no integer,xp1 integer,"
    "yp1 integer,room_id integer)",
    "create table tbl_3d_view_sensor(id integer primary key,sensor_id integer,xp1 integer,yp1 integer,"
    "room_id integer)",
    "create table tbl_light(id integer primary key,light_id integer,light_type integer,light_remark nvarchar,"
    "subnet_id integer,device_id integer,channel integer,icon_name_of_light_on nvarchar,"
    "icon_name_of_light_off nvarchar,brightness integer,us_id integer,fade integer,rgb integer,"
    "original_type integer,version nvarchar,room_id integer)",
    "create table tbl_air_conditioner(id integer primary key,air_conditioner_no integer,"
    "air_conditioner_type integer,remark nvarchar,subnet_id integer,device_id integer,channel integer,"
    "status integer,mode integer,speed integer,current_temperature integer,current_cool_temperature integer,"
    "current_heat_temperature integer,current_auto_temperature integer,current_dry_temperature integer,"
    "temperature_unit integer,function nvarchar,high_limit nvarchar,low_limit nvarchar,"
    "room_temperature integer,room_temperature_type integer,original_type integer,version nvarchar,"
    "room_id integer)",
    "create table tbl_power_meter(id integer primary key,type integer,subnet_id nvarchar,device_id nvarchar,"
    "channel nvarchar,degree nvarchar,ladder nvarchar,price_unit nvarchar,room_id integer)",
    "create table tbl_mood(id integer primary key,mood_id integer,mood_name nvarchar,mood_icon_name nvarchar,"
    "light_bool integer,ac1_bool integer,ac2_bool integer,floor_heat1_bool integer,floor_heat2_bool integer,"
    "curtain_bool integer,audio_bool integer,diy_bool integer,room_id integer)",
    "create table tbl_mood_light_status(id integer primary key,mood_id integer,light_id integer,"
    "light_type integer,light_remark nvarchar,subnet_id integer,device_id integer,channel integer,"
    "icon_name_of_light_on nvarchar,icon_name_of_light_off nvarchar,brightness integer,us_id integer,"
    "fade integer,rgb integer,original_type integer,room_id integer)",
    "create table tbl_mood_air_conditioner_status(id integer primary key,mood_id integer,"
    "air_conditioner_no integer,air_conditioner_type integer,remark nvarchar,subnet_id integer,"
    "device_id integer,channel integer,status integer,mode integer,speed integer,current_temperature integer,"
    "current_cool_temperature integer,current_heat_temperature integer,current_auto_temperature integer,"
    "current_dry_temperature integer,temperature_unit integer,original_type integer,room_id integer)",
    "create table tbl_mood_command(id integer primary key,command_id integer,mood_id integer,subnet_id integer,"
    "device_id integer,command_type integer,prm1 integer,prm2 integer,prm3 integer,prm4 integer,"
    "room_id integer)",
    "create table tbl_weather(id integer primary key,type integer,subnet_id integer,device_id integer,"
    "server_subnet_id integer,server_device_id integer,ip_port_mac nvarchar,password nvarchar,"
    "server_ip nvarchar,room_id integer)",
    "create table tbl_health_sensor(id integer primary key,health_sensor_id integer,"
    "health_sensor_remark nvarchar,subnet_id integer,device_id integer,room_id integer)",
    "create table tbl_security(id integer primary key,subnet_id integer,device_id integer,area_no integer,"
    "unlock_pwd nvarchar,security_pwd nvarchar,room_id integer)",
    "create table tbl_sensor(id integer primary key,sensor_id integer,sensor_type integer,"
    "sensor_remark nvarchar,icon_name nvarchar,subnet_id integer,device_id integer,channel integer,"
    "condition integer,room_id integer)",
    "create table tbl_water_manager(id integer primary key,water_manager_id integer,"
    "water_manager_remark nvarchar,water_meter_subnet_id integer,water_meter_device_id integer,"
    "water_meter_channel integer,water_temp_subnet_id integer,water_temp_device_id integer,"
    "water_temp_channel integer,water_tank_subnet_id integer,water_tank_device_id integer,"
    "water_tank_channel integer,water_tank_type integer,water_tank_unit nvarchar,"
    "water_tank_max_capacity double,water_tank_min_capacity double,water_tank_max_value double,"
    "water_tank_min_value double,water_pump_subnet_id integer default 0,"
    "water_pump_device_id integer default 0,water_pump_channel integer default 0,room_id integer)",
    "create table tbl_panel(id integer primary key,panel_id integer,panel_remark nvarchar,subnet_id integer,"
    "device_id integer,room_id integer)",
    "create table tbl_bms(id integer primary key,bms_id integer,bms_type integer,bms_remark nvarchar,"
    "icon_name nvarchar,subnet_id integer,device_id integer,channel integer,unit nvarchar,measure_low double,"
    "measure_high double,min_value double,max_value double,open nvarchar,close nvarchar,room_id integer)",
    "create table tbl_network(id integer primary key,subnet_id integer,device_id integer,ip_port_mac nvarchar,"
    "password nvarchar,server_ip nvarchar,domain_name nvarchar,host_ip nvarchar,server_type integer,"
    "static_server_ip nvarchar,static_domain nvarchar)",
    "create table tbl_server_ip(id integer primary key,alias nvarchar,ip nvarchar)",
    "create table tbl_domain(id integer primary key,domain nvarchar)",
    "create table tbl_ip_port_mac(id integer primary key,ip_port_mac nvarchar,password nvarchar,"
    "update_time nvarchar)",
    "create table tbl_fnt_type(id integer primary key,[index] integer,flag integer,value integer,item nvarchar,"
    "policy integer)",
    "create table tbl_fnt_prm1(id integer primary key,policy integer,[index] integer,value integer,"
    "item nvarchar)",
    "create table tbl_comp2_item(id integer primary key,policy integer,[index] integer,value integer,"
    "item nvarchar)",
    "create table tbl_comp3_item(id integer primary key,policy integer,[index] integer,value integer,"
    "item nvarchar)",
    "create table tbl_last_update(id integer primary key,last_update_id nvarchar,last_update_time nvarchar)",
    "create table tbl_schedule_version(id integer primary key,schedule_type integer,type integer,"
    "model nvarchar,version nvarchar)",
    "create table tbl_energy_version(id integer primary key,type integer,model nvarchar,version nvarchar)",
    "create table tbl_version(id integer primary key,name nvarchar,version nvarchar,date nvarchar)",
};

// The statement has to name its result column n, as in "count(*) as n" or "max(id) as n", because
// the value is fetched by that name.
int count(const QString& sql, const QVariantList& values = {})
{
    return getValueFromDb(sql, values, "n");
}

// The folder is taken from the path of the settings file, since catalogue files placed beside that
// file are used in preference to the built-in ones.
QString settingsFolder()
{
    return QFileInfo(settingsFilePath()).absolutePath();
}

// Creates the folder if needed and replaces an existing file. A failing QVERIFY in here returns
// from this helper alone: the failure is recorded, but the calling test goes on.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), qint64(data.size()));
}

} // namespace

// Qt Test runs initTestCase once, then init before each test and each data row. Tests therefore
// share the temporary folder and the settings folder, but not a database.
class TestProjectSchema : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void newDatabaseHasExactSchema();
    void scratchTableTexts();
    // Qt Test pairs a function with the one of the same name ending in _data: the data function
    // fills the table first, then the test runs once per row.
    void seedRoutines_data();
    void seedRoutines();
    void seedTwiceLeavesRowsOnce();
    void seedRollsBackOnFailure();
    void commandTableLookups();
    void relayValuesFromSettings();
    void catalogueShippedEmpty();
    void capabilityRule_data();
    void capabilityRule();
    void catalogueSkipsBadLines();

private:
    void createAllTables();
    // Lives as long as the test object and is deleted with its contents afterwards, so the
    // database files of all tests collect here until the end.
    QTemporaryDir m_dir;
    // Number of the next database file. It goes up and is not reset, so no two tests open the same
    // file.
    int m_fileNo = 0;
};

void TestProjectSchema::initTestCase()
{
    // Has to come before the removals below: from here on QStandardPaths gives its test locations,
    // so paths built from it do not lead to the user's real files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Files left by an interrupted run would feed relay values or catalogue rows into the tests
    // that expect none.
    QFile::remove(settingsFilePath());
    QFile::remove(settingsFolder() + "/schedule_version.csv");
    QFile::remove(settingsFolder() + "/energy_version.csv");
}

void TestProjectSchema::init()
{
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(m_dir.filePath(QString("p%1.db3").arg(m_fileNo++)));
    // Scratch files: no need to wait for the disk.
    QVERIFY(gl_sqlite3db.execDML("pragma synchronous=off"));
}

// Seeds each table right after creating it; tables without a seed routine stay empty. On failure
// the message names the table, but the calling test continues, as with any QVERIFY in a helper.
void TestProjectSchema::createAllTables()
{
    for (const QString& table : projectTableNames()) {
        QVERIFY2(createTable(table), qPrintable(table));
        if (SeedRoutine seed = seedRoutineOf(table))
            QVERIFY2(seed(), qPrintable(table));
    }
}

void TestProjectSchema::newDatabaseHasExactSchema()
{
    createAllTables();
    // Nothing is dropped here, so the row order of sqlite_master is the order of creation and can
    // be matched with expectedCreate by position.
    QSqlQuery query = gl_sqlite3db.execQuery("select type,name,sql from sqlite_master order by rowid");
    QStringList names;
    int i = 0;
    while (query.next()) {
        // Any index, view or trigger would fail here. An "integer primary key" is the row id
        // itself and adds no index to the list.
        QCOMPARE(query.value("type").toString(), QString("table"));
        // Stops at a surplus table before the array is read past its end.
        QVERIFY(i < int(sizeof(expectedCreate) / sizeof(expectedCreate[0])));
        // SQLite keeps the statement as given, with its keywords "create table" in capitals.
        QString expected = QString::fromLatin1(expectedCreate[i]);
        QVERIFY(expected.startsWith("create table "));
        // 12 is the length of "create table" without the space after it, so "create table
        // tbl_log(" becomes "CREATE TABLE tbl_log(" and the rest stays as written.
        expected.replace(0, 12, "CREATE TABLE");
        QCOMPARE(query.value("sql").toString(), expected);
        names.append(query.value("name").toString());
        ++i;
    }
    // The loop compares just the tables it finds; this count catches tables missing at the end.
    QCOMPARE(i, 39);
    QCOMPARE(names, projectTableNames());

    // "index" must be bracketed.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    // The failure also has to log the message announced above, because Qt Test fails a test whose
    // ignored message does not arrive.
    QVERIFY(!gl_sqlite3db.execDML("select index from tbl_fnt_type"));
    QVERIFY(gl_sqlite3db.execDML("select [index] from tbl_fnt_type"));

    // Content tables are empty; an insert without id gets the next row id.
    QCOMPARE(count("select count(*) as n from tbl_room"), 0);
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,room_id) values(?,?)", {"a", 4}));
    // The id column stands for SQLite's row id, so the first row of an empty table gets 1.
    QCOMPARE(getValueFromDb("select id from tbl_room", "id"), 1);
}

// A scratch table has to match its original column for column, so the expected text is the
// original statement with another name. The replaced part includes the opening bracket, which
// limits the change to the table name at the start.
void TestProjectSchema::scratchTableTexts()
{
    QCOMPARE(createTableSql("tbl_bms_temp"),
             createTableSql("tbl_bms").replace("create table tbl_bms(", "create table tbl_bms_temp("));
    QCOMPARE(createTableSql("tbl_water_manager_temp"),
             createTableSql("tbl_water_manager")
                 .replace("create table tbl_water_manager(", "create table tbl_water_manager_temp("));
    // An unknown name gives an empty statement, and createTable reports that as a failure.
    QCOMPARE(createTableSql("tbl_nothing"), QString());
    QVERIFY(!createTable("tbl_nothing"));
    // Tables without fixed rows have a null routine, so callers test the pointer before the call.
    QVERIFY(seedRoutineOf("tbl_room") == nullptr);
}

// The rows column is the size of the whole table, not of the policy being probed; that is why
// several rows repeat the same number. An empty probe means that there is no row to look for.
void TestProjectSchema::seedRoutines_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("probe");       // a statement that must find exactly one row
    QTest::addColumn<QVariantList>("values");

    QTest::newRow("log_type") << "tbl_log_type" << 2
        << "select * from tbl_log_type where log_type=? and log_type_name=?" << QVariantList{1, "device alert"};
    QTest::newRow("message_type") << "tbl_message_type" << 2
        << "select * from tbl_message_type where message_type=? and message_type_name=?"
        << QVariantList{0, "service message"};
    QTest::newRow("message_status") << "tbl_message_status" << 5
        << "select * from tbl_message_status where message_status=? and message_status_name=?"
        << QVariantList{3, "processed"};
    QTest::newRow("server_ip") << "tbl_server_ip" << 4
        << "select * from tbl_server_ip where id=4 and alias=? and ip=?" << QVariantList{"OVU Server Europe", ""};
    QTest::newRow("domain") << "tbl_domain" << 4 << "select * from tbl_domain where domain=? and id=1"
                            << QVariantList{""};
    QTest::newRow("fnt_type set1") << "tbl_fnt_type" << 51
        << "select * from tbl_fnt_type where policy=1 and [index]=? and flag=? and value=? and item=?"
        << QVariantList{9, 1, 89, "Broadcast Channel"};
    // Index and value are separate numbers: here index 8 carries value 11. Probing both shows that
    // neither was filled in from the other.
    QTest::newRow("fnt_type set3") << "tbl_fnt_type" << 51
        << "select * from tbl_fnt_type where policy=3 and [index]=? and flag=0 and value=? and item=?"
        << QVariantList{8, 11, "Broadcast Curtain"};
    QTest::newRow("fnt_prm1 panel ac") << "tbl_fnt_prm1" << 48
        << "select * from tbl_fnt_prm1 where policy=2 and [index]=? and value=? and item=?"
        << QVariantList{32, 32, "Panel AC 8"};
    QTest::newRow("fnt_prm1 panel fh x") << "tbl_fnt_prm1" << 48
        << "select * from tbl_fnt_prm1 where policy=2 and [index]=? and value=? and item=?"
        << QVariantList{38, 46, "Panel FH x"};
    QTest::newRow("fnt_prm1 audio") << "tbl_fnt_prm1" << 48
        << "select * from tbl_fnt_prm1 where policy=3 and [index]=? and value=? and item=?"
        << QVariantList{5, 6, "Play Specify Song"};
    // The literal is split before the C because C is a hex digit and would otherwise be read as
    // part of the escape \xB0. The two bytes C2 B0 are the degree sign in UTF-8, hence fromUtf8.
    QTest::newRow("comp2 degrees") << "tbl_comp2_item" << 127
        << "select * from tbl_comp2_item where policy=3 and [index]=? and value=? and item=?"
        << QVariantList{25, 25, QString::fromUtf8("25\xC2\xB0""C")};
    QTest::newRow("comp2 security") << "tbl_comp2_item" << 127
        << "select * from tbl_comp2_item where policy=7 and [index]=? and value=? and item=?"
        << QVariantList{9, 10, "Slient Panic"};
    QTest::newRow("comp2 fh") << "tbl_comp2_item" << 127
        << "select * from tbl_comp2_item where policy=15 and [index]=? and value=? and item=?"
        << QVariantList{3, 10, "Reduce"};
    QTest::newRow("comp3 zone") << "tbl_comp3_item" << 124
        << "select * from tbl_comp3_item where policy=3 and [index]=? and value=? and item=?"
        << QVariantList{14, 33, "Zone4 VOL Value"};
    QTest::newRow("comp3 volume") << "tbl_comp3_item" << 124
        << "select * from tbl_comp3_item where policy=4 and [index]=? and value=? and item=?"
        << QVariantList{6, 73, "VOL:8%"};
    QTest::newRow("comp3 open") << "tbl_comp3_item" << 124
        << "select * from tbl_comp3_item where policy=6 and [index]=? and value=? and item=?"
        << QVariantList{21, 187, "Open"};
    // With no catalogue files in the settings folder, both version tables stay empty; the probe
    // and id checks are then left out.
    QTest::newRow("schedule_version") << "tbl_schedule_version" << 0 << QString() << QVariantList{};
    QTest::newRow("energy_version") << "tbl_energy_version" << 0 << QString() << QVariantList{};
}

// Creates and seeds one table in a new database, then checks its size, one known row and its ids.
void TestProjectSchema::seedRoutines()
{
    QFETCH(QString, table);
    QFETCH(int, rows);
    QFETCH(QString, probe);
    QFETCH(QVariantList, values);
    QVERIFY(createTable(table));
    SeedRoutine seed = seedRoutineOf(table);
    QVERIFY(seed);
    QVERIFY(seed());
    QCOMPARE(count("select count(*) as n from " + table), rows);
    if (!probe.isEmpty()) {
        QStringList found;
        // getTextsFromDb returns the number of rows found, so a result of 1 rules out both a
        // missing row and a duplicate.
        QCOMPARE(getTextsFromDb(probe, values, "id", found), 1);
    }
    // Row ids follow the insert order from 1.
    if (rows > 0) {
        // Ids are unique, so a lowest id of 1 and a highest id equal to the row count leave no
        // gaps: 51 rows have to be numbered 1 to 51.
        QCOMPARE(count("select min(id) as n from " + table), 1);
        QCOMPARE(count("select max(id) as n from " + table), rows);
    }
}

// A seed routine replaces the content of its table, so running it again may neither add rows nor
// keep foreign ones.
void TestProjectSchema::seedTwiceLeavesRowsOnce()
{
    createAllTables();
    // A foreign row under a policy of its own brings the table from 127 to 128 rows. The second
    // seeding has to remove it, which gives the "before - 1" below.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_comp2_item(policy,[index],value,item) values(99,0,0,'x')"));
    for (const QString& table : projectTableNames()) {
        if (SeedRoutine seed = seedRoutineOf(table)) {
            const int before = count("select count(*) as n from " + table);
            QVERIFY(seed());
            const int after = count("select count(*) as n from " + table);
            if (table == "tbl_comp2_item")
                QCOMPARE(after, before - 1);
            else
                QCOMPARE(after, before);
        }
    }
    // As many groups as rows means that no pair occurs twice. The group count alone would not
    // notice a doubled table, so it adds to the before and after comparison. In the last table the
    // pairs are policy and value instead of policy and item.
    QCOMPARE(count("select count(*) as n from (select item from tbl_fnt_type group by policy,item)"), 51);
    QCOMPARE(count("select count(*) as n from (select item from tbl_comp2_item group by policy,item)"), 127);
    QCOMPARE(count("select count(*) as n from (select item from tbl_comp3_item group by policy,value)"), 124);
}

// A seed routine takes effect as a whole or not at all, whether it runs alone or within a
// transaction of its caller.
void TestProjectSchema::seedRollsBackOnFailure()
{
    // A table of the wrong shape: the delete succeeds, the inserts fail; the old rows stay.
    QVERIFY(gl_sqlite3db.execDML("create table tbl_log_type(id integer primary key,other nvarchar)"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_log_type(other) values('kept')"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    QVERIFY(!initTableLogType());
    QString text;
    QVERIFY(getTextFromDb("select other from tbl_log_type", "other", text));
    QCOMPARE(text, QString("kept"));
    // No savepoint is left open: a plain transaction still works.
    QVERIFY(gl_sqlite3db.execDML("begin"));
    QVERIFY(gl_sqlite3db.execDML("commit"));

    // Missing table: nothing created.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    QVERIFY(!initTableDomain());
    QVERIFY(!gl_sqlite3db.tableExists("tbl_domain"));

    // Inside a caller's transaction the routine nests.
    QVERIFY(createTable("tbl_message_status"));
    QVERIFY(gl_sqlite3db.execDML("begin"));
    // A plain "begin" inside the routine would fail here, and a "commit" would end the caller's
    // transaction. With a savepoint the new rows still belong to the caller, whose rollback takes
    // the table back to 0 rows.
    QVERIFY(initTableMessageStatus());
    QVERIFY(gl_sqlite3db.execDML("rollback"));
    QCOMPARE(count("select count(*) as n from tbl_message_status"), 0);
}

// Looks items up by policy, index, value or text. The same list serves query after query, so
// getTextsFromDb has to replace its content and not append to it.
void TestProjectSchema::commandTableLookups()
{
    createAllTables();
    QStringList list;
    getTextsFromDb("select item from tbl_fnt_type where policy=1 and value not in (117,118) order by [index] asc",
                   "item", list);
    QCOMPARE(list.size(), 17);
    QCOMPARE(list.last(), QString("Zigbee Channel"));
    // A value need not be unique within a policy: 85 and 89 each belong to two items. Finding one
    // particular item takes the index or the text as well, and the order by id fixes which comes
    // first.
    getTextsFromDb("select item from tbl_fnt_type where policy=1 and value=85 order by id", "item", list);
    QCOMPARE(list, QStringList({"Scene Switch", "Broadcast Scene"}));
    getTextsFromDb("select item from tbl_fnt_type where policy=1 and value=89 order by id", "item", list);
    QCOMPARE(list, QStringList({"Single Channel Lighting", "Broadcast Channel"}));
    // Value 45 sits at index 37, and no row has the value 37. Code that took the index for the
    // value would find nothing here instead of a wrong item.
    QCOMPARE(getValueFromDb("select [index] from tbl_fnt_prm1 where policy=2 and value=45", "index"), 37);
    QVERIFY(!isRecordExist("select * from tbl_fnt_prm1 where policy=2 and value=37"));
    QVERIFY(!isRecordExist("select * from tbl_fnt_prm1 where policy=3 and value=0"));

    getTextsFromDb("select item from tbl_comp2_item where policy=3 order by [index] asc", "item", list);
    // 0 to 60 degrees with both ends included makes 61 rows.
    QCOMPARE(list.size(), 61);
    QCOMPARE(list.first(), QString::fromUtf8("0\xC2\xB0""C"));
    QCOMPARE(list.last(), QString::fromUtf8("60\xC2\xB0""C"));
    QVERIFY(!isRecordExist("select * from tbl_comp2_item where policy=1 and value=1"));
    // The values of this policy have gaps: index 4 holds value 7, and value 5 does not occur.
    QCOMPARE(getValueFromDb("select [index] from tbl_comp2_item where policy=8 and value=7", "index"), 4);
    QVERIFY(!isRecordExist("select * from tbl_comp2_item where policy=8 and value=5"));
    QCOMPARE(getValueFromDb("select value from tbl_comp2_item where policy=14 and item=?", {"Set Temperature"},
                            "value"), 24);

    getTextsFromDb("select item from tbl_comp3_item where policy=4 order by [index] asc", "item", list);
    // The steps are not continuous: 2% and 7% are absent, so position 6 holds 8%. Taking
    // everything from position 78 on and finding two entries also fixes the length of the list at
    // 80.
    QCOMPARE(list.mid(0, 7), QStringList({"VOL:0%", "VOL:1%", "VOL:3%", "VOL:4%", "VOL:5%", "VOL:6%", "VOL:8%"}));
    QCOMPARE(list.mid(78), QStringList({"VOL:99%", "VOL:100%"}));
    QVERIFY(!list.contains("VOL:50%"));
    QString text;
    // Values run against the volume: 40 stands for 49% and the next lower value, 39, for 51%. With
    // 50% absent, no percentage can be computed from its neighbour; it has to be read from the
    // table.
    QVERIFY(getTextFromDb("select item from tbl_comp3_item where policy=4 and value=40", "item", text));
    QCOMPARE(text, QString("VOL:49%"));
    QVERIFY(getTextFromDb("select item from tbl_comp3_item where policy=4 and value=39", "item", text));
    QCOMPARE(text, QString("VOL:51%"));
    QVERIFY(getTextFromDb("select item from tbl_comp3_item where policy=5 and value=0", "item", text));
    QCOMPARE(text, QString("ON"));

    getTextsFromDb("select message_status_name from tbl_message_status order by message_status asc",
                   "message_status_name", list);
    // Sorted by status number, "processed" comes at position 3, the same number under which the
    // seed test finds it.
    QCOMPARE(list, QStringList({"suspend", "user cancel", "processing", "processed", "secured"}));
}

// The seed routines copy the relay settings into rows when they run, so the settings have to be
// written before the tables are made. Later changes to the settings do not reach rows already
// inserted.
void TestProjectSchema::relayValuesFromSettings()
{
    QVERIFY(setConfig("relay", "server_AUS", "127.0.0.11"));
    QVERIFY(setConfig("relay", "server_ASIA", "127.0.0.12"));
    QVERIFY(setConfig("relay", "server_USA", "127.0.0.13"));
    QVERIFY(setConfig("relay", "server_Europe", "127.0.0.14"));
    QVERIFY(setConfig("relay", "domain_AUS", "aus.relay.test"));
    QVERIFY(setConfig("relay", "domain_USA", "usa.relay.test"));
    QVERIFY(setConfig("relay", "domain_ASIA", "asia.relay.test"));
    QVERIFY(setConfig("relay", "domain_Europe", "eu.relay.test"));
    createAllTables();
    // Removed before the comparisons, because a failing QCOMPARE leaves the function at once and
    // would pass the settings on to the next tests.
    QFile::remove(settingsFilePath());

    QStringList list;
    getTextsFromDb("select alias from tbl_server_ip order by id", "alias", list);
    QCOMPARE(list, QStringList({"OVU Server AUS", "OVU Server ASIA", "OVU Server USA", "OVU Server Europe"}));
    getTextsFromDb("select ip from tbl_server_ip order by id", "ip", list);
    QCOMPARE(list, QStringList({"127.0.0.11", "127.0.0.12", "127.0.0.13", "127.0.0.14"}));
    // The domains are not in the order of the servers: id 2 is ASIA in tbl_server_ip but USA in
    // tbl_domain. The two tables cannot be joined by id.
    getTextsFromDb("select domain from tbl_domain order by id", "domain", list);
    QCOMPARE(list, QStringList({"aus.relay.test", "usa.relay.test", "asia.relay.test", "eu.relay.test"}));
}

// Without a file in the settings folder, catalogueFilePath falls back to the built-in resource.
// That one holds just the header line, which fixes the column names and their order.
void TestProjectSchema::catalogueShippedEmpty()
{
    QCOMPARE(catalogueFilePath("schedule_version.csv"), QString(":/store/schedule_version.csv"));
    QFile shipped(catalogueFilePath("schedule_version.csv"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QCOMPARE(shipped.readAll().trimmed(), QByteArray("schedule_type,type,model,version"));
    QFile energy(catalogueFilePath("energy_version.csv"));
    QVERIFY(energy.open(QIODevice::ReadOnly));
    QCOMPARE(energy.readAll().trimmed(), QByteArray("type,model,version"));
    createAllTables();
    // No row means not capable, however high the version.
    QVERIFY(!isScheduleCapable(ScheduleLight, 1, 9.99f));
    QVERIFY(!isEnergyCapable(1, 9.99f));
}

// The rows go with the catalogue files written in capabilityRule; a change to one needs a look at
// the other.
void TestProjectSchema::capabilityRule_data()
{
    QTest::addColumn<int>("kind");          // 0..2 schedules, -1 energy
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("version");
    QTest::addColumn<bool>("capable");
    // As a float, 4.02 is about 4.01999998, slightly below the double of the same text. Compared
    // with that double it would count as lower, so the equal case holds only if both sides have
    // the same precision.
    QTest::newRow("equal") << int(ScheduleLight) << 600 << float(QString("4.02").toDouble()) << true;
    QTest::newRow("higher") << int(ScheduleLight) << 600 << 4.10f << true;
    // Type 601 asks for 4.03, so 4.02 falls one step short.
    QTest::newRow("lower") << int(ScheduleLight) << 601 << float(QString("4.02").toDouble()) << false;
    QTest::newRow("no row") << int(ScheduleLight) << 999 << 9.99f << false;
    // Type 700 is listed for kinds 1 and 2 but not for 0. Kind and type have to match together, so
    // even a high version does not help.
    QTest::newRow("other kind only") << int(ScheduleLight) << 700 << 9.99f << false;
    QTest::newRow("ac") << int(ScheduleAC) << 700 << float(QString("2.07").toDouble()) << true;
    QTest::newRow("ac other type") << int(ScheduleAC) << 600 << 9.99f << false;
    QTest::newRow("fh equal") << int(ScheduleFloorHeat) << 700 << float(QString("1.10").toDouble()) << true;
    QTest::newRow("energy equal") << -1 << 600 << float(QString("3.33").toDouble()) << true;
    QTest::newRow("energy lower") << -1 << 600 << float(QString("3.32").toDouble()) << false;
    QTest::newRow("energy no row") << -1 << 700 << 9.99f << false;
    QTest::newRow("zero version") << int(ScheduleLight) << 600 << 0.0f << false;
}

// Writes both catalogues, seeds from them, removes them and then asks the capability functions,
// whose answers thus come from the tables. This is repeated for each data row, since each has a
// new database.
void TestProjectSchema::capabilityRule()
{
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(float, version);
    QFETCH(bool, capable);
    const QString folder = settingsFolder();
    // The quoted model contains a comma, which must not split the field: the line still has four
    // fields, and the model is stored without its quotes.
    writeFile(folder + "/schedule_version.csv",
              "schedule_type,type,model,version\n"
              "0,600,\"Dimmer, 6ch\",4.02\n"
              "0,601,DIM-1,4.03\n"
              "1,700,AC-Panel,2.07\n"
              "2,700,AC-Panel,1.10\n");
    writeFile(folder + "/energy_version.csv", "type,model,version\n600,Dimmer 6ch,3.33\n");
    // A file in the settings folder takes precedence over the built-in catalogue.
    QCOMPARE(catalogueFilePath("schedule_version.csv"), folder + "/schedule_version.csv");
    createAllTables();
    // Removed before the first check that could end the test early; otherwise
    // catalogueShippedEmpty and the empty seed tests could find these files.
    QFile::remove(folder + "/schedule_version.csv");
    QFile::remove(folder + "/energy_version.csv");

    QCOMPARE(count("select count(*) as n from tbl_schedule_version"), 4);
    QCOMPARE(count("select count(*) as n from tbl_energy_version"), 1);
    QString model;
    QVERIFY(getTextFromDb("select model from tbl_schedule_version where type=600", "model", model));
    QCOMPARE(model, QString("Dimmer, 6ch"));
    // A negative kind selects the energy table, which has no kind column.
    const bool result = kind < 0 ? isEnergyCapable(type, version) : isScheduleCapable(kind, type, version);
    QCOMPARE(result, capable);
}

// A bad line is left out on its own: the lines after it are still read, and seeding still returns
// true, which createAllTables checks.
void TestProjectSchema::catalogueSkipsBadLines()
{
    const QString folder = settingsFolder();
    // Two lines remain, A and B. The others repeat kind 0 with type 1, use a kind outside 0 to 2,
    // have a type or version that is no number, have five fields, or are empty. B is no duplicate
    // of A, as its kind differs.
    writeFile(folder + "/schedule_version.csv",
              "schedule_type,type,model,version\n"
              "0,1,A,1.00\n"
              "0,1,duplicate,2.00\n"
              "5,2,bad kind,1.00\n"
              "x,3,bad type,1.00\n"
              "0,4,bad version,v1\n"
              "0,5,too,many,fields\n"
              "\n"
              "1,1,B,1.50\n");
    createAllTables();
    QFile::remove(folder + "/schedule_version.csv");
    QCOMPARE(count("select count(*) as n from tbl_schedule_version"), 2);
    // Of two lines with the same kind and type the first one stays: version 1.00 is found, not the
    // 2.00 of the duplicate.
    QCOMPARE(count("select count(*) as n from tbl_schedule_version where type=1 and version='1.00'"), 1);
}

QTEST_GUILESS_MAIN(TestProjectSchema)
#include "tst_project_schema.moc"
