// Opening a project with 100,000 log rows, and packing/unpacking a 50 MB project against
// the zip and unzip tools. Run by hand; prints figures.

#include "store/DatabaseOpening.h"
#include "store/ProjectArchive.h"
#include "store/ProjectList.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVariantList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes its own copy of the samples, so the caller's vector keeps its order. At least one sample
// is required, because the middle element is read without a check for empty. Five rounds give
// index 2; an even count gives the upper of the two middle values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall time of one external command in milliseconds. The timer starts before the process does, so
// launching the tool is counted too.
double runTool(const QString& program, const QStringList& args, const QString& dir)
{
    QElapsedTimer timer;
    QProcess p;
    p.setWorkingDirectory(dir);
    timer.start();
    p.start(program, args);
    // -1 switches off the default 30-second limit, so a slow tool is measured to its end.
    p.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

// Spreads the rows evenly backwards from now, newest first. With 100,000 rows over 33 days the
// step is 28.512 seconds, so row 50,000 is dated 16.5 days ago.
void fillLog(int rows, int spreadDays)
{
    const QDateTime now = QDateTime::currentDateTime();
    // One transaction around all inserts; otherwise SQLite would commit each row separately.
    gl_sqlite3db.execDML("begin transaction");
    for (int i = 0; i < rows; ++i) {
        // The cast comes first so the whole product is 64-bit: 99,999 * 33 * 86,400 is about
        // 2.85e11, too large for an int.
        const QDateTime at = now.addSecs(-static_cast<qint64>(i) * spreadDays * 86400 / rows);
        gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) values(?,?,?,?,?)",
                             {i % 2, "Region-Floor-Room", QString("light_%1").arg(i % 50),
                              QString("status is %1").arg(i % 100), at.toString("yyyy-MM-dd hh:mm:ss")});
    }
    gl_sqlite3db.execDML("commit transaction");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    // Both locations are redirected into the temporary folder before the configuration and project
    // are set up.
    setApplicationFolder(root.path() + "/app");
    setSettingsHome(root.path() + "/home");
    QDir().mkpath(root.path() + "/app");
    initConfig();
    preInitProject();
    const QString db = projectDatabasePath("Home");

    // 100,000 rows over 33 days: with 30 days' retention the first opening deletes about 9%.
    fillLog(100000, 33);
    // Closed before copying, so the pristine file is taken from a database this program no longer
    // holds open.
    gl_sqlite3db.close();
    const QString pristine = root.path() + "/pristine.db3";
    QFile::copy(db, pristine);

    std::vector<double> first, again;
    for (int round = 0; round < 5; ++round) {
        // QFile::copy does not overwrite, so the used database must go before the pristine one can
        // take its place.
        QFile::remove(db);
        QFile::copy(pristine, db);
        QElapsedTimer timer;
        timer.start();
        initDatabase(db);
        first.push_back(timer.nsecsElapsed() / 1e6);
        gl_sqlite3db.close();
        timer.restart();
        // Reopens the file the first opening has already trimmed, so this sample has no old rows
        // to delete.
        initDatabase(db);
        again.push_back(timer.nsecsElapsed() / 1e6);
        gl_sqlite3db.close();
    }
    int left = 0;
    {
        initDatabase(db);
        QSqlQuery q = gl_sqlite3db.execQuery("select count(*) from tbl_log");
        left = q.next() ? q.value(0).toInt() : -1;
        gl_sqlite3db.close();
    }
    std::printf("open with 100000 log rows, retention deleting %d rows: median %.1f ms (target <= 50 ms)\n",
                100000 - left, median(first));
    std::printf("open again with %d log rows, nothing to delete:    median %.1f ms\n", left, median(again));

    // A 50 MB project: the database plus pictures of incompressible data.
    const QString folder = projectFolderPath("Home");
    qint64 total = QFileInfo(db).size();
    // The database counts towards the total, and whole 1 MiB files are added until 50 MiB is
    // reached, overshooting by less than one file.
    for (int i = 0; total < 50 * 1024 * 1024; ++i) {
        QByteArray data(1024 * 1024, '\0');
        for (int k = 0; k < data.size(); k += 4) {
            const quint32 r = QRandomGenerator::global()->generate();
            memcpy(data.data() + k, &r, 4);
        }
        QFile f(folder + QString("/photo_Room_%1.png").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        total += data.size();
    }
    const QString ours = root.path() + "/ours.zip";
    const QString theirs = root.path() + "/theirs.zip";
    std::vector<double> pack, zip, unpack, unzip;
    for (int round = 0; round < 3; ++round) {
        // zip updates an archive that already exists, so both are removed to make every round pack
        // from nothing.
        QFile::remove(ours);
        QFile::remove(theirs);
        QElapsedTimer timer;
        timer.start();
        compressFolder({"Home"}, ours);
        pack.push_back(timer.nsecsElapsed() / 1e6);
        // Run from the database folder so that entry names begin with Home/.
        zip.push_back(runTool("zip", {"-q", "-r", theirs, "Home"}, root.path() + "/app/database"));

        QStringList projects;
        QString error;
        timer.restart();
        if (!decompressProjects(ours, projects, error))
            std::printf("unpack failed: %s\n", qPrintable(error));
        unpack.push_back(timer.nsecsElapsed() / 1e6);
        // A new folder each round; over existing files unzip would ask whether to replace them,
        // and the wait has no time limit.
        const QString out = root.path() + QString("/unzipped%1").arg(round);
        unzip.push_back(runTool("unzip", {"-q", theirs, "-d", out}, root.path()));
    }
    std::printf("project of %.1f MB: pack %.0f ms, zip -r %.0f ms (ratio %.2f, target <= 1.5); archive %.1f MB vs %.1f MB\n",
                total / 1048576.0, median(pack), median(zip), median(pack) / median(zip),
                QFileInfo(ours).size() / 1048576.0, QFileInfo(theirs).size() / 1048576.0);
    std::printf("unpack (checked, into the database folder) %.0f ms, unzip %.0f ms (ratio %.2f)\n", median(unpack),
                median(unzip), median(unpack) / median(unzip));
    return 0;
}
