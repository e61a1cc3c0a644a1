// Start-up to the first shown main window, against an empty Qt widgets program, and the time of
// a switch between two pages that exist. Run by hand: bench_shell [runs]
// Under Xvfb as well when xvfb-run is installed.

#include "link/BroadcastSocket.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "store/ProjectList.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include "resources/RurResources.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each of the three callers runs this between creating its QApplication and calling
// prepareApplication(). They pass the same root, so the children and the page switch work on the
// project that makeProject() wrote.
void useFolders(const QString& root)
{
    setSettingsHome(root + "/settings");
    setApplicationFolder(root + "/app");
    // The link of the started window stays on loopback and on a free port.
    gl_socket.setUdpBindPort(0);
    gl_socket.setBroadcastOverride(QHostAddress::LocalHost);
}

// A project of 100 rooms (5 regions x 4 floors x 5 rooms) and 1,000 lights.
void makeProject(const QString& root)
{
    QDir(root).mkpath("settings");
    QDir(root).mkpath("app");
    // QApplication takes argc by reference and keeps argv, so these locals are declared before it
    // and outlive it.
    int argc = 1;
    char name[] = "bench_shell";
    char* argv[] = {name, nullptr};
    // Qt picks the platform plugin while QApplication is constructed, so the variable has to be
    // set before that. main() sets it again for each process it starts, so the value here does not
    // decide where the measurements run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useFolders(root);
    prepareApplication();
    // One transaction holds all 1,125 inserts (5 + 20 + 100 + 1,000); otherwise SQLite would
    // commit each of them on its own.
    gl_sqlite3db.execDML("begin");
    int room = 0;
    for (int region = 1; region <= 5; ++region) {
        gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values(?,?)",
                             {QString("Region %1").arg(region), region});
        for (int floor = 1; floor <= 4; ++floor) {
            // Region 3, floor 2 gives 32. With floors 1 to 4 the ids cannot collide between
            // regions.
            const int floorId = region * 10 + floor;
            gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values(?,?,?)",
                                 {QString("Floor %1").arg(floor), floorId, region});
            for (int r = 1; r <= 5; ++r) {
                ++room;
                gl_sqlite3db.execDML(
                    "insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) values(?,?,?,?,?)",
                    {QString("Room %1").arg(room), "room", room, floorId, region});
                for (int l = 0; l < 10; ++l) {
                    // Room 1 gets lights 1 to 10 and room 100 gets 991 to 1000. Device and channel
                    // below are the quotient and remainder by 12, so no two lights share a pair:
                    // light 1 is device 10 channel 2, light 12 is device 11 channel 1.
                    const int light = (room - 1) * 10 + l + 1;
                    gl_sqlite3db.execDML(
                        "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                        "brightness,us_id,fade,rgb,original_type,version,room_id) "
                        "values(?,1,?,1,?,?,0,0,0,0,0,'',?)",
                        {light, QString("Light %1").arg(light), 10 + light / 12, light % 12 + 1, room});
                }
            }
        }
    }
    gl_sqlite3db.execDML("commit");
    // The child processes open this same project later, so the connection is closed here, after
    // the commit.
    gl_sqlite3db.close();
}

// The baseline process: it ends as soon as its window is exposed, so its whole lifetime is the
// figure timeChild() takes. Exit code 2 means that the window was not exposed within the wait, and
// timeChild() then drops the series.
int childEmpty(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.showFullScreen();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    return 0;
}

int childRur(int argc, char** argv, const QString& root)
{
    // Qt reads high-DPI attributes when the application object is constructed, so this comes
    // first.
    setHighDpiAttributes();
    QApplication app(argc, argv);
    initRurResources();
    useFolders(root);
    // Code 3 separates a failed preparation from a window that was never exposed (2); timeChild()
    // prints the code.
    if (!prepareApplication())
        return 3;
    MainWindow window(nullptr);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    return 0;
}

// Takes a copy, so the caller's order is kept. An even count yields the upper middle value: 500
// samples give index 250. The vector must not be empty; startUp() checks this before calling.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall time in milliseconds of whole child processes, from launch to exit, so process teardown is
// included. One failing run discards the series, and the empty result is how startUp() learns of
// it.
std::vector<double> timeChild(const QString& mode, const QString& root, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        // applicationFilePath() needs a living application object, which is why main() creates one
        // around startUp(). The child inherits this process's environment, and with it the
        // platform.
        const int rc = QProcess::execute(QCoreApplication::applicationFilePath(), {mode, root});
        const double ms = clock.nsecsElapsed() / 1e6;
        if (rc != 0) {
            std::fprintf(stderr, "%s failed (%d)\n", qPrintable(mode), rc);
            return {};
        }
        times.push_back(ms);
    }
    return times;
}

void startUp(const QString& root, int runs, const char* platform)
{
    // One run each first, so that both start from warm caches.
    timeChild("--child-empty", root, 1);
    // The results of both warm-up runs are dropped.
    timeChild("--child-rur", root, 1);
    const std::vector<double> empty = timeChild("--child-empty", root, runs);
    const std::vector<double> rur = timeChild("--child-rur", root, runs);
    if (empty.empty() || rur.empty())
        return;
    const double e = median(empty), r = median(rur);
    std::printf("start-up [%s], median of %d: empty Qt widgets program %.1f ms, rur %.1f ms, ratio %.2f "
                "(target <= 10)\n",
                platform, runs, e, r, r / e);
}

void pageSwitch(const QString& root, int argc, char** argv)
{
    QApplication app(argc, argv);
    initRurResources();
    useFolders(root);
    prepareApplication();
    MainWindow window(nullptr);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "window not exposed\n");
    const QString a = "Rooms", b = "Lighting";
    // Both pages are visited once before the timing, so that the loop does not measure a first
    // visit. Ending on b makes the first timed step, to a, a real switch.
    emit gl_socket.signalsPageIdChanged(a, a, "", "");
    emit gl_socket.signalsPageIdChanged(b, b, "", "");
    QCoreApplication::processEvents();

    const int switches = 500;
    std::vector<double> call, painted;
    for (int i = 0; i < switches; ++i) {
        const QString& id = i % 2 ? b : a;
        QElapsedTimer clock;
        clock.start();
        // Both samples of a step come from one clock: the first stops when the emit returns, the
        // second also contains the repaint and the events that were waiting, so it is never the
        // smaller.
        emit gl_socket.signalsPageIdChanged(id, id, "", "");
        call.push_back(clock.nsecsElapsed() / 1e6);
        window.repaint();
        QCoreApplication::processEvents();
        painted.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("page switch [%s] %s <-> %s, %d switches: switch call median %.3f ms, max %.3f ms; "
                "with layout and repaint median %.3f ms, max %.3f ms (target <= 16 ms)\n",
                qPrintable(QGuiApplication::platformName()), qPrintable(a), qPrintable(b), switches,
                median(call), *std::max_element(call.begin(), call.end()), median(painted),
                *std::max_element(painted.begin(), painted.end()));
}

} // namespace

int main(int argc, char** argv)
{
    // Every child runs this main() too, so each process keeps Qt's standard paths on the test
    // locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == "--child-empty")
        return childEmpty(argc, argv);
    if (mode == "--child-rur" && argc > 2)
        return childRur(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (mode == "--measure" && argc > 3) {
        // Inside the chosen platform: start-up, then page switches.
        const QString root = QString::fromLocal8Bit(argv[2]);
        const int runs = QString::fromLocal8Bit(argv[3]).toInt();
        {
            // The inner scope destroys this object before pageSwitch() constructs its
            // QApplication, as a process may hold only one application object at a time. The count
            // of 1 hides the benchmark's own arguments from it.
            int c = 1;
            QCoreApplication core(c, argv);
            startUp(root, runs, qgetenv("QT_QPA_PLATFORM").constData());
        }
        pageSwitch(root, argc, argv);
        return 0;
    }

    // A missing, non-numeric or non-positive argument gives 9 runs, whose median is the fifth
    // value in order.
    const int runs = mode.toInt() > 0 ? mode.toInt() : 9;
    QTemporaryDir dir;
    makeProject(dir.path());
    std::printf("project: 100 rooms, 1000 lights in %s\n", qPrintable(dir.path()));
    // The children write to the same output, so the buffered line has to go out before they start
    // or it could appear after theirs.
    std::fflush(stdout);

    const QString self = QString::fromLocal8Bit(argv[0]);
    const QStringList args{"--measure", dir.path(), QString::number(runs)};
    QProcess offscreen;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    offscreen.setProcessEnvironment(env);
    offscreen.setProcessChannelMode(QProcess::ForwardedChannels);
    offscreen.start(self, args);
    offscreen.waitForFinished(-1);

    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    if (xvfb.isEmpty()) {
        std::printf("xvfb-run not found: no Xvfb figures\n");
        return 0;
    }
    QProcess x;
    // insert() replaces the offscreen value, so the same --measure run is repeated on the X
    // server.
    env.insert("QT_QPA_PLATFORM", "xcb");
    x.setProcessEnvironment(env);
    x.setProcessChannelMode(QProcess::ForwardedChannels);
    // xvfb-run's -a picks a free server number and -s passes the screen size to the server; what
    // follows is the command run inside it.
    x.start(xvfb, QStringList{"-a", "-s", "-screen 0 1920x1080x24", self} + args);
    x.waitForFinished(-1);
    return 0;
}
