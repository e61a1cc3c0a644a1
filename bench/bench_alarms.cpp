// A flood of panel alarms: frames sent on loopback at a fixed rate to the main window, whose
// message bar already holds several thousand rows. By default two floods run one after the
// other: 200 a second for 30 s (6,000 alarms), then 1,000 a second for 60 s (60,000). For
// each: the frames sent, handled (announced as messages) and dropped, the rows stored, the
// window's worst delay (the largest lateness of a 5 ms timer) and the process's resident
// memory before and after (events and deferred deletes processed), with the machine's load.
// Goal: at least 99 % handled, worst delay under 50 ms, memory after within 8 MB of before.
// Run by hand: bench_alarms [frames per second] [seconds] [rows before]

#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "messages/MessageBar.h"
#include "messages/MessageRegistration.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "sim/SimFrame.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include "resources/RurResources.h"

#include "BenchLoad.h"
#include "tests/support/ResidentMemory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPair>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr int kPanelSubnet = 1;
constexpr int kPanelDevice = 80;
constexpr int kAlarmSwitch = 10;
constexpr int kServiceSwitch = 11;

// A panel and two bound messages in the open project.
void seedPanel()
{
    gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('Wing',1)");
    gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',1,1)");
    gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                         "values('Hall','room_01',1,1,1)");
    gl_sqlite3db.execDML("insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(1,'Hall',?,?,1)",
                         {kPanelSubnet, kPanelDevice});
    gl_sqlite3db.execDML("insert into tbl_message(message_id,message_type,message_remark,icon_name,universal_switch_no) "
                         "values(1,1,'Intruder','message_01',?)",
                         {kAlarmSwitch});
    gl_sqlite3db.execDML("insert into tbl_message(message_id,message_type,message_remark,icon_name,universal_switch_no) "
                         "values(2,0,'Service','message_02',?)",
                         {kServiceSwitch});
}

// rows service messages in the log and in the bar.
void fillBar(int rows)
{
    gl_sqlite3db.execDML("begin");
    for (int i = 0; i < rows; ++i)
        gl_sqlite3db.execDML("insert into tbl_message_log(message_id,message_type,message_status,panel_id,room_id,"
                             "message_log_remark,recv_time,deal_time) values(2,0,0,1,1,'','2026-12-14 09:00:00','')");
    gl_sqlite3db.execDML("commit");
    universalSwitchMessage msg;
    std::memset(&msg, 0, sizeof(msg));
    msg.message_id = 2;
    msg.room_id = 1;
    msg.panel_id = 1;
    for (int id = 1; id <= rows; ++id) {
        msg.id = id;
        emit gl_socket.signalsAppendMessage(msg);
    }
}

// With BENCH_VERBOSE set: every event that takes 30 ms or more, with its receiver.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!verbose)
            return QApplication::notify(receiver, event);
        QElapsedTimer t;
        t.start();
        const int type = event->type();
        const bool result = QApplication::notify(receiver, event);
        if (t.elapsed() >= 30)
            std::printf("  event %d to %s took %lld ms\n", type, receiver->metaObject()->className(),
                        static_cast<long long>(t.elapsed()));
        return result;
    }
    bool verbose = qEnvironmentVariableIsSet("BENCH_VERBOSE");
};

// Resident memory of this process in kB, after the waiting events and deferred deletes were handled.
long residentKb()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return residentMemoryKb();
}

int storedAlarms()
{
    QSqlQuery query = gl_sqlite3db.execQuery("select count(*) from tbl_message_log where message_type=1");
    return query.next() ? query.value(0).toInt() : -1;
}

// One flood of rate frames a second for seconds; prints its figures and says whether it met the goal.
bool flood(TimedApplication& app, MessageBar* bar, quint16 port, int rate, int seconds)
{
    const long memoryBefore = residentKb();
    const int storedBefore = storedAlarms();
    std::printf("\n%d alarms at %d a second (%s)\n", rate * seconds, rate, qPrintable(machineLoad()));

    int handled = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &gl_socket, &BroadcastSocket::signalsAppendMessage, [&handled](universalSwitchMessage msg) {
            if (msg.message_type == 1)
                ++handled;
        });

    // The window's lateness: how much later than asked a 5 ms timer fires.
    qint64 worstDelayMs = 0;
    int longDelays = 0;
    const bool verbose = app.verbose;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const qint64 delay = now - lastTick - 5;
        worstDelayMs = qMax(worstDelayMs, delay);
        if (delay >= 20)
            ++longDelays;
        if (delay >= 20 && verbose)
            std::printf("  %lld ms late at %lld ms (%d handled)\n", static_cast<long long>(delay),
                        static_cast<long long>(now), handled);
        lastTick = now;
    });

    // The panel, sending from a thread of its own at a steady pace.
    std::atomic<int> sent{0};
    std::atomic<bool> done{false};
    std::thread panel([&] {
        QUdpSocket socket;
        socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        const QByteArray frame = SimFrame::command(SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost)),
                                                   kPanelSubnet, kPanelDevice, 0x0000, Opcode::setUniversalSwitch,
                                                   0xFF, 0xFF, QByteArray("\x0a\x01", 2));
        const auto start = std::chrono::steady_clock::now();
        const int total = rate * seconds;
        for (int i = 0; i < total; ++i) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(qint64(i) * 1000000 / rate));
            if (socket.writeDatagram(frame, QHostAddress(QHostAddress::LocalHost), port) == frame.size())
                ++sent;
        }
        done = true;
    });

    lastTick = clock.elapsed();
    probe.start(5);
    QTimer finish;
    int ticks = 0;
    QObject::connect(&finish, &QTimer::timeout, [&] {
        if (verbose && ++ticks % 10 == 0)
            std::printf("  at %lld ms: %d sent, %d handled\n", static_cast<long long>(clock.elapsed()),
                        int(sent), handled);
        if (done)
            app.quit();
    });
    finish.start(100);
    app.exec();
    // What is still on its way is taken before counting.
    probe.stop();
    finish.stop();
    QElapsedTimer drain;
    drain.start();
    while (drain.elapsed() < 1000)
        app.processEvents(QEventLoop::AllEvents, 50);
    panel.join();
    QObject::disconnect(counting);
    const long memoryAfter = residentKb();

    const int dropped = sent - handled;
    const int stored = storedAlarms() - storedBefore;
    std::printf("frames sent     %d (%d a second for %d s)\n", int(sent), rate, seconds);
    std::printf("frames handled  %d (%.2f %%)\n", handled, sent ? 100.0 * handled / sent : 0.0);
    std::printf("frames dropped  %d\n", dropped);
    std::printf("alarms stored   %d\n", stored);
    std::printf("worst delay     %lld ms (%d delays of 20 ms or more)\n", static_cast<long long>(worstDelayMs),
                longDelays);
    std::printf("rows in the bar %d, alarms in the pop-up %d\n", int(bar->items().size()),
                int(bar->alarmDialog()->getRecords().size()));
    std::printf("memory          %.1f MB before, %.1f MB after (%+.1f MB) (%s)\n", memoryBefore / 1024.0,
                memoryAfter / 1024.0, (memoryAfter - memoryBefore) / 1024.0, qPrintable(machineLoad()));
    const bool goal = sent > 0 && handled * 100 >= sent * 99 && worstDelayMs < 50
                      && memoryAfter - memoryBefore < 8 * 1024;
    std::printf("goal (>= 99 %% handled, worst delay < 50 ms, memory within 8 MB): %s\n", goal ? "met" : "NOT met");
    return goal;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TimedApplication app(argc, argv);
    const int rate = argc > 1 ? atoi(argv[1]) : 1000;
    const int seconds = argc > 2 ? atoi(argv[2]) : 60;
    const int rowsBefore = argc > 3 ? atoi(argv[3]) : 5000;
    initRurResources();

    QTemporaryDir root;
    QDir(root.path()).mkpath("settings");
    QDir(root.path()).mkpath("app");
    setSettingsHome(root.path() + "/settings");
    setApplicationFolder(root.path() + "/app");
    gl_socket.setUdpBindAddress(QHostAddress(QHostAddress::LocalHost));
    gl_socket.setUdpBindPort(0);
    gl_socket.setBroadcastOverride(QHostAddress(QHostAddress::LocalHost));
    if (!prepareApplication())
        return 1;
    registerMessageBar();
    seedPanel();

    MainWindow window;
    auto* bar = qobject_cast<MessageBar*>(window.getMessageBar());
    if (!bar)
        return 2;
    bar->setSoundPlayer([](const QString&) {});
    QElapsedTimer fill;
    fill.start();
    fillBar(rowsBefore);
    std::printf("bar filled with %d rows in %lld ms\n", rowsBefore, static_cast<long long>(fill.elapsed()));
    // The filled bar is drawn before the flood starts.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        app.processEvents(QEventLoop::AllEvents, 50);
    const quint16 port = gl_socket.udpLocalPort();
    if (port == 0)
        return 3;

    // By default the two floods; with arguments the one asked for.
    QList<QPair<int, int>> floods = {{200, 30}, {1000, 60}};
    if (argc > 1)
        floods = {{rate, seconds}};
    bool goal = true;
    for (const auto& one : floods)
        goal = flood(app, bar, port, one.first, one.second) && goal;
    window.close();
    return goal ? 0 : 4;
}
