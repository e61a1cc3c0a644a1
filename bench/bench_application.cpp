// Start-up of RUR on the demonstration house against an empty Qt program, and page switches
// across the heaviest pages, printed in one run:
//     bench_application [switches]      (run offscreen or on a display)
// Each start-up is measured in a child process of this program, from process start to the
// first frame of the window; the page switches run in this process against the simulator.

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "link/BroadcastSocket.h"
#include "link/SimulatorPorts.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/Startup.h"
#include "shell/app/AppWiring.h"
#include "sim/BusSimulator.h"
#include "sim/SimDefaultDevices.h"
#include "sim/demo/DemoProject.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include "resources/RurResources.h"

namespace
{
// Program folder and settings home of the demonstration house, in dir.
void useFolders(const QString& dir)
{
    QDir(dir).mkpath("settings");
    QDir(dir).mkpath("app");
    setSettingsHome(dir + "/settings");
    setApplicationFolder(dir + "/app");
}

// Child: shows the window and ends after its first paint; prints nothing.
int child(const QString& mode, const QString& dir)
{
    QWidget* window = nullptr;
    if (mode == "--empty") {
        window = new QWidget;
    } else {
        useFolders(dir);
        initRurResources();
        if (!prepareApplication())
            return 1;
        wireApplication();
        auto* main = new MainWindow(nullptr);
        wireWindow(*main);
        window = main;
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    QCoreApplication::processEvents();
    return 0;
}

qint64 timeChild(const QString& mode, const QString& dir)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {mode, dir});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1000;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    setHighDpiAttributes();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("OVU");
    QCoreApplication::setApplicationName("RUR");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && (args[1] == "--empty" || args[1] == "--app"))
        return child(args[1], args[2]);

    const int switches = args.size() > 1 ? qMax(1, args[1].toInt()) : 200;
    QTemporaryDir dir;
    useFolders(dir.path());
    initRurResources();
    initConfig();
    QString error;
    if (!DemoProject::write(&error)) {
        std::printf("demonstration house not written: %s\n", qPrintable(error));
        return 1;
    }
    gl_sqlite3db.close();

    // Start-up: five runs each, the median counts.
    QVector<double> empty, full;
    for (int i = 0; i < 5; ++i) {
        empty.append(timeChild("--empty", dir.path()) / 1000.0);
        full.append(timeChild("--app", dir.path()) / 1000.0);
    }
    if (*std::min_element(empty.begin(), empty.end()) < 0 || *std::min_element(full.begin(), full.end()) < 0) {
        std::printf("a start-up run failed\n");
        return 1;
    }
    std::printf("start-up: empty Qt program %.1f ms, RUR on the demonstration house %.1f ms, ratio %.2f\n",
                median(empty), median(full), median(full) / median(empty));

    // Page switches against the simulator's default devices.
    BusSimulator bus;
    addDefaultDevices(bus);
    if (!bus.start(0))
        return 1;
    SimulatorPorts ports;
    ports.gateway = bus.port();
    useSimulator(gl_socket, ports);
    if (!prepareApplication())
        return 1;
    wireApplication();
    MainWindow window(nullptr);
    wireWindow(window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.getMenuBar()->slotsUnlock();

    const QList<QStringList> pages = {
        {"Home", "", ""},           {"Lighting", "", ""},      {"Operate Room", "1", "1"}, {"AC", "", ""},
        {"Energy Meter", "", ""},   {"Log", "", ""},           {"Message", "", ""},       {"Rooms", "", ""},
        {"Edit Room", "1", "1"},    {"Setting", "", ""},
    };
    QVector<double> times;
    for (int i = 0; i < switches; ++i) {
        const QStringList& p = pages[i % pages.size()];
        QElapsedTimer timer;
        timer.start();
        emit gl_socket.signalsPageIdChanged(p[0], p[0], p[1], p[2]);
        // The switch is done once the new page has been laid out and painted.
        window.repaint();
        QCoreApplication::processEvents();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    // The first round builds the pages; later rounds switch between built pages.
    const QVector<double> firstRound = times.mid(0, pages.size());
    const QVector<double> later = times.mid(pages.size());
    std::printf("page switch (%d switches over %d pages): first visit median %.2f ms, worst %.2f ms; "
                "later median %.2f ms, worst %.2f ms (target: median at most 16 ms)\n",
                switches, int(pages.size()), median(firstRound),
                *std::max_element(firstRound.begin(), firstRound.end()), median(later),
                later.isEmpty() ? 0.0 : *std::max_element(later.begin(), later.end()));
    gl_socket.closeSocket();
    return 0;
}
