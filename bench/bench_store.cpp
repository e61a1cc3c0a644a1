// Store benchmark: new project database, event log writes, id allocation.
#include "store/CppSQLite3DB.h"
#include "store/EventLog.h"
#include "store/IdAllocators.h"
#include "store/ProjectSchema.h"
#include "store/SeedTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <ctime>

namespace {

// Points to the QTemporaryDir local to main(), which sets it before any section runs;
// freshDatabase() uses it unchecked.
QTemporaryDir* tempDir = nullptr;
int fileNo = 0;

void freshDatabase()
{
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(tempDir->filePath(QString("bench%1.db3").arg(fileNo++)));
}

// Each table is created just before its own seed routine runs; a table without a routine stays as
// created.
void createAndSeed()
{
    for (const QString& table : projectTableNames()) {
        createTable(table);
        if (SeedRoutine seed = seedRoutineOf(table))
            seed();
    }
}

// CPU time of this thread in microseconds: less disturbed by other load than wall time.
double cpuMicroseconds()
{
    // Seconds and nanoseconds both become microseconds: 2 s and 500,000 ns give 2,000,500.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

// Sorts a copy; the seven runs of newDatabaseMs() give index 3. The vector must not be empty.
double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Each of the seven runs gets a new file, prepared before the clock starts. Begin and commit lie
// inside the timed span, so the single transaction's figure includes its commit.
double newDatabaseMs(bool oneTransaction)
{
    QVector<double> times;
    for (int run = 0; run < 7; ++run) {
        freshDatabase();
        QElapsedTimer timer;
        timer.start();
        if (oneTransaction)
            gl_sqlite3db.execDML("begin");
        createAndSeed();
        if (oneTransaction)
            gl_sqlite3db.execDML("commit");
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// Times commitLog() alone: the tables and the region, floor and rooms that the events refer to are
// in place before the clock starts. The row count is read after it stops and printed beside the
// number of events, so that lost events would show.
void benchCommitLog(int events, bool oneTransaction)
{
    freshDatabase();
    for (const char* t : {"tbl_log", "tbl_region", "tbl_floor", "tbl_room"})
        createTable(t);
    gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('Home',1)");
    gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',1,1)");
    for (int room = 1; room <= 10; ++room)
        gl_sqlite3db.execDML("insert into tbl_room(room_name,room_id,floor_id,region_id) values(?,?,1,1)",
                             {QString("Room %1").arg(room), room});
    QElapsedTimer timer;
    timer.start();
    if (oneTransaction)
        gl_sqlite3db.execDML("begin");
    for (int i = 0; i < events; ++i) {
        // 100 devices in 10 rooms, each switching on and off: every event is written.
        const int device = i % 100;
        // The status flips with each pass over the 100 devices: events 0 to 99 switch on, 100 to
        // 199 switch off. Device 37 always reports from room 8.
        commitLog(QString("light_%1").arg(device), (i / 100) % 2 ? "status is off" : "status is on",
                  device % 10 + 1, 0);
    }
    if (oneTransaction)
        gl_sqlite3db.execDML("commit");
    const double s = timer.nsecsElapsed() / 1e9;
    const int rows = getValueFromDb("select count(*) as n from tbl_log", "n");
    std::printf("commitLog %s: %d events, %d rows, %.2f s, %.0f events/s\n",
                oneTransaction ? "(one transaction)" : "(each event commits)", events, rows, s, events / s);
}

void benchAllocators()
{
    // The insert text has two uses: it fills the table, and the table and column names for the
    // reference scan are cut out of it further down. So the id column must come first in the
    // parentheses, with no space between table name and parenthesis.
    struct Family {
        const char* name;
        const char* insert;
        int (*allocate)();
    };
    const Family families[] = {
        {"getRegionId", "insert into tbl_region(region_id) values(?)", getRegionId},
        {"getFloorId", "insert into tbl_floor(floor_id) values(?)", getFloorId},
        {"getRoomId", "insert into tbl_room(room_id) values(?)", getRoomId},
        {"getLightId", "insert into tbl_light(light_id,rgb) values(?,0)", getLightId},
        {"getHealthSensorId", "insert into tbl_health_sensor(health_sensor_id) values(?)", getHealthSensorId},
        {"getBMSId", "insert into tbl_bms(bms_id) values(?)", getBMSId},
        {"getPanelId", "insert into tbl_panel(panel_id) values(?)", getPanelId},
        {"getSensorId", "insert into tbl_sensor(sensor_id) values(?)", getSensorId},
        {"getWaterManagerId", "insert into tbl_water_manager(water_manager_id) values(?)", getWaterManagerId},
        {"getMessageId", "insert into tbl_message(message_id) values(?)", getMessageId},
        {"getMoodId", "insert into tbl_mood(mood_id) values(?)", getMoodId},
    };
    freshDatabase();
    for (const QString& table : projectTableNames())
        createTable(table);
    const int rows = 10000;
    gl_sqlite3db.execDML("begin");
    // 7919 shares no factor with 10,000, so the products run through every remainder once and no
    // id repeats: i = 0, 1, 2 give 1, 7920, 5839. The largest product, about 79 million, fits an
    // int.
    for (const Family& f : families) {
        // 1..10000 in shuffled order: the answer is 10001 (worst case).
        for (int i = 0; i < rows; ++i)
            gl_sqlite3db.execDML(f.insert, {(i * 7919) % rows + 1});
    }
    // i = 0 and 1 give the numbers 0 and 2, and i = 2 to 9,999 give 4 to 10,001, which leaves 1
    // and 3 free.
    for (int i = 0; i < rows; ++i) {
        // Room 1: 10,000 rows with numbers above 3, plus 0 and 2: ACNO 1, FHNO 3.
        gl_sqlite3db.execDML("insert into tbl_air_conditioner(air_conditioner_no,room_id) values(?,1)",
                             {i < 2 ? i * 2 : i + 2});
    }
    gl_sqlite3db.execDML("commit");

    const int calls = 200;
    // Prints the mean per call in microseconds. No row is inserted between calls, so they all face
    // the same table, and the last id is printed to be compared with the expected answer.
    auto measure = [&](const char* name, const std::function<int()>& allocate, const QString& scanSql) {
        int id = 0;
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = cpuMicroseconds();
        for (int i = 0; i < calls; ++i)
            id = allocate();
        const double wall = timer.nsecsElapsed() / 1e3 / calls;
        const double cpu = (cpuMicroseconds() - cpu0) / calls;
        // Reference: one plain scan reading the same column of the same rows.
        const double scan0 = cpuMicroseconds();
        // The scan is repeated as often as the allocation, so the two CPU means compare directly.
        for (int i = 0; i < calls; ++i)
            getValueFromDb(scanSql, "n");
        const double scan = (cpuMicroseconds() - scan0) / calls;
        std::printf("%-18s %5d rows: %7.1f us per allocation (cpu %6.1f us; a max() scan: cpu %6.1f us) -> %d\n",
                    name, rows, wall, cpu, scan, id);
    };
    for (const Family& f : families) {
        // From "insert into tbl_light(light_id,rgb) values(?,0)" the third word up to the
        // parenthesis gives tbl_light, and the first name inside the parentheses gives light_id.
        const QString table = QString(f.insert).section(' ', 2, 2).section('(', 0, 0);
        const QString column = QString(f.insert).section('(', 1, 1).section(')', 0, 0).section(',', 0, 0);
        measure(f.name, f.allocate, "select max(" + column + ") as n from " + table);
    }
    // These two take a room number, so lambdas fix it to room 1, where the rows were inserted. The
    // scans divide those rows at 1: the first matches only number 0, the second the other 9,999.
    measure("getACNO", [] { return getACNO(1); },
            "select max(air_conditioner_no) as n from tbl_air_conditioner where room_id=1 and air_conditioner_no<=1");
    measure("getFHNO", [] { return getFHNO(1); },
            "select max(air_conditioner_no) as n from tbl_air_conditioner where room_id=1 and air_conditioner_no>1");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Line buffering shows each result as soon as it is printed, even when the output goes to a
    // file or pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStandardPaths::setTestModeEnabled(true);
    // Arguments: the sections to run ("create", "log", "alloc"; all when none) and
    // optionally "--dir=<folder>" for the scratch databases.
    QStringList sections;
    QString folder;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith("--dir="))
            folder = arg.mid(6);
        else
            sections.append(arg);
    }
    if (sections.isEmpty())
        sections = QStringList{"create", "log", "alloc"};
    // Qt replaces the XXXXXX with a unique suffix, so runs given the same folder do not share
    // files.
    QTemporaryDir dir(folder.isEmpty() ? QString() : folder + "/bench_store-XXXXXX");
    tempDir = &dir;
    std::printf("database folder: %s\n", qPrintable(dir.path()));

    if (sections.contains("create")) {
        std::printf("new project database, create + seed: %.1f ms (statements commit one by one)\n",
                    newDatabaseMs(false));
        std::printf("new project database, create + seed: %.1f ms (one transaction)\n", newDatabaseMs(true));
    }
    if (sections.contains("log")) {
        benchCommitLog(20000, false);
        benchCommitLog(20000, true);
    }
    if (sections.contains("alloc"))
        benchAllocators();
    // The global connection outlives main()'s locals, so it is closed before dir's destructor
    // removes the folder with the database files.
    gl_sqlite3db.close();
    return 0;
}
