// Start-up of RUR on the demonstration house against an empty Qt widgets program
// (bench_empty_qt), and page switches across the heaviest pages, printed in one run with the
// machine's load beside each figure:
//     bench_application [switches] [idle seconds]      (run offscreen or on a display)
// Each start-up runs in a child process, timed from just before it is started to its first
// painted frame (FirstPaint.h); the rur child is bench_rur_start, rur's start on rur's libraries.
// The idle home page's timer events and the page switches run in this process against the simulator.

#include <QApplication>
#include <QEventLoop>
#include <QMap>
#include <QTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>


#include "bench/BenchLoad.h"
#include "bench/ChildStartUp.h"
#include "bench/FirstPaint.h"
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

// Counts the timer events the whole program receives, by the receiver's class.
class TimerCount : public QObject
{
public:
    int total = 0;
    QMap<QString, int> byClass;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            ++total;
            ++byClass[watched->metaObject()->className()];
        }
        return false;
    }
};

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

    const int switches = args.size() > 1 ? qMax(1, args[1].toInt()) : 200;
    const int idleSeconds = args.size() > 2 ? qMax(1, args[2].toInt()) : 30;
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

    // Start-up: the two children in turn, the first round only warms the caches; the medians count.
    const QString empty = QCoreApplication::applicationDirPath() + "/bench_empty_qt";
    const QString rur = QCoreApplication::applicationDirPath() + "/bench_rur_start";
    const int runs = 9;
    QVector<double> emptyMs, emptyKib, rurMs, rurKib;
    for (int i = 0; i <= runs; ++i) {
        const StartUp e = timeChild(empty, {});
        const StartUp r = timeChild(rur, {dir.path()});
        if (e.ms < 0 || r.ms < 0) {
            std::printf("a start-up run failed (%s)\n", qPrintable(e.ms < 0 ? empty : rur));
            return 1;
        }
        if (i == 0)
            continue;
        emptyMs.append(e.ms);
        emptyKib.append(e.peakKib);
        rurMs.append(r.ms);
        rurKib.append(r.peakKib);
    }
    std::printf("start-up to the first frame, median of %d: empty Qt widgets program %.1f ms, RUR on the "
                "demonstration house %.1f ms, ratio %.2f (target at most 2); peak memory %.1f MiB against "
                "%.1f MiB, ratio %.2f; %s\n",
                runs, median(emptyMs), median(rurMs), median(rurMs) / median(emptyMs), median(rurKib) / 1024,
                median(emptyKib) / 1024, median(rurKib) / median(emptyKib), qPrintable(machineLoad()));
    std::fflush(stdout);

    // Page switches against the simulator's default devices.
    BusSimulator bus;
    addDefaultDevices(bus);
    if (!bus.start(0))
        return 1;
    SimulatorPorts ports;
    ports.gateway = bus.port();
    ports.controller = 0;
    useSimulator(gl_socket, ports);
    if (!prepareApplication())
        return 1;
    wireApplication();
    MainWindow window(nullptr);
    wireWindow(window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // The idle home page: how often the program wakes for a timer, against the window's own
    // once-a-second timer (the universal-switch messages).
    {
        TimerCount timers;
        QEventLoop idle;
        QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
        qApp->installEventFilter(&timers);
        idle.exec();
        qApp->removeEventFilter(&timers);
        QStringList receivers;
        for (auto it = timers.byClass.cbegin(); it != timers.byClass.cend(); ++it)
            receivers << QString("%1 %2").arg(it.key()).arg(it.value());
        std::printf("idle home page over %d s: %.1f timer events a second (the window's 1 s timer needs 1): %s; %s\n",
                    idleSeconds, (timers.total - 1) / double(idleSeconds), qPrintable(receivers.join(", ")),
                    qPrintable(machineLoad()));
        std::fflush(stdout);
    }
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
    std::printf("page switch (%d switches over %d pages): first visit median %.2f ms, worst %.2f ms; ", switches,
                int(firstRound.size()), median(firstRound),
                *std::max_element(firstRound.begin(), firstRound.end()));
    // Without a second round there is no later switch to report.
    if (later.isEmpty())
        std::printf("no later switch (more switches than pages give one)");
    else
        std::printf("later median %.2f ms, worst %.2f ms", median(later), *std::max_element(later.begin(), later.end()));
    std::printf(" (target: median at most 16 ms); %s\n", qPrintable(machineLoad()));
    gl_socket.closeSocket();
    return 0;
}
