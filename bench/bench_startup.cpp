// Start-up of RUR on a project with a large event log against the demonstration house, in one
// run: from process start to the first frame of the window, each in a child running rur's own
// start (bench_rur_start; medians of five, alternating), and the start's integrity check alone.
//     bench_startup [rows] [--cache=<folder>]      (run offscreen or on a display)
// The large project is the demonstration house with `rows` log rows (default 6,200,000, about
// 1 GB) spread over ten years, with the retention at 3650 days so that the start deletes none.
// It is built once and kept in the cache folder (default: bench_startup_cache beside this
// program); later runs reuse it. The figures are with the file in the page cache.

#include "bench/BenchLoad.h"
#include "bench/ChildStartUp.h"
#include "shell/Startup.h"
#include "sim/demo/DemoProject.h"
#include "store/DatabaseOpening.h"
#include "store/ProjectList.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"


#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sqlite3.h>

namespace {

void useFolders(const QString& dir)
{
    QDir(dir).mkpath("settings");
    QDir(dir).mkpath("app");
    setSettingsHome(dir + "/settings");
    setApplicationFolder(dir + "/app");
}

// Milliseconds from starting rur's own start (bench_rur_start) on the project in dir to its
// first painted frame; -1 when the run failed.
double timeStart(const QString& dir)
{
    return timeChild(QCoreApplication::applicationDirPath() + "/bench_rur_start", {dir}).ms;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

bool writeDemo(const QString& dir)
{
    useFolders(dir);
    initConfig();
    QString error;
    if (!DemoProject::write(&error)) {
        std::printf("demonstration house not written: %s\n", qPrintable(error));
        return false;
    }
    gl_sqlite3db.close();
    return true;
}

// The demonstration house with `rows` more log rows over the ten years before now, written with
// one prepared statement in one transaction.
bool writeLarge(const QString& dir, int rows)
{
    if (!writeDemo(dir) || !setConfig("address", "retain_days", "3650"))
        return false;
    const QString path = projectDatabasePath(DemoProject::kName);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "pragma journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "pragma synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) values(?,?,?,?,?)",
                       -1, &insert, nullptr);
    const QDateTime newest = QDateTime::currentDateTime().addSecs(-3600);
    const qint64 span = 3600LL * 24 * 3640;
    for (int i = rows - 1; i >= 0; --i) {
        const int device = i % 100;
        const QByteArray address = QString("House-Ground-Room %1").arg(device % 10 + 1).toUtf8();
        const QByteArray name = QString("light_%1").arg(device).toUtf8();
        const QByteArray time =
            newest.addSecs(-qint64(i) * (span / rows)).toString("yyyy-MM-dd HH:mm:ss").toUtf8();
        sqlite3_bind_int(insert, 1, device % 7 == 0 ? 1 : 0);
        sqlite3_bind_text(insert, 2, address.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, (i / 100) % 2 ? "status is off" : "status is on", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, time.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            std::printf("writing the log failed: %s\n", sqlite3_errmsg(db));
            sqlite3_finalize(insert);
            sqlite3_close(db);
            return false;
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "pragma wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

// PRAGMA quick_check of the whole file on a connection of its own.
bool wholeFileCheck(const QString& path)
{
    sqlite3* db = nullptr;
    bool intact = false;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "pragma quick_check", -1, &check, nullptr) == SQLITE_OK
        && sqlite3_step(check) == SQLITE_ROW)
        intact = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    sqlite3_close(db);
    return intact;
}

// The start's check of the project in dir (checkDatabaseFile), and the whole file's.
void timeChecks(const QString& label, const QString& dir)
{
    useFolders(dir);
    initConfig();
    const QString path = projectDatabasePath(DemoProject::kName);
    QElapsedTimer timer;
    timer.start();
    const DatabaseFileState state = checkDatabaseFile(path);
    const double start = timer.nsecsElapsed() / 1e6;
    gl_sqlite3db.close();
    timer.restart();
    const bool intact = wholeFileCheck(path);
    const double whole = timer.nsecsElapsed() / 1e6;
    std::printf("%s: %.0f MB, the start's check %.1f ms (%s), PRAGMA quick_check of the whole file %.1f ms (%s)  [%s]\n",
                qPrintable(label), QFileInfo(path).size() / 1e6, start,
                state == DatabaseFileState::Good ? "good" : "not good", whole, intact ? "ok" : "not ok",
                qPrintable(machineLoad()));
}

} // namespace

int main(int argc, char** argv)
{
    setHighDpiAttributes();
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication::setOrganizationName("OVU");
    QCoreApplication::setApplicationName("RUR");
    const QStringList args = QCoreApplication::arguments();

    int rows = 6200000;
    QString cache = QCoreApplication::applicationDirPath() + "/bench_startup_cache";
    for (const QString& arg : args.mid(1)) {
        if (arg.startsWith("--cache="))
            cache = arg.mid(8);
        else
            rows = qMax(1, arg.toInt());
    }

    QTemporaryDir demo;
    if (!writeDemo(demo.path()))
        return 1;
    const QString large = cache + QString("/rows-%1").arg(rows);
    const QString done = large + "/complete";
    if (!QFileInfo::exists(done)) {
        QDir(large).removeRecursively();
        std::printf("building the project with %d log rows once in %s ...\n", rows, qPrintable(large));
        QElapsedTimer built;
        built.start();
        if (!writeLarge(large, rows)) {
            std::printf("the large project could not be built\n");
            return 1;
        }
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
        std::printf("built in %.1f s\n", built.nsecsElapsed() / 1e9);
    }

    timeChecks("demonstration house", demo.path());
    timeChecks(QString("%1 log rows").arg(rows), large);

    // Warm the page cache once, then alternate; medians of five.
    timeStart(demo.path());
    timeStart(large);
    QVector<double> small, big;
    for (int i = 0; i < 5; ++i) {
        small.append(timeStart(demo.path()));
        big.append(timeStart(large));
    }
    if (*std::min_element(small.begin(), small.end()) < 0 || *std::min_element(big.begin(), big.end()) < 0) {
        std::printf("a start-up run failed\n");
        return 1;
    }
    const double ratio = median(big) / median(small);
    std::printf("start-up to the first frame: demonstration house %.1f ms, with %d log rows %.1f ms, ratio %.2f "
                "(goal: at most 1.50) -> %s  [%s]\n",
                median(small), rows, median(big), ratio, ratio <= 1.5 ? "met" : "missed",
                qPrintable(machineLoad()));
    return 0;
}
