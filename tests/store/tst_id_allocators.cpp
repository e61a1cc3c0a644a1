/*
 * Checks the functions that pick the number for a new object: the lowest one not in use, counted
 * from 1 for project-wide ids and from 0 or 2 for the numbers kept per room. Each data row starts
 * on a new database file, plants its stored numbers, calls the function and compares. The
 * project-wide functions share one set of cases, and two of them run it again with the SQL
 * function first_free_id removed, so both ways of searching must agree.
 */
#include "store/CppSQLite3DB.h"
#include "store/IdAllocators.h"
#include "store/ProjectSchema.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <QtTest>

namespace {

// The test plants its numbers in table and column, so these must be the ones that allocate reads.
// The name only labels the data rows.
struct Allocator {
    const char* name;
    const char* table;
    const char* column;
    int (*allocate)();
};

// Data rows refer to these entries by index, and the plain SQL rows use 0 and 3 directly. A new
// entry placed before light would change which function those rows test.
const Allocator projectWide[] = {
    {"region", "tbl_region", "region_id", getRegionId},
    {"floor", "tbl_floor", "floor_id", getFloorId},
    {"room", "tbl_room", "room_id", getRoomId},
    {"light", "tbl_light", "light_id", getLightId},
    {"health sensor", "tbl_health_sensor", "health_sensor_id", getHealthSensorId},
    {"bms", "tbl_bms", "bms_id", getBMSId},
    {"panel", "tbl_panel", "panel_id", getPanelId},
    {"sensor", "tbl_sensor", "sensor_id", getSensorId},
    {"water manager", "tbl_water_manager", "water_manager_id", getWaterManagerId},
    {"message", "tbl_message", "message_id", getMessageId},
    {"mood", "tbl_mood", "mood_id", getMoodId},
};

} // namespace

class TestIdAllocators : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void projectWideGaps_data();
    void projectWideGaps();
    void perRoomNumbers_data();
    void perRoomNumbers();
    void lightCountsOnlyMainRows();
    void missingTableGivesFirstNumber();

private:
    QTemporaryDir m_dir;
    int m_fileNo = 0;
};

void TestIdAllocators::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestIdAllocators::init()
{
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(m_dir.filePath(QString("ids%1.db3").arg(m_fileNo++)));
    // Scratch files: no need to wait for the disk.
    QVERIFY(gl_sqlite3db.execDML("pragma synchronous=off"));
    for (const Allocator& a : projectWide)
        QVERIFY(createTable(a.table));
    // Created apart because the per-room functions are not in projectWide.
    QVERIFY(createTable("tbl_air_conditioner"));
}

void TestIdAllocators::projectWideGaps_data()
{
    QTest::addColumn<bool>("plainSql");
    QTest::addColumn<int>("allocator");
    QTest::addColumn<QVariantList>("stored");
    QTest::addColumn<int>("expected");
    // {1, 3} gives 2, where the highest number plus one would give 4; {1, 1, 2, 2} gives 3, where
    // the row count plus one would give 5. Zero, negatives, empty text and null take up no number.
    const struct {
        const char* name;
        QVariantList stored;
        int expected;
    } cases[] = {
        {"empty", {}, 1},
        {"1..3 full", {1, 2, 3}, 4},
        {"hole at 1", {2, 3}, 1},
        {"hole at 2", {1, 3}, 2},
        {"any order", {3, 1, 2}, 4},
        {"duplicates", {1, 1, 2, 2}, 3},
        {"only high", {7, 100}, 1},
        {"empty and null count as 0", {QString(""), QVariant(), 1}, 2},
        {"text numbers", {QString("1"), QString("2")}, 3},
        {"zero and negatives", {0, -1, 1}, 2},
    };
    for (int a = 0; a < int(sizeof(projectWide) / sizeof(projectWide[0])); ++a) {
        for (const auto& c : cases)
            QTest::addRow("%s: %s", projectWide[a].name, c.name) << false << a << c.stored << c.expected;
    }
    // The same answers without the store's SQL function (a driver on another SQLite library).
    for (const auto& c : cases)
        QTest::addRow("plain sql, %s: %s", projectWide[0].name, c.name) << true << 0 << c.stored << c.expected;
    // The light query looks at rgb as well, so its plain form is tested on its own.
    for (const auto& c : cases)
        QTest::addRow("plain sql, %s: %s", projectWide[3].name, c.name) << true << 3 << c.stored << c.expected;
}

void TestIdAllocators::projectWideGaps()
{
    QFETCH(bool, plainSql);
    QFETCH(int, allocator);
    QFETCH(QVariantList, stored);
    QFETCH(int, expected);
    const Allocator& a = projectWide[allocator];
    if (plainSql) {
        // The false keeps the lookup from opening the connection; init() has already used it.
        QSqlDatabase db = QSqlDatabase::database(gl_sqlite3db.connectionName(), false);
        // The driver's handle is a QVariant holding a sqlite3 pointer. constData() points at that
        // stored pointer, hence the cast to a pointer to a pointer and the dereference.
        sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
        // Registering a function with null callbacks removes it from this connection. Name and
        // argument count must match the registered function, or it would stay in place and the
        // plain way would not be tested.
        QCOMPARE(sqlite3_create_function_v2(handle, "first_free_id", 3, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                            nullptr, nullptr),
                 SQLITE_OK);
        // Each of the two allocate() calls below prints one failure message. An expected message
        // that does not appear fails the test, so this also proves that the function was gone.
        for (int i = 0; i < 2; ++i)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    }
    // Light rows are given rgb 0 so that they count as taking their id.
    const bool light = QLatin1String(a.table) == QLatin1String("tbl_light");
    const QString insert = QString("insert into %1(%2%3) values(?%4)")
                               .arg(a.table, a.column, light ? ",rgb" : "", light ? ",0" : "");
    for (const QVariant& v : stored)
        QVERIFY(gl_sqlite3db.execDML(insert, {v}));
    QCOMPARE(a.allocate(), expected);
    QCOMPARE(a.allocate(), expected);   // nothing is reserved
}

// Air conditioners and floor heating share one table and one column: 0 and 1 are used for the
// former, 2 and 3 for the latter, separately in each room.
void TestIdAllocators::perRoomNumbers_data()
{
    QTest::addColumn<bool>("floorHeat");
    QTest::addColumn<QVariantList>("numbers");   // air_conditioner_no of room 5
    QTest::addColumn<QVariantList>("otherRoom"); // air_conditioner_no of room 6
    QTest::addColumn<int>("expected");
    QTest::newRow("ac empty") << false << QVariantList{} << QVariantList{} << 0;
    QTest::newRow("ac 0") << false << QVariantList{0} << QVariantList{} << 1;
    QTest::newRow("ac 1 only") << false << QVariantList{1} << QVariantList{} << 0;
    // With both numbers taken the result is one past the pair, here 2, which is also the first
    // floor heating number.
    QTest::newRow("ac full") << false << QVariantList{1, 0} << QVariantList{} << 2;
    QTest::newRow("ac ignores floor heat") << false << QVariantList{2, 3} << QVariantList{} << 0;
    QTest::newRow("ac ignores other room") << false << QVariantList{} << QVariantList{0, 1} << 0;
    QTest::newRow("fh empty") << true << QVariantList{} << QVariantList{} << 2;
    QTest::newRow("fh 3 only") << true << QVariantList{3} << QVariantList{} << 2;
    QTest::newRow("fh 2") << true << QVariantList{2} << QVariantList{} << 3;
    QTest::newRow("fh full") << true << QVariantList{3, 2} << QVariantList{} << 4;
    QTest::newRow("fh ignores ac") << true << QVariantList{0, 1} << QVariantList{} << 2;
    QTest::newRow("fh ignores other room") << true << QVariantList{} << QVariantList{2, 3} << 2;
}

void TestIdAllocators::perRoomNumbers()
{
    QFETCH(bool, floorHeat);
    QFETCH(QVariantList, numbers);
    QFETCH(QVariantList, otherRoom);
    QFETCH(int, expected);
    const QString insert = "insert into tbl_air_conditioner(air_conditioner_no,room_id) values(?,?)";
    for (const QVariant& n : numbers)
        QVERIFY(gl_sqlite3db.execDML(insert, {n, 5}));
    for (const QVariant& n : otherRoom)
        QVERIFY(gl_sqlite3db.execDML(insert, {n, 6}));
    QCOMPARE(floorHeat ? getFHNO(5) : getACNO(5), expected);
}

void TestIdAllocators::lightCountsOnlyMainRows()
{
    const QString insert = "insert into tbl_light(light_id,rgb) values(?,?)";
    // One light may have several rows; the four rows of id 1 take up that one id only.
    for (int rgb = 1; rgb <= 4; ++rgb)
        QVERIFY(gl_sqlite3db.execDML(insert, {1, rgb}));
    // A row with rgb 2 alone does not take id 2, so the next call still returns 2.
    QVERIFY(gl_sqlite3db.execDML(insert, {2, 2}));
    QCOMPARE(getLightId(), 2);
    QVERIFY(gl_sqlite3db.execDML(insert, {2, 0}));
    QCOMPARE(getLightId(), 3);
}

void TestIdAllocators::missingTableGivesFirstNumber()
{
    QVERIFY(gl_sqlite3db.execDML("drop table tbl_mood"));
    QVERIFY(gl_sqlite3db.execDML("drop table tbl_air_conditioner"));
    // The message must be announced before the call that prints it. The failed query yields the
    // first number of the range, so the result alone does not tell a missing table from an empty
    // one.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    QCOMPARE(getMoodId(), 1);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Error: Fail to exec sql\\."));
    QCOMPARE(getFHNO(1), 2);
}

QTEST_GUILESS_MAIN(TestIdAllocators)
#include "tst_id_allocators.moc"
