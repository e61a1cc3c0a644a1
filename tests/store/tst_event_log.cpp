/*
 * Checks which events commitLog turns into rows of tbl_log, what those rows hold and which events
 * are dropped as repeats. Before each test function and each data row, init() moves the shared
 * gl_sqlite3db to a new file with one region, one floor and two rooms, whose names make up the
 * logged address. The tests then commit events, some after planting rows by SQL as if an earlier
 * session had written them, and read the table back as a count or in id order. Throughout, the
 * newest row is the one written last, whatever its log_time says.
 */
#include "store/CppSQLite3DB.h"
#include "store/EventLog.h"
#include "store/ProjectSchema.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestEventLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstEventIsWrittenWithAddressAndTime();
    void repeatsAreSkipped();
    void sameDeviceInTwoRooms();
    void missingRowsLogNothing_data();
    void missingRowsLogNothing();
    void quotesAndSpecialTexts();
    void repeatTestUsesLastWrittenRow();
    void repeatTestAfterClockWentBack();
    void devicesOfOneNameAreTestedApart_data();
    void devicesOfOneNameAreTestedApart();

private:
    // The alias n in the query must match the column name given as the second argument.
    int rows() { return getValueFromDb("select count(*) as n from tbl_log", "n"); }
    // Holds the database files of the whole run and removes them when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    int m_fileNo = 0;
};

void TestEventLog::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, which have nowhere to put their
    // databases without the directory.
    QVERIFY(m_dir.isValid());
}

void TestEventLog::init()
{
    gl_sqlite3db.close();
    // The counter gives each run an unused file name, so no log rows or ids carry over from the
    // run before.
    gl_sqlite3db.setDbName(m_dir.filePath(QString("log%1.db3").arg(m_fileNo++)));
    // Scratch files: no need to wait for the disk.
    QVERIFY(gl_sqlite3db.execDML("pragma synchronous=off"));
    for (const QString& table : {"tbl_log", "tbl_region", "tbl_floor", "tbl_room"})
        QVERIFY(createTable(table));
    // Region 1 "Home", floor 2 "Ground" in region 1, rooms 5 "Kitchen" and 6 "Hall".
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('Home',1)"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',2,1)"));
    // Both rooms lie on the same floor, so their addresses differ in the last part only.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                 "values('Kitchen','room_1',5,2,1)"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                 "values('Hall','room_1',6,2,1)"));
}

void TestEventLog::firstEventIsWrittenWithAddressAndTime()
{
    // The stored time has no fraction: a commit at 10:00:00.900 is stored as 10:00:00, which is
    // before the moment the test began. The lower bound is therefore moved back, here and again in
    // the compare.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    commitLog("light_Ceiling", "status is on", 5, 0);
    QCOMPARE(rows(), 1);
    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_log");
    QVERIFY(query.next());
    QCOMPARE(query.value("log_type").toInt(), 0);
    QCOMPARE(query.value("log_address").toString(), QString("Home-Ground-Kitchen"));
    QCOMPARE(query.value("log_device").toString(), QString("light_Ceiling"));
    QCOMPARE(query.value("log_event").toString(), QString("status is on"));
    const QString time = query.value("log_time").toString();
    // Pins the zero-padded text itself, and prints it on failure. The parse below only checks the
    // moment it stands for.
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(time).hasMatch(),
             qPrintable(time));
    const QDateTime stamp = QDateTime::fromString(time, "yyyy-MM-dd hh:mm:ss");
    QVERIFY(stamp >= before.addSecs(-1) && stamp <= QDateTime::currentDateTime().addSecs(1));
}

void TestEventLog::repeatsAreSkipped()
{
    commitLog("light_A", "status is on", 5, 0);
    commitLog("light_A", "status is on", 5, 0);
    QCOMPARE(rows(), 1);
    commitLog("light_A", "status is off", 5, 0);
    // An equal row exists already, but the newest one now says off, so this is a change and is
    // written: 1 + 2 rows.
    commitLog("light_A", "status is on", 5, 0);
    QCOMPARE(rows(), 3);
    // The same text as another log type is not a repeat; case matters.
    commitLog("light_A", "status is on", 5, 1);
    QCOMPARE(rows(), 4);
    commitLog("light_A", "Status is on", 5, 0);
    QCOMPARE(rows(), 5);
    // Another device name has its own history, even with the same room, type and event.
    commitLog("light_B", "Status is on", 5, 0);
    QCOMPARE(rows(), 6);
}

void TestEventLog::sameDeviceInTwoRooms()
{
    commitLog("ac_1", "status is on", 5, 0);
    // The room counts as well as the name: the same event in room 6 is no repeat of the one in
    // room 5.
    commitLog("ac_1", "status is on", 6, 0);
    QCOMPARE(rows(), 2);
    QStringList addresses;
    getTextsFromDb("select log_address from tbl_log order by id", "log_address", addresses);
    QCOMPARE(addresses, QStringList({"Home-Ground-Kitchen", "Home-Ground-Hall"}));
}

void TestEventLog::missingRowsLogNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("roomId");
    // The null text leaves the tables as init() filled them; there is just no room 99.
    QTest::newRow("no room") << QString() << 99;
    QTest::newRow("no region") << "delete from tbl_region" << 5;
    QTest::newRow("no floor") << "delete from tbl_floor" << 5;
    // Room 5 still names floor 2 in region 1, while floor 2 now lies in region 3. The floor must
    // match by both ids, or an address would be made of parts that do not belong together.
    QTest::newRow("floor of another region") << "update tbl_floor set region_id=3" << 5;
}

void TestEventLog::missingRowsLogNothing()
{
    QFETCH(QString, change);
    QFETCH(int, roomId);
    if (!change.isEmpty())
        QVERIFY(gl_sqlite3db.execDML(change));
    commitLog("light_A", "status is on", roomId, 0);
    QCOMPARE(rows(), 0);
}

void TestEventLog::quotesAndSpecialTexts()
{
    // Quotes of both kinds, a percent sign, a backslash and a non-ASCII letter: text that would be
    // damaged if it were pasted into an SQL statement or used as a format string.
    const QString room = QString::fromUtf8("Kid's \"Room\" 100% \\ Küche");
    QVERIFY(gl_sqlite3db.execDML("update tbl_room set room_name=? where room_id=5", {room}));
    const QString device = "light_O'Brien %s";
    const QString event = "status is 'on' 50%";
    commitLog(device, event, 5, 1);
    // The search for the last row must match these texts as exactly as the insert stored them, or
    // this repeat would add a second row.
    commitLog(device, event, 5, 1);
    QCOMPARE(rows(), 1);
    QString text;
    QVERIFY(getTextFromDb("select log_address from tbl_log", "log_address", text));
    QCOMPARE(text, "Home-Ground-" + room);
    QVERIFY(getTextFromDb("select log_device from tbl_log", "log_device", text));
    QCOMPARE(text, device);
    QVERIFY(getTextFromDb("select log_event from tbl_log", "log_event", text));
    QCOMPARE(text, event);
}

void TestEventLog::repeatTestUsesLastWrittenRow()
{
    // Two rows of the same second: the one written last is the newest.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                 "values(0,'Home-Ground-Kitchen','d','A','2099-01-01 10:00:00')"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                 "values(0,'Home-Ground-Kitchen','d','B','2099-01-01 10:00:00')"));
    commitLog("d", "B", 5, 0);
    QCOMPARE(rows(), 2);
    // A matches the older row only. The newest says B, so this is a change and makes the third
    // row.
    commitLog("d", "A", 5, 0);
    QCOMPARE(rows(), 3);
}

void TestEventLog::repeatTestAfterClockWentBack()
{
    // Written an hour "later" before the clock went back (end of summer time, a corrected clock).
    const QString earlier = QDateTime::currentDateTime().addSecs(3600).toString("yyyy-MM-dd hh:mm:ss");
    // If log_time decided which row is newest, this one would stay newest after "off" was written,
    // and the "on" that follows would be dropped as its repeat.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                 "values(0,'Home-Ground-Kitchen','d','on',?)",
                                 {earlier}));
    // Off, then back on: each a change against the row written last; the repeat is not.
    commitLog("d", "off", 5, 0);
    commitLog("d", "on", 5, 0);
    commitLog("d", "on", 5, 0);
    QStringList events;
    getTextsFromDb("select log_event from tbl_log order by id", "log_event", events);
    QCOMPARE(events, (QStringList{"on", "off", "on"}));
}

void TestEventLog::devicesOfOneNameAreTestedApart_data()
{
    // Steps: "<device> <event>" commits the event of device A or B, both named "light_Lamp" in
    // one room; "earlier <event>" is a row of an earlier session, "later <event>" one written
    // then an hour ahead of today's clock (set back since); "delete" clears the log. `shared`:
    // another device of the room has the name (B, or one that logs nothing here).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QStringList>("rows");
    // If the last row were looked up by name alone, "B on" would pass for a repeat of "A on" and
    // be lost.
    QTest::newRow("both switched off in one frame")
        << QStringList{"A on", "B on", "A off", "B off"} << true << QStringList{"on", "on", "off", "off"};
    // By name alone the newest row would always be the other device's, and each reading would be
    // logged: six rows in place of two.
    QTest::newRow("unchanged levels read again") << QStringList{"A 70%", "B 60%", "A 70%", "B 60%", "A 70%", "B 60%"}
                                                 << true << QStringList{"70%", "60%"};
    // The second "B 25" is compared with B's own 25 and not with A's newer 23, so it adds nothing.
    QTest::newRow("one changes, the other is read again")
        << QStringList{"A 25", "B 25", "A 23", "B 25", "A 23"} << true << QStringList{"25", "25", "23"};
    // What was last written for a device stops counting once its row is gone; otherwise the log
    // would stay empty here.
    QTest::newRow("the device's row deleted") << QStringList{"A on", "delete", "A on"} << true << QStringList{"on"};
    // The first event after opening, against the rows of earlier sessions.
    QTest::newRow("own name, unchanged") << QStringList{"earlier off", "A off", "A on"} << false
                                         << QStringList{"off", "on"};
    QTest::newRow("own name, changed") << QStringList{"earlier off", "A on", "A on"} << false
                                       << QStringList{"off", "on"};
    // The earlier "off" may belong to either device, so A's first "off" is written to be sure.
    // From then on A has a row of its own, and its second "off" is a repeat.
    QTest::newRow("shared name, unchanged") << QStringList{"earlier off", "A off", "B on", "A off"} << true
                                            << QStringList{"off", "off", "on"};
    QTest::newRow("shared name, changed to the other's level")
        << QStringList{"earlier 70%", "earlier 60%", "A 60%", "A 60%"} << true << QStringList{"70%", "60%", "60%"};
    // The name being shared is enough to distrust the earlier row, even if the other device never
    // logs.
    QTest::newRow("shared name, the other logs nothing")
        << QStringList{"earlier on", "A on"} << true << QStringList{"on", "on"};
    QTest::newRow("clock set back, changed") << QStringList{"earlier off", "later on", "A off"} << false
                                             << QStringList{"off", "on", "off"};
    // The row stamped an hour ahead is still the last one written, so "A on" repeats it and adds
    // nothing.
    QTest::newRow("clock set back, unchanged") << QStringList{"earlier off", "later on", "A on"} << false
                                               << QStringList{"off", "on"};
}

void TestEventLog::devicesOfOneNameAreTestedApart()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, shared);
    // This local list hides the member function rows() for the rest of the function.
    QFETCH(QStringList, rows);
    const QString later = QDateTime::currentDateTime().addSecs(3600).toString("yyyy-MM-dd hh:mm:ss");
    for (const QString& step : steps) {
        // The first word selects the action and all that follows the first space is the event. A
        // and B are committed with the same name, room and type; only the fifth argument tells
        // them apart.
        const QString what = step.section(' ', 0, 0);
        const QString event = step.section(' ', 1);
        if (what == "delete")
            QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));
        else if (what == "earlier" || what == "later")
            QVERIFY(gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                         "values(0,'Home-Ground-Kitchen','light_Lamp',?,?)",
                                         {event, what == "later" ? later : QString("2020-01-01 10:00:00")}));
        else
            commitLog("light_Lamp", event, 5, 0, what == "A" ? "light/1/10/1" : "light/1/10/2",
                      [shared] { return shared; });
    }
    QStringList events;
    getTextsFromDb("select log_event from tbl_log order by id", "log_event", events);
    QCOMPARE(events, rows);
}

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_event_log.moc"
