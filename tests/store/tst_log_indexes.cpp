// The log indexes: made when a database is opened, on old databases too, and used by the
// statements that read, purge and write the logs.

#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "store/DatabaseOpening.h"
#include "store/EventLog.h"
#include "store/LogIndexes.h"
#include "store/ProjectSchema.h"
#include "store/SeedTables.h"
#include "store/StoreGlobals.h"

namespace {

// Lists the schema objects of one type by name, leaving out those SQLite makes for itself. The
// result comes sorted, so a caller has to sort its expected list before comparing.
QStringList schemaNames(const QString& type)
{
    QStringList names;
    QSqlQuery query = gl_sqlite3db.execQuery("select name from sqlite_master where type=? and name not like "
                                             "'sqlite_%' order by name",
                                             {type});
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Returns the detail lines of SQLite's query plan as one text. "explain query plan" does not run
// the statement, so the delete statements can be passed too without removing rows.
QString plan(const QString& sql, const QVariantList& values)
{
    QString text;
    QSqlQuery query = gl_sqlite3db.execQuery("explain query plan " + sql, values);
    while (query.next())
        text += query.value("detail").toString() + "\n";
    return text;
}

} // namespace

// All tests work through the global gl_sqlite3db, pointed at a file in a temporary folder that
// belongs to the running test.
class TestLogIndexes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row, so the next one does not start on the
    // previous file.
    void cleanup() { gl_sqlite3db.close(); }

    void newDatabaseHasTheIndexes()
    {
        QTemporaryDir dir;
        QVERIFY(initDatabase(dir.filePath("new.db3")));
        QStringList expected = logIndexNames();
        expected.sort();
        QCOMPARE(schemaNames("index"), expected);
        // No other schema change: the same tables as ever.
        QStringList tables = projectTableNames();
        tables.sort();
        QCOMPARE(schemaNames("table"), tables);
        // Opening again finds them and adds nothing.
        gl_sqlite3db.close();
        QVERIFY(initDatabase(dir.filePath("new.db3")));
        QCOMPARE(schemaNames("index"), expected);
    }

    // Builds the database table by table without initDatabase, which gives a file with seeded
    // tables but no log indexes.
    void oldDatabaseGetsThemAndKeepsItsRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.db3");
        gl_sqlite3db.setDbName(path);
        for (const QString& table : projectTableNames()) {
            QVERIFY(createTable(table));
            if (SeedRoutine seed = seedRoutineOf(table))
                QVERIFY(seed());
        }
        // This format has a fixed width, so comparing log_time as text gives the order of time.
        const QString recent = QDateTime::currentDateTime().addDays(-1).toString("yyyy-MM-dd hh:mm:ss");
        for (int i = 0; i < 3; ++i)
            QVERIFY(gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                         "values(0,'R-F-Room','light_1',?,?)",
                                         {QString("event %1").arg(i), recent}));
        // Confirms the starting point: if createTable made indexes itself, the check after opening
        // would prove nothing.
        QVERIFY(schemaNames("index").isEmpty());
        gl_sqlite3db.close();

        QVERIFY(initDatabase(path));
        QCOMPARE(schemaNames("index").size(), logIndexNames().size());
        QCOMPARE(getValueFromDb("select count(*) as n from tbl_log", "n"), 3);
    }

    // Indexes of absent tables are passed over without counting as a failure: with tbl_log alone,
    // the two indexes on it are made and the call still returns true.
    void missingTableIsSkipped()
    {
        QTemporaryDir dir;
        gl_sqlite3db.setDbName(dir.filePath("part.db3"));
        QVERIFY(createTable("tbl_log"));
        QVERIFY(createLogIndexes());
        QCOMPARE(schemaNames("index"), (QStringList{"idx_log_device", "idx_log_time"}));
    }

    // The old index has the right name but other columns, so a check by name alone would keep it.
    // The test therefore looks at the plan.
    void earlierWriterIndexIsMadeAgain()
    {
        QTemporaryDir dir;
        gl_sqlite3db.setDbName(dir.filePath("earlier.db3"));
        QVERIFY(createTable("tbl_log"));
        // With log_time as fourth column, rows equal in the first three come in time order, not id
        // order, so "order by id desc" needs a sort.
        QVERIFY(gl_sqlite3db.execDML("create index idx_log_device on tbl_log(log_type,log_address,log_device,log_time)"));
        QVERIFY(createLogIndexes());
        const QString text = plan("select log_event from tbl_log where log_type=? and log_address=? and log_device=? "
                                  "order by id desc limit 1",
                                  {0, "a", "b"});
        // Both conditions count: the old index could also put its name into the plan, but not
        // without the sort.
        QVERIFY2(text.contains("idx_log_device") && !text.contains("USE TEMP B-TREE"), qPrintable(text));
    }

    // Each row holds a statement, one value per placeholder and the index its plan has to name.
    void statementsUseThem_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("index");
        QTest::newRow("repeat test of the writer")
            << "select log_event from tbl_log where log_type=? and log_address=? and log_device=? "
               "order by id desc limit 1"
            << QVariantList{0, "a", "b"} << "idx_log_device";
        QTest::newRow("log export range")
            << "select * from tbl_log where log_time>=? and log_time<=? order by log_time desc,id desc"
            << QVariantList{"2024-01-01 00:00:00", "2024-01-08 00:00:00"} << "idx_log_time";
        // The unary plus keeps SQLite from using an index or the row id for that term, which
        // leaves the time range to choose the index. The bracket continues a page: at time
        // 2024-01-08 00:00:00, id 100 passes and id 101 does not, while earlier times pass
        // whatever their id, up to 100.
        QTest::newRow("log page chunk")
            << "select * from tbl_log where log_time>=? and log_time<=? and +id<=? and (log_time<? or id<?) "
               "order by log_time desc,id desc limit ?"
            << QVariantList{"2024-01-01 00:00:00", "2024-01-08 00:00:00", 100, "2024-01-08 00:00:00", 101, 100}
            << "idx_log_time";
        QTest::newRow("log purge") << "delete from tbl_log where log_time <=?"
                                   << QVariantList{"2024-01-01 00:00:00"} << "idx_log_time";
        // Shared end of the message page statements. Its six placeholders take the six values of
        // range; a filter placed in front puts its own value first.
        const QString chunk = "recv_time>=? and recv_time<=? and +id<=? and (recv_time<? or id<?) "
                              "order by recv_time desc,id desc limit ?";
        const QVariantList range{"2024-01-01 00:00:00", "2024-01-08 00:00:00", 100, "2024-01-08 00:00:00", 101, 100};
        QTest::newRow("message page chunk") << "select * from tbl_message_log where " + chunk << range
                                            << "idx_message_log_recv_time";
        QTest::newRow("message page, one type") << "select * from tbl_message_log where message_type=? and " + chunk
                                                << QVariantList{1} + range << "idx_message_log_type";
        QTest::newRow("message page, one status")
            << "select * from tbl_message_log where message_status=? and " + chunk << QVariantList{0} + range
            << "idx_message_log_status";
        QTest::newRow("message page, one room") << "select * from tbl_message_log where room_id=? and " + chunk
                                                << QVariantList{3} + range << "idx_message_log_room";
        QTest::newRow("message purge") << "delete from tbl_message_log where recv_time <=?"
                                       << QVariantList{"2024-01-01 00:00:00"} << "idx_message_log_recv_time";
        QTest::newRow("room of an event") << "select room_name,floor_id,region_id from tbl_room where room_id=?"
                                          << QVariantList{1} << "idx_room_room_id";
        QTest::newRow("floor of an event") << "select floor_name from tbl_floor where floor_id=? and region_id=?"
                                           << QVariantList{1, 1} << "idx_floor_floor_id";
        QTest::newRow("region of an event") << "select region_name from tbl_region where region_id=?"
                                            << QVariantList{1} << "idx_region_region_id";
    }

    void statementsUseThem()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QString, index);
        QTemporaryDir dir;
        QVERIFY(initDatabase(dir.filePath("plan.db3")));
        const QString text = plan(sql, values);
        QVERIFY2(text.contains(index), qPrintable(text));
        // A temporary B-tree means a separate sort. Index entries end with the row id, so reading
        // a time index backwards already gives time and id descending.
        QVERIFY2(!text.contains("USE TEMP B-TREE"), qPrintable(text));
    }

    // A repeat is judged against the last row with the same type, address and device, not against
    // the last row of the table.
    void writerStillSkipsRepeats()
    {
        QTemporaryDir dir;
        QVERIFY(initDatabase(dir.filePath("writer.db3")));
        // These three rows link room 1 to floor 1 and region 1, the chain followed by the lookup
        // statements above.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('R',1)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('F',1,1)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,room_id,floor_id,region_id) values('Room',1,1,1)"));
        commitLog("light_1", "on", 1, 0);
        commitLog("light_1", "on", 1, 0);
        commitLog("light_1", "off", 1, 0);
        commitLog("light_1", "off", 1, 1);
        commitLog("light_2", "off", 1, 0);
        // Skipped, because light_1 with type 0 was last "off", although rows for another type and
        // another device came between. Stored are the calls with "on", the first "off", type 1 and
        // light_2, which makes 4.
        commitLog("light_1", "off", 1, 0);
        QCOMPARE(getValueFromDb("select count(*) as n from tbl_log", "n"), 4);
    }
};

// The guiless main needs no display. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestLogIndexes)
#include "tst_log_indexes.moc"
