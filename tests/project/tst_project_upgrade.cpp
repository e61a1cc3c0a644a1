// Upgrading an older project database: rows kept and mapped, all or nothing.

#include "ProjectTestSupport.h"

#include "store/ProjectSchema.h"

#include <QDate>
#include <QSqlRecord>

namespace {

QStringList columnNames(const QString& table)
{
    QStringList names;
    QSqlQuery query = gl_sqlite3db.execQuery("pragma table_info(" + table + ")");
    while (query.next())
        names.append(query.value("name").toString());
    return names;
}

QString version()
{
    QString text;
    getTextFromDb("select version from tbl_version", "version", text);
    return text;
}

// An older file: the current tables, but tbl_bms and tbl_water_manager in their old
// layout, some rows in every table, marked with the given version.
QString buildOldProject(Sandbox& box, const QString& mark, QMap<QString, int>& counts)
{
    // The current project is created first and then partly turned back, so the tables not rebuilt
    // below have today's layout. The statements that follow rely on preInitProject() leaving the
    // connection on that project.
    box.start();
    preInitProject();
    const QString path = projectDatabasePath("Home");
    gl_sqlite3db.execDML("drop table tbl_bms");
    gl_sqlite3db.execDML("drop table tbl_water_manager");
    // This layout has 14 columns; today's has 16, with min_value and max_value between
    // measure_high and open.
    gl_sqlite3db.execDML("create table tbl_bms(id integer primary key,bms_id integer,bms_type integer,"
                         "bms_remark nvarchar,icon_name nvarchar,subnet_id integer,device_id integer,"
                         "channel integer,unit nvarchar,measure_low double,measure_high double,open nvarchar,"
                         "close nvarchar,room_id integer)");
    gl_sqlite3db.execDML("create table tbl_water_manager(id integer primary key,water_manager_id integer,"
                         "water_manager_remark nvarchar,water_meter_subnet_id integer,water_meter_device_id integer,"
                         "water_meter_channel integer,water_temp_subnet_id integer,water_temp_device_id integer,"
                         "water_temp_channel integer,water_tank_subnet_id integer,water_tank_device_id integer,"
                         "water_tank_channel integer,water_tank_type integer,water_tank_unit nvarchar,"
                         "water_tank_max_capacity double,water_tank_min_capacity double,"
                         "water_tank_max_value double,water_tank_min_value double,room_id integer)");
    const QString bms = "insert into tbl_bms(id,bms_id,bms_type,bms_remark,icon_name,subnet_id,device_id,channel,"
                        "unit,measure_low,measure_high,open,close,room_id) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    // The ids 5, 9 and 12 have gaps and the bms_id values 3, 1 and 2 are out of order, so the test
    // can tell that new ids 1, 2 and 3 follow the old id order. The apostrophe and the degree sign
    // would show up broken quoting or encoding during the copy.
    gl_sqlite3db.execDML(bms, {5, 3, 2, "O'Brien's sensor", "icon_a", 1, 20, 3, QString::fromUtf8("°C"), 5, 50,
                               "Open", "Close", 7});
    gl_sqlite3db.execDML(bms, {9, 1, 1, "Pressure", "icon_b", 1, 21, 1, "bar", 2.7182818, 20, "", "", 8});
    // An empty QVariant is stored as null. After the upgrade such a remark must read as empty text
    // and such limits as 0.
    gl_sqlite3db.execDML(bms, {12, 2, 3, QVariant(), QVariant(), 2, 22, 4, QVariant(), QVariant(), QVariant(),
                               "On", "Off", 7});
    const QString water = "insert into tbl_water_manager(id,water_manager_id,water_manager_remark,"
                          "water_meter_subnet_id,water_meter_device_id,water_meter_channel,water_temp_subnet_id,"
                          "water_temp_device_id,water_temp_channel,water_tank_subnet_id,water_tank_device_id,"
                          "water_tank_channel,water_tank_type,water_tank_unit,water_tank_max_capacity,"
                          "water_tank_min_capacity,water_tank_max_value,water_tank_min_value,room_id) "
                          "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    // The capacity has seven decimals to make rounding visible, and the minimum capacity 99 is
    // there to show that it is dropped.
    gl_sqlite3db.execDML(water, {4, 2, "Tank 'A'", 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, "L", 2.7182818, 99, 10, 0.5, 7});
    gl_sqlite3db.execDML(water, {8, 1, "Tank B", 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, "m3", 500, 5, 20, 4, 8});

    for (const QString& table : projectTableNames()) {
        if (table == "tbl_bms" || table == "tbl_water_manager" || table == "tbl_version")
            continue;
        // The count is taken before the extra row goes in. Afterwards a table that keeps its rows
        // must have this count plus one, and a refilled lookup table exactly this count.
        counts[table] = rowCount(table);
        gl_sqlite3db.execDML("insert into " + table + " default values");
    }
    gl_sqlite3db.execDML("update tbl_version set version=?", {mark});
    // Closing here leaves a finished file, which a test can change further, read as bytes or hand
    // to initDatabase().
    gl_sqlite3db.close();
    return path;
}

// An older file ("3.06") in which one of the two rebuilt tables already has today's layout
// (empty); the connection is left on the file. Empty when the table could not be replaced.
QString buildOldProjectWithCurrentTable(Sandbox& box, const QString& table)
{
    QMap<QString, int> seeded;
    const QString path = buildOldProject(box, "3.06", seeded);
    gl_sqlite3db.setDbName(path);
    // The new table is created only if the old one was dropped. Either failure gives an empty
    // path, which the callers check before going on.
    if (!gl_sqlite3db.execDML("drop table " + table) || !createTable(table))
        return QString();
    return path;
}

} // namespace

// Each test builds an older project file in its own sandbox, may add a special condition to it,
// closes the connection and lets initDatabase() open the file. The version mark decides whether an
// upgrade runs; tbl_bms and tbl_water_manager are then rebuilt by way of scratch tables ending in
// _temp, and lookup tables are refilled. The results are read through the shared connection
// gl_sqlite3db, which initDatabase() leaves on the file. The expected numbers come from the rows
// that buildOldProject() inserts, so a change there has to be followed in the tests.
class TestProjectUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // This also runs after a failed check has left a test early, so the next test or data row
    // doesn't inherit a connection to an earlier sandbox.
    void cleanup() { gl_sqlite3db.close(); }

    void upgradeKeepsAndMapsRows()
    {
        Sandbox box;
        QMap<QString, int> seeded;
        const QString path = buildOldProject(box, "3.06", seeded);
        // A scratch table left by an interrupted run is dropped first.
        gl_sqlite3db.setDbName(path);
        // This scratch table has a foreign layout, while tbl_bms still has its old one and holds
        // the real rows. Nothing is lost by dropping it, unlike in
        // interruptedCopyBackKeepsScratchRows(), where the scratch rows are the complete set.
        QVERIFY(gl_sqlite3db.execDML("create table tbl_bms_temp(x integer)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_bms_temp values(1)"));
        gl_sqlite3db.close();

        QVERIFY(initDatabase(path));
        QCOMPARE(version(), QString("3.07"));
        QString date;
        getTextFromDb("select date from tbl_version", "date", date);
        QCOMPARE(date, QDate::currentDate().toString("yyyy-MM-dd"));
        QVERIFY(!gl_sqlite3db.tableExists("tbl_bms_temp"));
        QVERIFY(!gl_sqlite3db.tableExists("tbl_water_manager_temp"));
        QCOMPARE(columnNames("tbl_bms"),
                 QString("id,bms_id,bms_type,bms_remark,icon_name,subnet_id,device_id,channel,unit,measure_low,"
                         "measure_high,min_value,max_value,open,close,room_id").split(','));
        QVERIFY(columnNames("tbl_water_manager").contains("water_pump_channel"));

        QSqlQuery q = gl_sqlite3db.execQuery("select * from tbl_bms order by id");
        struct Want {
            int id, bms_id, type;
            QString remark;
            double low, high, min, max;
            QString open;
            int room;
        };
        // The old limits move from measure_low and measure_high to min_value and max_value. The
        // measuring range becomes 0 to 10 for the type 1 row and 0 to 0 for the rows of types 2
        // and 3. "Pressure", for example, had 2.7182818 and 20; it now has the range 0 to 10 and
        // the limits 2.718282 and 20, the first rounded to six decimals.
        const Want want[] = {{1, 3, 2, "O'Brien's sensor", 0, 0, 5, 50, "Open", 7},
                             {2, 1, 1, "Pressure", 0, 10, 2.718282, 20, "", 8},
                             {3, 2, 3, "", 0, 0, 0, 0, "On", 7}};
        for (const Want& w : want) {
            QVERIFY(q.next());
            QCOMPARE(q.value("id").toInt(), w.id);
            QCOMPARE(q.value("bms_id").toInt(), w.bms_id);
            QCOMPARE(q.value("bms_type").toInt(), w.type);
            QCOMPARE(q.value("bms_remark").toString(), w.remark);
            QCOMPARE(q.value("measure_low").toDouble(), w.low);
            QCOMPARE(q.value("measure_high").toDouble(), w.high);
            QCOMPARE(q.value("min_value").toDouble(), w.min);
            QCOMPARE(q.value("max_value").toDouble(), w.max);
            QCOMPARE(q.value("open").toString(), w.open);
            QCOMPARE(q.value("room_id").toInt(), w.room);
        }
        // The loop fails when a row is missing; this check fails when there is one too many.
        QVERIFY(!q.next());
        // The select is ended before other statements and the second initDatabase() use the same
        // connection.
        q.finish();
        QString unit;
        getTextFromDb("select unit from tbl_bms where bms_id=3", "unit", unit);
        QCOMPARE(unit, QString::fromUtf8("°C"));

        QSqlQuery w = gl_sqlite3db.execQuery("select * from tbl_water_manager order by id");
        QVERIFY(w.next());
        QCOMPARE(w.value("id").toInt(), 1);
        QCOMPARE(w.value("water_manager_id").toInt(), 2);
        QCOMPARE(w.value("water_manager_remark").toString(), QString("Tank 'A'"));
        QCOMPARE(w.value("water_tank_channel").toInt(), 9);
        // 2.7182818 rounded to six decimals. The difference is far larger than the tolerance of
        // QCOMPARE for doubles, so an unrounded copy would fail.
        QCOMPARE(w.value("water_tank_max_capacity").toDouble(), 2.718282);
        // The old value was 99; the minimum capacity starts again at 0.
        QCOMPARE(w.value("water_tank_min_capacity").toDouble(), 0.0);
        QCOMPARE(w.value("water_tank_min_value").toDouble(), 0.5);
        // The old layout had no such column, so there is nothing to copy and it reads as 0.
        QCOMPARE(w.value("water_pump_channel").toInt(), 0);
        QVERIFY(w.next());
        QCOMPARE(w.value("id").toInt(), 2);
        QCOMPARE(w.value("water_manager_remark").toString(), QString("Tank B"));
        QCOMPARE(w.value("water_tank_min_capacity").toDouble(), 0.0);
        QCOMPARE(w.value("room_id").toInt(), 8);
        QVERIFY(!w.next());
        w.finish();

        // Every other table keeps its rows; lookup tables hold exactly their fixed rows again.
        for (auto it = seeded.cbegin(); it != seeded.cend(); ++it) {
            // A seed routine marks a lookup table. Its extra row from buildOldProject() is gone
            // after refilling, while every other table in the map still has its own.
            const bool lookup = seedRoutineOf(it.key()) != nullptr;
            QVERIFY2(rowCount(it.key()) == it.value() + (lookup ? 0 : 1), qPrintable(it.key()));
        }

        // A second opening changes nothing.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_log_type(log_type,log_type_name) values(9,'x')"));
        const int logTypes = rowCount("tbl_log_type");
        QVERIFY(initDatabase(path));
        QCOMPARE(rowCount("tbl_log_type"), logTypes);
        QCOMPARE(rowCount("tbl_bms"), 3);
    }

    // An older water manager table that already has every column of today's layout is
    // upgraded all the same: its minimum capacity is not taken over.
    void fullWaterTableUpgraded()
    {
        Sandbox box;
        const QString path = buildOldProjectWithCurrentTable(box, "tbl_water_manager");
        QVERIFY(!path.isEmpty());
        // A minimum capacity of 75 would survive if the upgrade skipped tables whose columns are
        // already complete. The pump channel 3 must be kept, since here the source does have that
        // column.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_water_manager(water_manager_id,water_manager_remark,"
                                     "water_tank_max_capacity,water_tank_min_capacity,water_pump_channel,room_id) "
                                     "values(?,?,?,?,?,?)",
                                     {4, "Tank C", 800.0, 75.0, 3, 7}));
        gl_sqlite3db.close();

        QVERIFY(initDatabase(path));
        QCOMPARE(version(), QString("3.07"));
        QSqlQuery w = gl_sqlite3db.execQuery("select * from tbl_water_manager");
        QVERIFY(w.next());
        QCOMPARE(w.value("water_manager_remark").toString(), QString("Tank C"));
        QCOMPARE(w.value("water_tank_max_capacity").toDouble(), 800.0);
        QCOMPARE(w.value("water_tank_min_capacity").toDouble(), 0.0);
        QCOMPARE(w.value("water_pump_channel").toInt(), 3);
        QVERIFY(!w.next());
        w.finish();
    }

    void versionMarks_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("3.07") << "3.07" << false;
        // Marks are compared as decimal numbers: 3.1 is more than 3.07, though comparing part by
        // part would put 1 before 7.
        QTest::newRow("3.1") << "3.1" << false;
        // As text "10" would sort before "3.07"; as a number it is newer, so the file is left
        // alone.
        QTest::newRow("10") << "10" << false;
        QTest::newRow("3.06") << "3.06" << true;
        QTest::newRow("2.5") << "2.5" << true;
        // A mark without a usable number counts as older, so the file is upgraded rather than
        // taken as current.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("no number") << "abc" << true;
    }
    void versionMarks()
    {
        QFETCH(QString, mark);
        QFETCH(bool, upgraded);
        Sandbox box;
        QMap<QString, int> seeded;
        const QString path = buildOldProject(box, mark, seeded);
        QVERIFY(initDatabase(path));
        // The file always has the old tbl_bms here, whatever its mark says. With "3.07" it
        // therefore stays without min_value, which shows that the mark decides and not the
        // columns.
        QCOMPARE(columnNames("tbl_bms").contains("min_value"), upgraded);
        QCOMPARE(version(), upgraded ? QString("3.07") : mark);
        // The row added by buildOldProject() survives only when no upgrade refills the lookup
        // table.
        QCOMPARE(rowCount("tbl_log_type"), seeded.value("tbl_log_type") + (upgraded ? 0 : 1));
        QCOMPARE(rowCount("tbl_bms"), 3);
        QCOMPARE(rowCount("tbl_water_manager"), 2);
    }

    void interruptedCopyBackKeepsScratchRows()
    {
        Sandbox box;
        // An earlier run stopped while copying back: tbl_bms is already in the new layout and
        // holds one row; the scratch table holds all three mapped rows.
        const QString path = buildOldProjectWithCurrentTable(box, "tbl_bms");
        QVERIFY(!path.isEmpty());
        QVERIFY(createTable("tbl_bms_temp"));
        // Only the table name is filled in by arg(), so the same statement and row lists serve
        // both the scratch table and tbl_bms.
        const QString insert = "insert into %1(bms_id,bms_type,bms_remark,icon_name,subnet_id,device_id,channel,unit,"
                               "measure_low,measure_high,min_value,max_value,open,close,room_id) "
                               "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        // These rows are already mapped. If "second" went through the mapping again, its range 0
        // to 10 would overwrite the limits 2.5 and 20.
        const QVariantList rows[] = {{3, 2, "first", "a", 1, 20, 3, "C", 0.0, 0.0, 5.0, 50.0, "Open", "Close", 7},
                                     {1, 1, "second", "b", 1, 21, 1, "bar", 0.0, 10.0, 2.5, 20.0, "", "", 8},
                                     {2, 3, "third", "c", 2, 22, 4, "", 0.0, 0.0, 1.0, 9.0, "On", "Off", 7}};
        for (const QVariantList& row : rows)
            QVERIFY(gl_sqlite3db.execDML(insert.arg("tbl_bms_temp"), row));
        // The first row is now in both tables. The result must be three rows, so adding the
        // scratch rows to the existing one would fail with a duplicate.
        QVERIFY(gl_sqlite3db.execDML(insert.arg("tbl_bms"), rows[0]));
        gl_sqlite3db.close();

        QVERIFY(initDatabase(path));
        QCOMPARE(version(), QString("3.07"));
        QVERIFY(!gl_sqlite3db.tableExists("tbl_bms_temp"));
        QSqlQuery q = gl_sqlite3db.execQuery("select * from tbl_bms order by id");
        for (const QVariantList& row : rows) {
            QVERIFY(q.next());
            QCOMPARE(q.value("bms_remark").toString(), row.at(2).toString());
            // Taken as they are, not mapped a second time.
            QCOMPARE(q.value("measure_high").toDouble(), row.at(9).toDouble());
            QCOMPARE(q.value("min_value").toDouble(), row.at(10).toDouble());
            QCOMPARE(q.value("max_value").toDouble(), row.at(11).toDouble());
        }
        QVERIFY(!q.next());
        q.finish();
        // The other table was still in its old layout, so the same run has to finish its upgrade
        // as well.
        QCOMPARE(rowCount("tbl_water_manager"), 2);
    }

    // The two obstacles stop the upgrade at different depths, so the rollback has to undo a
    // half-done rebuild as well as one that is complete except for its mark.
    void failedUpgradeLeavesFileUntouched_data()
    {
        QTest::addColumn<QString>("obstacle");
        // Fails between the two rebuilds: the scratch name is taken by a view.
        QTest::newRow("halfway") << "create view tbl_water_manager_temp as select 1 as x";
        // Fails at the very last statement.
        QTest::newRow("version mark")
            << "create trigger keep_version before update on tbl_version begin select raise(abort,'no'); end";
    }
    void failedUpgradeLeavesFileUntouched()
    {
        QFETCH(QString, obstacle);
        Sandbox box;
        QMap<QString, int> seeded;
        const QString path = buildOldProject(box, "3.06", seeded);
        gl_sqlite3db.setDbName(path);
        // The obstacle goes in before the bytes are read, so it belongs to the state that has to
        // be restored.
        QVERIFY(gl_sqlite3db.execDML(obstacle));
        gl_sqlite3db.close();
        const QByteArray before = readAll(path);

        // The failure is reported, not passed off as an opened database.
        QVERIFY(!initDatabase(path));
        gl_sqlite3db.close();
        // Comparing bytes is stricter than comparing rows: it would also reveal changes that were
        // committed and then reversed by further statements.
        QCOMPARE(readAll(path), before);
        // SQLite keeps its rollback journal beside the database under this name. One left after
        // closing would point to an unfinished transaction.
        QVERIFY(!QFileInfo::exists(path + "-journal"));

        // The next opening tries again and still loses nothing.
        QVERIFY(!initDatabase(path));
        // The file is not opened again here, so these reads also rely on the connection staying on
        // it after initDatabase() has failed.
        QCOMPARE(version(), QString("3.06"));
        QCOMPARE(rowCount("tbl_bms"), 3);
        QCOMPARE(rowCount("tbl_water_manager"), 2);
        QVERIFY(!columnNames("tbl_bms").contains("min_value"));
    }
};

QTEST_GUILESS_MAIN(TestProjectUpgrade)
#include "tst_project_upgrade.moc"
