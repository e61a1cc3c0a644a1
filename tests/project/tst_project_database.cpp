// Opening a project database: retention, repairs, format check and moving aside,
// cloning and room removal.

#include "ProjectTestSupport.h"
#include "support/DatabaseChecks.h"

#include "store/DatabaseCloning.h"
#include "store/FileHelpers.h"
#include "store/Records.h"
#include "store/RoomRemoval.h"
#include "store/SeedTables.h"

#include <QDate>
#include <QDateTime>

namespace {
// Without an AM/PM marker hh counts 00 to 23, so this gives the same text as the HH in kRecvTime.
// Both formats run from year to second with fixed widths, so the stored strings sort in time
// order; milliseconds are dropped.
const char* const kLogTime = "yyyy-MM-dd hh:mm:ss";
const char* const kRecvTime = "yyyy-MM-dd HH:mm:ss";

// The event text is the row's identity: tests read log_event back to see which rows survived.
// QVERIFY returns only from this helper, so after a failed insert the calling test runs on,
// although it is already marked as failed.
void addLog(const QDateTime& at, const QString& event)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                 "values(0,'R-F-Room','light_1',?,?)",
                                 {event, at.toString(kLogTime)}));
}

// The counterpart of addLog for tbl_message_log, with the remark as the row's identity and
// recv_time as its age. deal_time is left as an empty string, so recv_time is the only time the
// row carries.
void addMessage(const QDateTime& at, const QString& remark)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_message_log(message_id,message_type,message_status,panel_id,"
                                 "room_id,message_log_remark,recv_time,deal_time) values(1,0,0,1,1,?,?,'')",
                                 {remark, at.toString(kRecvTime)}));
}

// Rows come back in the order of the query. A caller that compares whole lists must therefore use
// "order by" in the SQL or sort both sides first, as retention() does.
QStringList texts(const QString& sql, const QString& column)
{
    QStringList list;
    getTextsFromDb(sql, column, list);
    return list;
}

// The content is just the three letters "png", not an image, because the removal tests look only
// at whether the file exists. The folder must already be there.
QString touchPicture(const QString& folder, const QString& name)
{
    const QString path = folder + "/" + name + ".png";
    writeAll(path, "png");
    return path;
}
} // namespace

// The tests share the global connection gl_sqlite3db and the gl_ settings. Each one starts its own
// Sandbox and calls preInitProject(), after which project Home exists and is the open database, so
// plain execDML calls prepare its content before the call under test.
class TestProjectDatabase : public QObject
{
    Q_OBJECT

private slots:
    // Test mode makes QStandardPaths answer with test locations, so the user's real settings and
    // data folders are not used. It has to be on before the first path is asked for.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test calls this after every test function and after every data row, also when a check
    // failed, so the next sandbox does not start with the previous project's connection still
    // open.
    void cleanup() { gl_sqlite3db.close(); }

    // A setting that is not a positive number falls back to 30 days. For zero and negative values
    // this matters: taken literally they would put the limit at today or in the future and empty
    // the tables.
    void retention_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("days");
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("not a number") << "abc" << 30;
        QTest::newRow("negative") << "-3" << 30;
        QTest::newRow("zero") << "0" << 30;
    }
    // Rows are placed around the limit, then the project is opened again, which does the trimming.
    // With 7 days the row that is twenty days old goes; with 30 it stays. A row exactly at the
    // limit counts as expired in both tables.
    void retention()
    {
        QFETCH(QString, setting);
        QFETCH(int, days);
        Sandbox box;
        box.start();
        preInitProject();
        const QDateTime now = QDateTime::currentDateTime();
        // The trip through text cuts the milliseconds, so the limit is a whole second just like
        // the stored times, and "at" lies exactly on it.
        const QDateTime cutoff = QDateTime::fromString(now.addDays(-days).toString(kLogTime), kLogTime);
        // The hour on either side keeps "before" and "after" clear of the limit even though
        // initDatabase() reads the clock a little later than this test does.
        addLog(cutoff.addSecs(-3600), "before");
        addLog(cutoff, "at");
        addLog(cutoff.addSecs(3600), "after");
        addLog(now.addSecs(-60), "recent");
        addLog(now.addDays(-20), "twenty days");
        addMessage(cutoff.addSecs(-3600), "before");
        addMessage(cutoff, "at");
        addMessage(cutoff.addSecs(3600), "after");
        addMessage(now.addDays(-20), "twenty days");

        // Set only now, after the rows are in and before the opening that applies it.
        gl_retainDays = setting;
        QVERIFY(initDatabase(projectDatabasePath("Home")));
        QStringList expected{"after", "recent"};
        if (days > 20)
            expected.append("twenty days");
        QStringList events = texts("select log_event from tbl_log", "log_event");
        // The query has no order, so both lists are sorted and only the set of surviving rows is
        // compared.
        events.sort();
        expected.sort();
        QCOMPARE(events, expected);
        QStringList remarks = texts("select message_log_remark from tbl_message_log", "message_log_remark");
        remarks.sort();
        QStringList expectedRemarks{"after"};
        if (days > 20)
            expectedRemarks.append("twenty days");
        expectedRemarks.sort();
        QCOMPARE(remarks, expectedRemarks);
    }

    // The check answers for a good project, a missing file, a file that is not SQLite and a
    // database with a foreign version name. It only judges: it neither creates nor removes the
    // file it is given.
    void legalFormat()
    {
        Sandbox box;
        box.start();
        preInitProject();
        const QString home = projectDatabasePath("Home");
        QVERIFY(isLegalFormat(home));

        const QString missing = box.database() + "Nope/Nope.db3";
        QVERIFY(!isLegalFormat(missing));
        // SQLite creates a missing file when it is opened in the default way, so a check that
        // simply opened the path could leave an empty database behind.
        QVERIFY(!QFileInfo::exists(missing));

        const QString garbage = box.database() + "garbage.db3";
        QVERIFY(writeAll(garbage, "this is not a database"));
        QVERIFY(!isLegalFormat(garbage));

        // Makes Home the open database again, so that the update below changes the file that is
        // checked next.
        QVERIFY(initDatabase(home));
        QVERIFY(gl_sqlite3db.execDML("update tbl_version set name='RUR'"));
        QVERIFY(!isLegalFormat(home));
        QVERIFY(QFileInfo(home).isFile());
    }

    // Opening recreates missing tables as one unit. tbl_region could be created without trouble,
    // but the failure at tbl_floor must take it back too, so its absence afterwards is what proves
    // the rollback.
    void failedOpeningIsReported()
    {
        Sandbox box;
        box.start();
        preInitProject();
        const QString home = projectDatabasePath("Home");
        // A view in the place of a missing table: its creation fails, and nothing of the
        // walk stays behind.
        QVERIFY(gl_sqlite3db.execDML("drop table tbl_region"));
        // Tables and views share one namespace in SQLite, so the table has to go before a view can
        // take its name.
        QVERIFY(gl_sqlite3db.execDML("drop table tbl_floor"));
        QVERIFY(gl_sqlite3db.execDML("create view tbl_floor as select 1 as floor_id"));
        gl_sqlite3db.close();

        QVERIFY(!initDatabase(home));
        QVERIFY(!gl_sqlite3db.tableExists("tbl_region"));
        // The view still has this name, but tableExists() does not count a view as a table.
        QVERIFY(!gl_sqlite3db.tableExists("tbl_floor"));
    }

    // The unusable file keeps its bytes under a new name made of the old path, ".invalid-" and a
    // time stamp. The old path is then free for addDatabase().
    void invalidFileIsMovedAsideNeverDeleted()
    {
        Sandbox box;
        box.start();
        preInitProject();
        QVERIFY(addProject("Other"));
        QDir().mkpath(box.database() + "Other");
        const QString other = projectDatabasePath("Other");
        const QByteArray bytes("not a project database at all");
        QVERIFY(writeAll(other, bytes));
        QVERIFY(!isLegalFormat(other));
        // A journal has to move together with its database. Left beside the old path, SQLite could
        // take it for the journal of the new file made there and try to roll it back into that
        // file.
        QVERIFY(writeAll(other + "-journal", "stale"));
        const QDateTime before = QDateTime::currentDateTime();
        const QString aside = moveInvalidDatabaseAside(other);
        QVERIFY(!aside.isEmpty());
        QVERIFY(aside.startsWith(other + ".invalid-"));
        // ".invalid-" has 9 characters and the stamp 14, so the stamp starts at other.size() + 9.
        const QDateTime stamp = QDateTime::fromString(aside.mid(other.size() + 9, 14), "yyyyMMddhhmmss");
        QVERIFY(stamp.isValid());
        // The stamp has whole seconds only and is taken after "before", so a small difference is
        // allowed in either direction.
        QVERIFY(qAbs(stamp.secsTo(before)) <= 2);
        QCOMPARE(readAll(aside), bytes);
        QVERIFY(!QFileInfo::exists(other));
        QVERIFY(!QFileInfo::exists(other + "-journal"));
        QCOMPARE(readAll(aside + "-journal"), QByteArray("stale"));

        // The caller then makes a new file from the current project.
        QVERIFY(addDatabase(other));
        QVERIFY(isLegalFormat(other));
        QCOMPARE(readAll(aside), bytes);
        // With no file at the path there is nothing to move, and the empty string tells the caller
        // so.
        QVERIFY(moveInvalidDatabaseAside(box.database() + "Other/none.db3").isEmpty());
    }

    // The installer's catalogue and relay values, dropped in after the project was made,
    // are what the lookup tables hold when a project is opened (the opened one and one added
    // later); what the installer does not supply stays as the project holds it: a relay key
    // without a value leaves its server or domain row alone.
    void installerTablesReachExistingProjects_data()
    {
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<QStringList>("relay"); // settings keys of group "relay" as key=value
        QTest::addColumn<int>("domainRows");    // the domain rows the opened project holds
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("lightCapable");
        QTest::addColumn<bool>("broughtKept");
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<QStringList>("domains");
        // The values the project holds before the installer's are applied. Servers are listed in
        // the order AUS, ASIA, USA, Europe, but domains in the order AUS, USA, ASIA, Europe, so
        // the same region can have a different index in the two lists.
        const QStringList broughtServers{"127.0.0.98", "127.0.0.99", "", ""};
        const QStringList broughtDomains{"brought.relay.test", "", "", ""};
        const QStringList twoKeys{"server_AUS=127.0.0.11", "domain_Europe=eu.relay.test"};
        const QStringList servers{"127.0.0.11", "127.0.0.99", "", ""};
        const QStringList domains{"brought.relay.test", "", "", "eu.relay.test"};
        QTest::newRow("nothing dropped in") << false << QStringList() << 4 << "Home" << false << true
                                            << broughtServers << broughtDomains;
        QTest::newRow("catalogue") << true << QStringList() << 4 << "Home" << true << false << broughtServers
                                   << broughtDomains;
        QTest::newRow("relay keys") << false << twoKeys << 4 << "Home" << false << true << servers << domains;
        QTest::newRow("both") << true << twoKeys << 4 << "Home" << true << false << servers << domains;
        // Office is made by addDatabase() after the files are dropped in and takes over what Home
        // holds, so it ends with the same mix of brought and installed values.
        QTest::newRow("both, project added later") << true << twoKeys << 4 << "Office" << true << false << servers
                                                   << domains;
        QTest::newRow("only the USA server")
            << false << QStringList({"server_USA=127.0.0.13"}) << 4 << "Home" << false << true
            << QStringList({"127.0.0.98", "127.0.0.99", "127.0.0.13", ""}) << broughtDomains;
        QTest::newRow("only a domain")
            << false << QStringList({"domain_USA=usa.relay.test"}) << 4 << "Home" << false << true << broughtServers
            << QStringList({"brought.relay.test", "usa.relay.test", "", ""});
        // The project has one domain row and ASIA is the third. The rows up to it are added, the
        // one for USA empty, and none for Europe, so three rows are expected and not four.
        QTest::newRow("a domain beyond the project's rows")
            << false << QStringList({"domain_ASIA=asia.relay.test"}) << 1 << "Home" << false << true
            << broughtServers << QStringList({"brought.relay.test", "", "asia.relay.test"});
        // Each value names its region, so a mix-up between the server order and the domain order
        // would show here.
        QTest::newRow("every key")
            << false
            << QStringList({"server_AUS=127.0.0.11", "server_ASIA=127.0.0.12", "server_USA=127.0.0.13",
                            "server_Europe=127.0.0.14", "domain_AUS=aus.relay.test", "domain_USA=usa.relay.test",
                            "domain_ASIA=asia.relay.test", "domain_Europe=eu.relay.test"})
            << 4 << "Home" << false << true
            << QStringList({"127.0.0.11", "127.0.0.12", "127.0.0.13", "127.0.0.14"})
            << QStringList({"aus.relay.test", "usa.relay.test", "asia.relay.test", "eu.relay.test"});
    }
    // Home is first given content of its own, then the installer's files and keys appear, and only
    // the opening at the end brings the two together. The checks read the result both through the
    // capability functions and straight from the tables.
    void installerTablesReachExistingProjects()
    {
        QFETCH(bool, catalogue);
        QFETCH(QStringList, relay);
        QFETCH(int, domainRows);
        QFETCH(QString, opened);
        QFETCH(bool, lightCapable);
        QFETCH(bool, broughtKept);
        QFETCH(QStringList, servers);
        QFETCH(QStringList, domains);
        Sandbox box;
        box.start();
        preInitProject();
        // What a project brought from elsewhere holds.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_schedule_version(schedule_type,type,model,version) "
                                     "values(0,601,'Brought','1.00')"));
        QVERIFY(gl_sqlite3db.execDML("update tbl_server_ip set ip='127.0.0.98' where alias='OVU Server AUS'"));
        QVERIFY(gl_sqlite3db.execDML("update tbl_server_ip set ip='127.0.0.99' where alias='OVU Server ASIA'"));
        // The first domain row is found by its lowest id, because the position in id order is what
        // ties a domain row to its region.
        QVERIFY(gl_sqlite3db.execDML("update tbl_domain set domain='brought.relay.test' where id="
                                     "(select min(id) from tbl_domain)"));
        // Keeps the first domainRows rows by id. Only the row with a limit of 1 shortens the table
        // to less than the expected four.
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_domain where id not in "
                                     "(select id from tbl_domain order by id limit ?)",
                                     {domainRows}));
        gl_sqlite3db.close();

        // The two CSV files are looked for beside the settings file, so that is where they are
        // dropped.
        const QString folder = QFileInfo(settingsFilePath()).absolutePath();
        if (catalogue) {
            QVERIFY(writeAll(folder + "/schedule_version.csv",
                             "schedule_type,type,model,version\n0,600,Dimmer,4.02\n1,700,AC-Panel,2.07\n"));
            QVERIFY(writeAll(folder + "/energy_version.csv", "type,model,version\n600,Dimmer,3.33\n"));
        }
        // The first section is the key and the second call takes everything after the first equals
        // sign, so a value could itself contain one.
        for (const QString& entry : relay)
            QVERIFY(setConfig("relay", entry.section('=', 0, 0), entry.section('=', 1)));
        // The new project is made while the installer's files are already there. It is closed
        // again so that the opening below starts from the file in both cases.
        if (opened != "Home") {
            QVERIFY(addProject(opened));
            QVERIFY(QDir().mkpath(projectFolderPath(opened)));
            QVERIFY(addDatabase(projectDatabasePath(opened)));
            gl_sqlite3db.close();
        }
        QVERIFY(initDatabase(projectDatabasePath(opened)));

        // The version asked for equals the one in the CSV, so the lowest capable version is itself
        // included. Without the catalogue there is no row for type 600 and the answer is false.
        QCOMPARE(isScheduleCapable(ScheduleLight, 600, getVersion("V4.02")), lightCapable);
        QCOMPARE(isEnergyCapable(600, getVersion("V3.33")), lightCapable);
        // Type 601 exists only in the brought row. The catalogue replaces the table's content
        // instead of adding to it, so this row disappears when a catalogue is supplied.
        QCOMPARE(isScheduleCapable(ScheduleLight, 601, getVersion("V1.00")), broughtKept);
        // Two rows are the two lines of the CSV without its header; one row is the brought one.
        QCOMPARE(rowCount("tbl_schedule_version"), catalogue ? 2 : 1);
        QCOMPARE(texts("select ip from tbl_server_ip order by id", "ip"), servers);
        QCOMPARE(texts("select alias from tbl_server_ip order by id", "alias"),
                 QStringList({"OVU Server AUS", "OVU Server ASIA", "OVU Server USA", "OVU Server Europe"}));
        QCOMPARE(texts("select domain from tbl_domain order by id", "domain"), domains);
        QString address;
        QVERIFY(getTextFromDb("select ip from tbl_server_ip where alias=?", {QString("OVU Server AUS")}, "ip",
                              address));
        QCOMPARE(address, servers.first());
    }

    // A project whose version table is empty is repaired on opening and then passes the format
    // check. Exactly one row is added.
    void emptyVersionTableGetsItsRow()
    {
        Sandbox box;
        box.start();
        preInitProject();
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_version"));
        QVERIFY(initDatabase(projectDatabasePath("Home")));
        QCOMPARE(rowCount("tbl_version"), 1);
        QVERIFY(isLegalFormat(projectDatabasePath("Home")));
    }

    // Both tables are rebuilt in an older layout, tbl_network without static_domain and
    // tbl_ip_port_mac without update_time. Opening has to add the columns without losing the rows,
    // and also loads the network row into the gl_ variables.
    void networkRepairKeepsRows()
    {
        Sandbox box;
        box.start();
        preInitProject();
        const QString path = projectDatabasePath("Home");
        QVERIFY(gl_sqlite3db.execDML("drop table tbl_network"));
        QVERIFY(gl_sqlite3db.execDML("create table tbl_network(id integer primary key,subnet_id integer,"
                                     "device_id integer,ip_port_mac nvarchar,password nvarchar,server_ip nvarchar,"
                                     "domain_name nvarchar,host_ip nvarchar,server_type integer,static_server_ip nvarchar)"));
        // The quote in the password shows that the repair carries values over unharmed; a value
        // pasted into SQL text would end the string at that point.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_network(subnet_id,device_id,ip_port_mac,password,server_ip,"
                                     "domain_name,host_ip,server_type,static_server_ip) values(3,4,?,?,?,?,?,1,?)",
                                     {"01-02-03-04-05-06-07-08", "pa'ss", "relay.example", "home.example",
                                      "127.0.0.1", "10.0.0.9"}));
        QVERIFY(gl_sqlite3db.execDML("drop table tbl_ip_port_mac"));
        QVERIFY(gl_sqlite3db.execDML("create table tbl_ip_port_mac(id integer primary key,ip_port_mac nvarchar,password nvarchar)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_ip_port_mac(ip_port_mac,password) values('aa','1234')"));

        // Cleared so that the password compared below can only come from the row that was read on
        // opening.
        gl_password.clear();
        QVERIFY(initDatabase(path));
        QVERIFY(gl_sqlite3db.fieldExists("static_domain", "tbl_network"));
        QCOMPARE(rowCount("tbl_network"), 1);
        QCOMPARE(getValueFromDb("select * from tbl_network", "subnet_id"), 3);
        QCOMPARE(gl_ip_port_mac, QString("01-02-03-04-05-06-07-08"));
        QCOMPARE(gl_password, QString("pa'ss"));
        QCOMPARE(gl_server_ip, QString("relay.example"));
        QCOMPARE(gl_domain_name, QString("home.example"));
        QVERIFY(gl_sqlite3db.fieldExists("update_time", "tbl_ip_port_mac"));
        QCOMPARE(rowCount("tbl_ip_port_mac"), 1);
    }

    // Opening does not invent a network row, and without a row the gl_ variables keep what they
    // held instead of being emptied.
    void networkWithoutRowStaysEmpty()
    {
        Sandbox box;
        box.start();
        preInitProject();
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_network"));
        gl_server_ip = "kept";
        QVERIFY(initDatabase(projectDatabasePath("Home")));
        QCOMPARE(rowCount("tbl_network"), 0);
        QCOMPARE(gl_server_ip, QString("kept"));
    }

    // The list keeps the ten latest times, but rows that share a time are not split. Twelve
    // different times leave 10 rows; fifteen equal ones all tie for the latest place, so all 15
    // stay.
    void gatewayListTrimmed_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("sameTime");
        QTest::addColumn<int>("kept");
        QTest::newRow("twelve times") << 12 << false << 10;
        QTest::newRow("fifteen same time") << 15 << true << 15;
    }
    void gatewayListTrimmed()
    {
        QFETCH(int, rows);
        QFETCH(bool, sameTime);
        QFETCH(int, kept);
        Sandbox box;
        box.start();
        preInitProject();
        for (int i = 0; i < rows; ++i) {
            // For different times the day is 10 + i, so mac0 gets 10 January and mac11 gets 21
            // January. The two oldest, mac0 and mac1, are the ones to go.
            const QString time = QString("202401%1120000").arg(sameTime ? 1 : 10 + i);
            QVERIFY(gl_sqlite3db.execDML("insert into tbl_ip_port_mac(ip_port_mac,password,update_time) values(?,?,?)",
                                         {QString("mac%1").arg(i), "1234", time}));
        }
        QVERIFY(initDatabase(projectDatabasePath("Home")));
        QCOMPARE(rowCount("tbl_ip_port_mac"), kept);
        // mac1 is the youngest row beyond the limit of ten, so its absence shows that the oldest
        // rows were removed.
        if (!sameTime)
            QVERIFY(!isRecordExist("select id from tbl_ip_port_mac where ip_port_mac='mac1'"));
    }

    // A lookup table that exists but has no rows is left as it is, unlike tbl_version, which gets
    // its row back. Having no rows is therefore not a reason to seed it.
    void emptiedLookupTableNotReseeded()
    {
        Sandbox box;
        box.start();
        preInitProject();
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_fnt_type"));
        QVERIFY(initDatabase(projectDatabasePath("Home")));
        QCOMPARE(rowCount("tbl_fnt_type"), 0);
    }

    // A new project starts as a copy of the current one without its rooms, devices, moods,
    // messages and logs. Lookup tables and the gateway list are carried over, while the network
    // and version rows are set anew. The source must come out unchanged.
    void cloneEmptiesContent()
    {
        Sandbox box;
        box.start();
        gl_host_ip = "127.0.0.5";
        preInitProject();
        const QString home = projectDatabasePath("Home");
        QVERIFY(gl_sqlite3db.execDML("update tbl_network set subnet_id=9,ip_port_mac='x',password='1234'"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_ip_port_mac(ip_port_mac,password,update_time) values('m','p','20240101000000')"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('R','i',1,1,1)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_light(light_id,light_remark,room_id) values(1,'L',1)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,room_id) values(1,'M',1)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_message(message_id,message_remark) values(1,'msg')"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_last_update(last_update_id,last_update_time) values('all_lightings','t')"));
        addLog(QDateTime::currentDateTime(), "e");
        // Read while Home is still the open database; after addDatabase() the same call counts the
        // rows of the clone.
        const int fntRows = rowCount("tbl_fnt_type");

        const QString target = box.database() + "New/New.db3";
        QDir().mkpath(box.database() + "New");
        // A file already at the target is replaced when there is a source to copy from.
        QVERIFY(writeAll(target, "old file to be replaced"));
        // Differs from the address Home was made with, so the check on host_ip can tell a fresh
        // value from a copied one.
        gl_host_ip = "127.0.0.6";
        QVERIFY(addDatabase(target));
        for (const char* table : {"tbl_room", "tbl_light", "tbl_mood", "tbl_message", "tbl_log", "tbl_last_update"})
            QVERIFY2(rowCount(table) == 0, table);
        QCOMPARE(rowCount("tbl_fnt_type"), fntRows);
        QCOMPARE(rowCount("tbl_ip_port_mac"), 1);
        QCOMPARE(rowCount("tbl_network"), 1);
        // The row itself remains, but its 9 from the source is back to 0.
        QCOMPARE(getValueFromDb("select * from tbl_network", "subnet_id"), 0);
        QString host;
        getTextFromDb("select * from tbl_network", "host_ip", host);
        QCOMPARE(host, QString("127.0.0.6"));
        QCOMPARE(rowCount("tbl_version"), 1);
        QString date;
        getTextFromDb("select * from tbl_version", "date", date);
        QCOMPARE(date, QDate::currentDate().toString("yyyy-MM-dd"));
        // In Qt's permission flags 0x0070 covers the group and 0x0007 all others, so the mask
        // being empty means that only the owner can reach the file.
        QCOMPARE(QFileInfo(target).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(isLegalFormat(home));
        // Switches the connection back to Home, whose room must still be there after the cloning.
        QVERIFY(initDatabase(home));
        QCOMPARE(rowCount("tbl_room"), 1);
        // This is a global that outlives the sandbox, so it is emptied for the tests that follow.
        gl_host_ip.clear();
    }

    // When the current project's file is gone there is nothing to copy, so addDatabase() builds a
    // new database with seeded lookup tables and one network row. The room put in beforehand shows
    // that nothing comes from the file moved aside.
    void cloneWithoutSourceMakesNewFile()
    {
        Sandbox box;
        box.start();
        preInitProject();
        // The current project's own file failed the check and was moved aside.
        const QString home = projectDatabasePath("Home");
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('R','i',1,1,1)"));
        QVERIFY(gl_sqlite3db.execDML("update tbl_version set name='RUR'"));
        QVERIFY(!isLegalFormat(home));
        const QString aside = moveInvalidDatabaseAside(home);
        QVERIFY(!aside.isEmpty());
        QVERIFY(addDatabase(home));
        QVERIFY(isLegalFormat(home));
        QVERIFY(initDatabase(home));
        QCOMPARE(rowCount("tbl_room"), 0);
        QCOMPARE(rowCount("tbl_network"), 1);
        QVERIFY(rowCount("tbl_fnt_type") > 0);
        QVERIFY(QFileInfo(aside).isFile());
        // An existing file is never replaced by the fallback.
        gl_sqlite3db.close();
        // False here means refusal: the file just made is left alone, as the next check confirms.
        QVERIFY(!addDatabase(home));
        QVERIFY(isLegalFormat(home));
    }

    // One database goes through four removals, so each step relies on the rows the earlier ones
    // left. After rooms 1, 3 and 4 only room 2 remains, with floor 1 and region 1.
    void roomRemoval()
    {
        Sandbox box;
        box.start();
        preInitProject();
        const QString folder = projectFolderPath("Home");
        // Region 1: floor 1 with rooms 1 and 2, floor 2 with room 3. Region 2: floor 3 with room 4.
        const int rooms[][3] = {{1, 1, 1}, {2, 1, 1}, {3, 2, 1}, {4, 3, 2}};
        // Each triple holds the room id, the floor id and the region id.
        for (const auto& r : rooms)
            QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values(?,?,?,?,?)",
                                         {QString("room%1").arg(r[0]), QString("photo_Room_%1").arg(r[0]), r[0], r[1], r[2]}));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('f1',1,1),('f2',2,1),('f3',3,2)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('r1',1),('r2',2)"));
        static const char* const tables[] = {
            "tbl_3d_air_conditioner", "tbl_3d_view_light", "tbl_3d_view_manager", "tbl_3d_view_sensor",
            "tbl_air_conditioner", "tbl_bms", "tbl_health_sensor", "tbl_light", "tbl_message_log",
            "tbl_mood_air_conditioner_status", "tbl_mood_command", "tbl_mood_light_status", "tbl_panel",
            "tbl_power_meter", "tbl_security", "tbl_sensor", "tbl_water_manager", "tbl_weather"};
        // One row per room in every table that refers to a room, so a table forgotten by the
        // removal shows up. The table name is passed to QVERIFY2 below to name the culprit.
        for (const char* table : tables) {
            for (int room = 1; room <= 4; ++room)
                QVERIFY(gl_sqlite3db.execDML(QString("insert into %1(room_id) values(?)").arg(table), {room}));
        }
        int mood = 0;
        // Mood ids run on across the rooms: room 1 has 1 to 3, room 2 has 4 to 6. Mood pictures
        // are named by mood id and not by room id, so the removal has to look up the room's moods
        // before deleting their rows.
        for (int room = 1; room <= 4; ++room) {
            for (int k = 0; k < 3; ++k) {
                ++mood;
                QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,room_id) values(?,?,?)",
                                             {mood, QString("m%1").arg(mood), room}));
                touchPicture(folder, QString("photo_Mood_%1").arg(mood));
            }
            touchPicture(folder, QString("photo_Room_%1").arg(room));
            touchPicture(folder, QString("photo_3dView_%1").arg(room));
        }
        touchPicture(folder, "photo_Message_1");
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_message(message_id,message_remark,icon_name) values(1,'m','photo_Message_1')"));
        addLog(QDateTime::currentDateTime(), "kept");

        QList<QPair<int, int>> announced;
        // Records every announcement in order, so that the number of calls and their arguments can
        // be compared at the end.
        setRoomRemovedHandler([&](int id, int type) { announced.append({id, type}); });

        // One of two rooms on a floor: floor and region stay.
        QVERIFY(removeRoom(1));
        QCOMPARE(rowCount("tbl_floor"), 3);
        QCOMPARE(rowCount("tbl_region"), 2);
        for (const char* table : tables)
            QVERIFY2(!isRecordExist(QString("select id from %1 where room_id=1").arg(table)), table);
        QVERIFY(!isRecordExist("select id from tbl_mood where room_id=1"));
        QVERIFY(!isRecordExist("select id from tbl_room where room_id=1"));
        QVERIFY(isRecordExist("select id from tbl_mood where room_id=2"));
        for (int m = 1; m <= 3; ++m)
            QVERIFY(!QFileInfo::exists(folder + QString("/photo_Mood_%1.png").arg(m)));
        // Mood 4 is the first mood of room 2, the nearest neighbour of the ones removed.
        QVERIFY(QFileInfo::exists(folder + "/photo_Mood_4.png"));
        QVERIFY(!QFileInfo::exists(folder + "/photo_Room_1.png"));
        QVERIFY(!QFileInfo::exists(folder + "/photo_3dView_1.png"));
        QVERIFY(QFileInfo::exists(folder + "/photo_Room_2.png"));

        // Last room of a floor whose region has another floor: floor goes, region stays.
        QVERIFY(removeRoom(3));
        QVERIFY(!isRecordExist("select id from tbl_floor where floor_id=2"));
        QVERIFY(isRecordExist("select id from tbl_region where region_id=1"));

        // Last room of a region: floor and region go.
        QVERIFY(removeRoom(4));
        QVERIFY(!isRecordExist("select id from tbl_floor where floor_id=3"));
        QVERIFY(!isRecordExist("select id from tbl_region where region_id=2"));
        // Only room 2 is left, hence one row here and one in each of the tables checked next.
        QCOMPARE(rowCount("tbl_room"), 1);
        for (const char* table : tables)
            QVERIFY2(rowCount(table) == 1, table);

        // Project messages, their pictures and the event log stay.
        QCOMPARE(rowCount("tbl_message"), 1);
        QVERIFY(QFileInfo::exists(folder + "/photo_Message_1.png"));
        QCOMPARE(rowCount("tbl_log"), 1);

        // A second removal changes nothing but announces again.
        QVERIFY(removeRoom(4));
        QCOMPARE(rowCount("tbl_room"), 1);
        // Room 4 appears twice because a removal that finds no rows still succeeds and is
        // announced. The second number is 1 for each of these removals.
        QCOMPARE(announced, (QList<QPair<int, int>>{{1, 1}, {3, 1}, {4, 1}, {4, 1}}));
        // Detaches the lambda, which refers to the local list announced.
        setRoomRemovedHandler(nullptr);
    }

    // The rows are deleted in one transaction and the pictures only go once it has succeeded.
    // Files cannot be rolled back, so deleting them earlier would leave a room whose picture is
    // lost.
    void roomRemovalRollsBack()
    {
        Sandbox box;
        box.start();
        preInitProject();
        const QString folder = projectFolderPath("Home");
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values('r','i',5,1,1)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_light(light_id,room_id) values(1,5)"));
        touchPicture(folder, "photo_Room_5");
        // A table that cannot be emptied makes the whole removal fail.
        QVERIFY(gl_sqlite3db.execDML("create trigger keep_weather before delete on tbl_weather begin select raise(abort,'no'); end"));
        // The trigger fires per deleted row, so without a weather row for room 5 nothing would be
        // refused and the removal would succeed. It does not stop inserts, so the row can follow
        // it.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_weather(room_id) values(5)"));
        QVERIFY(!removeRoom(5));
        QCOMPARE(rowCount("tbl_light"), 1);
        QCOMPARE(rowCount("tbl_room"), 1);
        QVERIFY(QFileInfo::exists(folder + "/photo_Room_5.png"));
    }

    // The third column is both the expected answer and whether the file disappears. A name is
    // accepted only if it starts with photo_ and has no path parts; .png is added unless it is
    // already there.
    void externalPhotoNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("removed");
        QTest::newRow("bare") << "photo_Room_7" << "photo_Room_7.png" << true;
        QTest::newRow("with suffix") << "photo_Room_7.png" << "photo_Room_7.png" << true;
        // The suffix is compared with case, so .PNG counts as part of the name and another .png is
        // added.
        QTest::newRow("capital suffix") << "photo_Room_7.PNG" << "photo_Room_7.PNG.png" << true;
        QTest::newRow("up") << "photo_../x" << "photo_Room_7.png" << false;
        QTest::newRow("not a photo") << "Home" << "Home.db3" << false;
        // This path would lead back to the very file in the project folder, so it is the form of
        // the name that is refused and not a missing file.
        QTest::newRow("path") << "../Home/photo_Room_7" << "photo_Room_7.png" << false;
        QTest::newRow("backslash") << "photo_a\\b" << "photo_Room_7.png" << false;
    }
    void externalPhotoNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(bool, removed);
        Sandbox box;
        box.start();
        preInitProject();
        const QString folder = projectFolderPath("Home");
        // Home.db3 already exists as the project's database and must not be overwritten; the
        // picture files are created here.
        if (!QFileInfo::exists(folder + "/" + file))
            QVERIFY(writeAll(folder + "/" + file, "png"));
        QCOMPARE(remove_external_photo(name), removed);
        // A refused name must leave the file in place, so the return value and the state of the
        // disk have to agree.
        QCOMPARE(QFileInfo::exists(folder + "/" + file), !removed);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include has to follow
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestProjectDatabase)
#include "tst_project_database.moc"
