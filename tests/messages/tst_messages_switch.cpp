// Universal switches of a panel played by the bus simulator over UDP on 127.0.0.1: the
// answer on the bus, the message log rows, the settling of service messages and the rows
// of the message bar in the main window.

#include <QScopeGuard>

#include "MessagesTestSupport.h"

#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "messages/AlarmDlg.h"
#include "messages/MessageBar.h"
#include "messages/MessageItem.h"
#include "messages/MessageRegistration.h"
#include "shell/MainWindow.h"
#include "shell/ManagerItem.h"
#include "shell/Startup.h"
#include "store/DatabaseCloning.h"
#include "store/ProjectList.h"
#include "sim/BusSimulator.h"
#include "support/ResidentMemory.h"
#include "store/SettingsStore.h"
#include "support/QuietPlatform.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUdpSocket>
#include <QtTest>

using namespace MessagesTest;

// Drives a real main window with frames sent over loopback UDP and checks five places for the
// result: the answer received by the simulator, the signal signalsAppendMessage, the rows of the
// message log, the message bar and its alarm pop-up. The window is made anew for each test by
// init(), while the simulator, the link and the database connection are shared, so a test that
// changes those puts them back. Time is the field now, which tests move by hand before calling
// tick().
class TestMessagesSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void alarmRecordedAtOnce_data();
    void alarmRecordedAtOnce();
    void unknownPanelOrSwitchIsOnlyAnswered_data();
    void unknownPanelOrSwitchIsOnlyAnswered();
    void twoAlarmsInOneSecondGetTheirOwnRows();
    void serviceRecordedAfterSettling();
    void serviceFlippedBackRecordsNothing();
    void serviceOffReopensTodaysRow();
    void serviceOnAgainUpdatesOrAdds_data();
    void serviceOnAgainUpdatesOrAdds();
    void malformedOrForeignFramesIgnored();
    void failedInsertStillShowsTheAlarm();
    void alarmFloodKeepsMemoryBounded_data();
    void alarmFloodKeepsMemoryBounded();
    void projectSwitchKeepsProjectsApart();
    void closingStopsSettling();

private:
    // Sends one switch frame as if from a panel and waits until one more answer has come back, so
    // the checks that follow can read the window's state at once.
    void sendSwitch(int subnet, int device, int switchNo, int state);
    QList<SimFrame> answers() const;
    // Runs the settling check by hand, so a 20 s wait costs a test no real time. The slot is found
    // by its name at run time: after a rename this still compiles, but invokeMethod returns false
    // and the check fails.
    void tick() { QVERIFY(QMetaObject::invokeMethod(window, "slotsUniversalSwitch")); }
    // Null if the window's bar is not a MessageBar; init() checks this once, so the tests use the
    // pointer freely.
    MessageBar* bar() const { return qobject_cast<MessageBar*>(window->getMessageBar()); }

    // Holds the settings and application folders of the run and is removed with its content when
    // the test object goes.
    QTemporaryDir home;
    BusSimulator sim;
    MainWindow* window = nullptr;
    // The window's clock in seconds since the epoch. The window reads it through a lambda, so an
    // assignment here takes effect at its next look at the time.
    time_t now = 0;
    // Paths of the sounds asked for, in order, in place of playing them.
    QStringList sounds;
};

void TestMessagesSwitch::initTestCase()
{
    quietPlatformNotes();
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName("OVU");
    QApplication::setApplicationName("RUR");
    initResources();
    QDir(home.path()).mkpath("settings");
    QDir(home.path()).mkpath("app");
    // Both folders are set before prepareApplication(), so that what it prepares belongs to the
    // temporary home and not to the user's own settings.
    setSettingsHome(home.path() + "/settings");
    setApplicationFolder(home.path() + "/app");
    QVERIFY(prepareApplication());
    registerMessageBar();

    // Port 0 lets the system choose a free port, so runs side by side do not collide. The
    // simulator must therefore be started before its port is handed to the link below.
    QVERIFY(sim.start(0));
    gl_host_ip = "127.0.0.1";
    // The link takes a free port too; senders ask udpLocalPort() for the real one once the socket
    // is open.
    gl_socket.setUdpBindPort(0);
    gl_socket.setUdpPortOwn(true);
    gl_socket.setBroadcastOverride(QHostAddress(QHostAddress::LocalHost));
    gl_socket.setUdpTargetPort(sim.port());
}

void TestMessagesSwitch::init()
{
    // The project's data is put in place before the window is built on it.
    seedProject();
    // This system's own address on the bus, subnet 1 and device 254: answers carry it as their
    // sender, and a frame sent to it is accepted.
    gl_socket.setId(1, 254);
    window = new MainWindow(nullptr);
    // The link may have been opened by the window's network start; else open it here.
    if (gl_socket.udpLocalPort() == 0 || gl_socket.udpTargetPort() != sim.port()) {
        gl_net_style = 0;
        QVERIFY(gl_socket.createSocket());
    }
    QVERIFY(gl_socket.udpLocalPort() != 0);
    // A fixed local time, 2026-12-14 10:00:00, which the tests compare as text with recv_time and
    // which decides what counts as today in the log.
    now = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)).toSecsSinceEpoch();
    window->setClock([this] { return now; });
    QVERIFY(bar());
    sounds.clear();
    bar()->setSoundPlayer([this](const QString& path) { sounds << path; });
    // Comes last, so that anything the window sent while starting is not taken for a test's
    // answer.
    sim.clearReceived();
}

void TestMessagesSwitch::cleanup()
{
    // Qt Test calls cleanup() after a failed test as well, so an old window never answers the
    // frames of the next test.
    delete window;
    window = nullptr;
}

void TestMessagesSwitch::sendSwitch(int subnet, int device, int switchNo, int state)
{
    // The content is two bytes, switch number then state, and the frame is addressed to 0xFF/0xFF,
    // as a panel's message to the whole bus.
    const QByteArray frame = SimFrame::command(SimFrame::hostBytes(sim.address()), quint8(subnet), quint8(device),
                                               0x0000, Opcode::setUniversalSwitch, 0xFF, 0xFF,
                                               QByteArray(1, char(switchNo)) + QByteArray(1, char(state)));
    // Counted before sending, because a test may send several frames: with one answer already
    // there, the wait below ends at two.
    const int before = answers().size();
    QVERIFY(sim.sendRaw(frame, QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
    // The answer on the bus shows the frame went through the window.
    QTRY_COMPARE(answers().size(), before + 1);
}

QList<SimFrame> TestMessagesSwitch::answers() const
{
    // Built from the simulator's whole record at each call, so other traffic on the bus does not
    // disturb the counts. The record keeps growing during a test, which is why the flood test
    // sends its answers elsewhere.
    QList<SimFrame> list;
    for (const SimFrame& frame : sim.received()) {
        if (frame.kind == SimFrame::Command && frame.opcode == Opcode::reply(Opcode::setUniversalSwitch))
            list << frame;
    }
    return list;
}

void TestMessagesSwitch::alarmRecordedAtOnce_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("answered");
    QTest::newRow("on") << 1 << 1;
    QTest::newRow("off") << 0 << 0;
    // The state is reduced to 0 or 1 before it is answered and recorded: 0x7F goes out as 1.
    QTest::newRow("any non-zero state is on") << 0x7F << 1;
}

// An alarm does not settle: without any tick() the row, the signal, the bar, the pop-up and the
// sound are there once the answer is. State 0 is recorded in the same way as state 1, with
// message_status 0 in both cases.
void TestMessagesSwitch::alarmRecordedAtOnce()
{
    QFETCH(int, state);
    QFETCH(int, answered);
    QSignalSpy appended(&gl_socket, &BroadcastSocket::signalsAppendMessage);
    sendSwitch(kPanelSubnet, kPanelDevice, kAlarmSwitch, state);

    const SimFrame answer = answers().last();
    QVERIFY(answer.crcOk);
    QCOMPARE(int(quint8(answer.raw[16])), 13);
    QCOMPARE(int(answer.subnet), 1);
    QCOMPARE(int(answer.device), 254);
    QCOMPARE(int(answer.targetSubnet), 0xFF);
    QCOMPARE(int(answer.targetDevice), 0xFF);
    QCOMPARE(answer.content, QByteArray(1, char(kAlarmSwitch)) + QByteArray(1, char(answered)));

    // One signal per frame; its record must carry the id of the stored row, since the bar and the
    // later checks find the row by that id.
    QCOMPARE(appended.size(), 1);
    const universalSwitchMessage msg = appended.first().at(0).value<universalSwitchMessage>();
    QCOMPARE(logRowCount(), 1);
    QVERIFY(msg.id > 0);
    QCOMPARE(msg.subnet_id, kPanelSubnet);
    QCOMPARE(msg.device_id, kPanelDevice);
    QCOMPARE(msg.universal_switch_no, kAlarmSwitch);
    QCOMPARE(msg.switch_state, answered);
    QCOMPARE(msg.panel_id, kPanelId);
    QCOMPARE(msg.room_id, kRoomId);
    QCOMPARE(msg.message_id, kAlarmMessage);
    // Type 1 is an alarm, type 0 a service message.
    QCOMPARE(msg.message_type, 1);
    QCOMPARE(msg.message_status, 0);
    QCOMPARE(qint64(msg.recv_time), qint64(now));

    // The same values are read back from the database, so the announced record and the stored row
    // cannot drift apart.
    QCOMPARE(logValue(msg.id, "message_id").toInt(), kAlarmMessage);
    QCOMPARE(logValue(msg.id, "message_type").toInt(), 1);
    QCOMPARE(logValue(msg.id, "message_status").toInt(), 0);
    QCOMPARE(logValue(msg.id, "panel_id").toInt(), kPanelId);
    QCOMPARE(logValue(msg.id, "room_id").toInt(), kRoomId);
    QCOMPARE(logValue(msg.id, "message_log_remark").toString(), QString(""));
    QCOMPARE(logValue(msg.id, "recv_time").toString(), QString("2026-12-14 10:00:00"));
    QCOMPARE(logValue(msg.id, "deal_time").toString(), QString(""));

    QCOMPARE(bar()->items().size(), 1);
    QCOMPARE(bar()->items().first()->getMessageRecord().id, msg.id);
    QVERIFY(bar()->alarmDialog()->isVisible());
    QCOMPARE(bar()->alarmDialog()->getRecords().size(), 1);
    // Comparing the whole list also proves that the sound was asked for exactly once.
    QCOMPARE(sounds, QStringList{":/myFiles/audio/alarm.wav"});
    bar()->alarmDialog()->hide();
}

void TestMessagesSwitch::unknownPanelOrSwitchIsOnlyAnswered_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("switchNo");
    QTest::newRow("unregistered panel") << 21 << kAlarmSwitch;
    QTest::newRow("unbound switch") << kPanelDevice << 99;
}

// A frame that leads to no message still gets its answer, with switch number and state echoed. The
// pending count is checked too, as a service message wrongly accepted would show up there and not
// yet in the log.
void TestMessagesSwitch::unknownPanelOrSwitchIsOnlyAnswered()
{
    QFETCH(int, device);
    QFETCH(int, switchNo);
    QSignalSpy appended(&gl_socket, &BroadcastSocket::signalsAppendMessage);
    sendSwitch(kPanelSubnet, device, switchNo, 1);
    QCOMPARE(answers().last().content, QByteArray(1, char(switchNo)) + QByteArray(1, char(1)));
    QCOMPARE(appended.size(), 0);
    QCOMPARE(logRowCount(), 0);
    QCOMPARE(window->pendingSwitchCount(), 0);
    QCOMPARE(bar()->items().size(), 0);
}

// The clock stands still between the two frames, so both rows have the same recv_time and the time
// cannot tell them apart. Each announced record must still carry its own row's id.
void TestMessagesSwitch::twoAlarmsInOneSecondGetTheirOwnRows()
{
    QSignalSpy appended(&gl_socket, &BroadcastSocket::signalsAppendMessage);
    sendSwitch(kPanelSubnet, kPanelDevice, kAlarmSwitch, 1);
    sendSwitch(kPanelSubnet, kPanelDevice, kAlarmSwitch, 1);
    QCOMPARE(appended.size(), 2);
    const int first = appended.at(0).at(0).value<universalSwitchMessage>().id;
    const int second = appended.at(1).at(0).value<universalSwitchMessage>().id;
    QCOMPARE(logRowCount(), 2);
    QVERIFY(first > 0);
    QVERIFY(second > 0);
    QVERIFY(first != second);
    QCOMPARE(logValue(first, "recv_time"), logValue(second, "recv_time"));

    QCOMPARE(bar()->items().size(), 2);
    QCOMPARE(bar()->items().at(0)->getMessageRecord().id, first);
    QCOMPARE(bar()->items().at(1)->getMessageRecord().id, second);
    // The second alarm joined the open pop-up.
    QCOMPARE(bar()->alarmDialog()->getRecords().size(), 2);
    // The pop-up stays on the alarm the user is looking at; a newer one is added behind it.
    QCOMPARE(bar()->alarmDialog()->getCurrentRecord().id, first);
    bar()->alarmDialog()->hide();
}

// A service message waits 20 s from the first frame with its state. The repeat at 5 s must not
// move the end to 25 s: nothing is recorded at 19 s, and at 20 s the row is written.
void TestMessagesSwitch::serviceRecordedAfterSettling()
{
    QSignalSpy appended(&gl_socket, &BroadcastSocket::signalsAppendMessage);
    const time_t start = now;
    sendSwitch(kPanelSubnet, kPanelDevice, kServiceSwitch, 1);
    QCOMPARE(window->pendingSwitchCount(), 1);
    tick();
    QCOMPARE(appended.size(), 0);

    // The same state again does not restart the wait.
    now = start + 5;
    sendSwitch(kPanelSubnet, kPanelDevice, kServiceSwitch, 1);
    QCOMPARE(window->pendingSwitchCount(), 1);

    now = start + 19;
    tick();
    QCOMPARE(appended.size(), 0);
    QCOMPARE(logRowCount(), 0);

    now = start + 20;
    tick();
    QCOMPARE(appended.size(), 1);
    QCOMPARE(window->pendingSwitchCount(), 0);
    const universalSwitchMessage msg = appended.first().at(0).value<universalSwitchMessage>();
    QCOMPARE(msg.message_type, 0);
    QCOMPARE(msg.message_status, 0);
    QCOMPARE(msg.message_id, kServiceMessage);
    QCOMPARE(logRowCount(), 1);
    QCOMPARE(logValue(msg.id, "message_status").toInt(), 0);
    // The row carries the time the switch was set, 10:00:00, not 10:00:20 when it was written.
    QCOMPARE(logValue(msg.id, "recv_time").toString(), QString("2026-12-14 10:00:00"));

    QCOMPARE(bar()->items().size(), 1);
    QVERIFY(!bar()->alarmDialog()->isVisible());
    QCOMPARE(sounds, QStringList{":/myFiles/audio/service.wav"});

    // A settled switch has left the waiting list, so a further check records nothing twice.
    tick();
    QCOMPARE(appended.size(), 1);
}

// A changed state replaces the waiting one and starts the 20 s anew: on at 0 s, off at 5 s,
// settled at 25 s. The state that settles is off, and with no row of today to cancel nothing is
// written, shown or played.
void TestMessagesSwitch::serviceFlippedBackRecordsNothing()
{
    QSignalSpy appended(&gl_socket, &BroadcastSocket::signalsAppendMessage);
    const time_t start = now;
    sendSwitch(kPanelSubnet, kPanelDevice, kServiceSwitch, 1);
    now = start + 5;
    sendSwitch(kPanelSubnet, kPanelDevice, kServiceSwitch, 0);
    QCOMPARE(window->pendingSwitchCount(), 1);

    // 20 s after the first frame but only 15 s after the flip: still waiting.
    now = start + 20;
    tick();
    QCOMPARE(window->pendingSwitchCount(), 1);

    now = start + 25;
    tick();
    QCOMPARE(window->pendingSwitchCount(), 0);
    QCOMPARE(appended.size(), 0);
    QCOMPARE(logRowCount(), 0);
    QCOMPARE(bar()->items().size(), 0);
    QVERIFY(sounds.isEmpty());
}

// Switching off cancels the day's open request instead of adding a row: the row of 08:00:00 keeps
// its id, goes from status 0 to 1 and takes the new time 10:00:00.
void TestMessagesSwitch::serviceOffReopensTodaysRow()
{
    const int row = insertLogRow(kServiceMessage, 0, 0, "2026-12-14 08:00:00");
    QSignalSpy appended(&gl_socket, &BroadcastSocket::signalsAppendMessage);
    sendSwitch(kPanelSubnet, kPanelDevice, kServiceSwitch, 0);
    now += 20;
    tick();
    QCOMPARE(appended.size(), 1);
    const universalSwitchMessage msg = appended.first().at(0).value<universalSwitchMessage>();
    QCOMPARE(msg.id, row);
    QCOMPARE(msg.message_status, 1);
    QCOMPARE(logRowCount(), 1);
    QCOMPARE(logValue(row, "message_status").toInt(), 1);
    QCOMPARE(logValue(row, "recv_time").toString(), QString("2026-12-14 10:00:00"));
    QCOMPARE(bar()->items().size(), 1);
    QCOMPARE(bar()->items().first()->getMessageRecord().message_status, 1);
}

void TestMessagesSwitch::serviceOnAgainUpdatesOrAdds_data()
{
    QTest::addColumn<int>("oldStatus");
    QTest::addColumn<QString>("oldTime");
    // The number of log rows expected afterwards, the old one included: 1 means it was reused, 2
    // that a row was added.
    QTest::addColumn<int>("rows");
    QTest::newRow("suspended today: updated") << 0 << "2026-12-14 07:00:00" << 1;
    QTest::newRow("cancelled today: updated") << 1 << "2026-12-14 07:00:00" << 1;
    // From here on the old row must be left alone: someone is already dealing with the request or
    // has finished it, so a new call is a new request.
    QTest::newRow("processing today: new row") << 2 << "2026-12-14 07:00:00" << 2;
    QTest::newRow("secured today: new row") << 4 << "2026-12-14 07:00:00" << 2;
    // Today means the calendar day, not the last 24 hours: this row is only about ten hours old
    // and still does not count.
    QTest::newRow("suspended yesterday: new row") << 0 << "2026-12-13 23:59:59" << 2;
}

void TestMessagesSwitch::serviceOnAgainUpdatesOrAdds()
{
    QFETCH(int, oldStatus);
    QFETCH(QString, oldTime);
    QFETCH(int, rows);
    const int old = insertLogRow(kServiceMessage, 0, oldStatus, oldTime);
    QSignalSpy appended(&gl_socket, &BroadcastSocket::signalsAppendMessage);
    sendSwitch(kPanelSubnet, kPanelDevice, kServiceSwitch, 1);
    now += 20;
    tick();
    QCOMPARE(appended.size(), 1);
    QCOMPARE(logRowCount(), rows);
    const universalSwitchMessage msg = appended.first().at(0).value<universalSwitchMessage>();
    QCOMPARE(msg.message_status, 0);
    // When a row is added, the old one must also keep its status and time; the count alone would
    // not show that it had been overwritten.
    if (rows == 1) {
        QCOMPARE(msg.id, old);
    } else {
        QVERIFY(msg.id != old);
        QCOMPARE(logValue(old, "message_status").toInt(), oldStatus);
        QCOMPARE(logValue(old, "recv_time").toString(), oldTime);
    }
    QCOMPARE(logValue(msg.id, "message_status").toInt(), 0);
    QCOMPARE(logValue(msg.id, "recv_time").toString(), QString("2026-12-14 10:00:00"));
}

// The frames are sent raw, since sendSwitch() would wait for an answer that must not come. The
// last frame is a marker: once it is answered, the three before it have been handled.
void TestMessagesSwitch::malformedOrForeignFramesIgnored()
{
    QSignalSpy appended(&gl_socket, &BroadcastSocket::signalsAppendMessage);
    const QByteArray host = SimFrame::hostBytes(sim.address());
    const QHostAddress local(QHostAddress::LocalHost);
    // One content byte only; addressed to another device; another opcode.
    QVERIFY(sim.sendRaw(SimFrame::command(host, 1, 20, 0, Opcode::setUniversalSwitch, 0xFF, 0xFF, QByteArray(1, char(kAlarmSwitch))),
                        local, gl_socket.udpLocalPort()));
    QVERIFY(sim.sendRaw(SimFrame::command(host, 1, 20, 0, Opcode::setUniversalSwitch, 1, 77, QByteArray("\x0a\x01", 2)), local,
                        gl_socket.udpLocalPort()));
    QVERIFY(sim.sendRaw(SimFrame::command(host, 1, 20, 0, 0xE01E, 0xFF, 0xFF, QByteArray("\x0a\x01", 2)), local,
                        gl_socket.udpLocalPort()));
    // A frame to this system's own address is taken; datagrams arrive in order.
    QVERIFY(sim.sendRaw(SimFrame::command(host, 1, 20, 0, Opcode::setUniversalSwitch, 1, 254, QByteArray("\x63\x01", 2)), local,
                        gl_socket.udpLocalPort()));
    QTRY_COMPARE(answers().size(), 1);
    // Leaves time for a surplus answer that might still be on its way.
    QTest::qWait(50);
    QCOMPARE(answers().size(), 1);
    QCOMPARE(answers().first().content, QByteArray("\x63\x01", 2));
    QCOMPARE(appended.size(), 0);
    QCOMPARE(logRowCount(), 0);
}

void TestMessagesSwitch::failedInsertStillShowsTheAlarm()
{
    QSignalSpy appended(&gl_socket, &BroadcastSocket::signalsAppendMessage);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    // Without its table the insert fails, while the lookup of panel and switch still works.
    QVERIFY(gl_sqlite3db.execDML("drop table tbl_message_log"));
    sendSwitch(kPanelSubnet, kPanelDevice, kAlarmSwitch, 1);
    // The alarm is shown, marked as not saved; the panel got its answer all the same.
    QCOMPARE(appended.size(), 1);
    // Id 0 stands for a message with no row in the log; stored rows have ids above 0.
    QCOMPARE(appended.first().at(0).value<universalSwitchMessage>().id, 0);
    QCOMPARE(bar()->items().size(), 1);
    const messageRecord shown = bar()->items().first()->getMessageRecord();
    QCOMPARE(shown.id, 0);
    QCOMPARE(shown.message_id, kAlarmMessage);
    QCOMPARE(QString(shown.recv_time), QString("2026-12-14 10:00:00"));
    QVERIFY(bar()->alarmDialog()->isVisible());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().at(0).toString(), QString("The message could not be saved!"));
    QCOMPARE(sounds, QStringList{":/myFiles/audio/alarm.wav"});

    // A service message that cannot be written is not announced (it has no alarm to raise).
    sendSwitch(kPanelSubnet, kPanelDevice, kServiceSwitch, 1);
    now += 20;
    tick();
    QCOMPARE(appended.size(), 1);
    bar()->alarmDialog()->hide();
    // The database outlives the test, so the table is made again for the next ones.
    QVERIFY(createTable("tbl_message_log"));
}

namespace {

// What the event loop does between two frames, deferred deletes included (a test runs outside
// any event loop, where processEvents leaves them waiting).
void handleEvents()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Resident memory of this process in kB, once the waiting events are handled.
long residentKb()
{
    handleEvents();
    return residentMemoryKb();
}

} // namespace

void TestMessagesSwitch::alarmFloodKeepsMemoryBounded_data()
{
    QTest::addColumn<int>("alarms");
    QTest::newRow("6,000") << 6000;
    // Ten times the alarms must fit the same 4 MB limit, about 70 bytes per alarm, so even a small
    // remainder kept for each one would show.
    QTest::newRow("60,000") << 60000;
}

// Alarm frames handed to the window as the link receives them: every one is stored, while the
// bar and the pop-up keep the latest few hundred and count the rest, so memory stays where it was.
void TestMessagesSwitch::alarmFloodKeepsMemoryBounded()
{
    QFETCH(int, alarms);
    // The answers go where nobody reads them, not into the simulator's record.
    QUdpSocket sink;
    QVERIFY(sink.bind(QHostAddress(QHostAddress::LocalHost), 0));
    gl_socket.setUdpTargetPort(sink.localPort());
    QByteArray frame = SimFrame::command(SimFrame::hostBytes(sim.address()), kPanelSubnet, kPanelDevice, 0x0000,
                                         Opcode::setUniversalSwitch, 0xFF, 0xFF,
                                         QByteArray(1, char(kAlarmSwitch)) + QByteArray(1, char(1)));
    // Raises the link's signal directly, so no datagram can be lost on the way and the row count
    // can be exact. Events are handled after every 100th frame, which lets dropped items really be
    // deleted during the flood.
    const auto send = [&frame](int count) {
        for (int i = 0; i < count; ++i) {
            emit gl_socket.dataIsComming(reinterpret_cast<quint8*>(frame.data()), frame.size());
            if (i % 100 == 99)
                handleEvents();
        }
    };
    MessageBar* shown = bar();
    // The recorder set in init() would add a path per alarm to sounds, and that growth would be
    // measured as the window's.
    shown->setSoundPlayer([](const QString&) {});
    // The tile of the panel's room on the home strip follows the alarms too.
    ManagerItem roomTile(1, kRoomId, "Kitchen", "room_01", false, QColor(31, 41, 51), 300, 160, nullptr);
    // Its cycling would move the message on show while the flood runs.
    roomTile.stopRotation();
    AlarmDlg* popUp = shown->alarmDialog();
    // The bar and the pop-up filled first: what they hold when full is counted before.
    const int warmUp = MessageBar::kKeptRows + MessageBar::kRowsPerPage;
    send(warmUp);
    const int firstAlarm = popUp->getRecords().first().id;
    const long before = residentKb();
    // Every alarm is stored as it comes; that the store reaches the disk is not what this
    // counts, and waiting on the disk for each batch makes a busy machine's run long.
    gl_sqlite3db.execDML("pragma synchronous=OFF");
    // Runs when the test leaves by any path, a failed check included, because the following tests
    // use the same connection.
    const auto synchronousBack = qScopeGuard([] { gl_sqlite3db.execDML("pragma synchronous=NORMAL"); });
    send(alarms);
    // Refreshes of the bar and the pop-up are paced and may still be waiting; running them now
    // brings the labels up to date before they are read.
    shown->showPace().runNow();
    popUp->positionPacing().runNow();
    const long after = residentKb();
    // Put back before the checks, because a failing check returns from the test at once.
    gl_socket.setUdpTargetPort(sim.port());
    qInfo("%d alarms: %ld kB before, %ld kB after", alarms, before, after);

    const int total = warmUp + alarms;
    QCOMPARE(logRowCount(), total);
    const int rows = shown->items().size();
    // The bar may hold up to one page more than kKeptRows, so a range is checked here and the
    // counts below use the real number.
    QVERIFY2(rows >= MessageBar::kKeptRows && rows <= MessageBar::kKeptRows + MessageBar::kRowsPerPage,
             qPrintable(QString::number(rows)));
    // Counts the child widgets, so rows that were taken off the list but never deleted are found.
    QCOMPARE(shown->findChildren<MessageItem*>().size(), rows);
    QCOMPARE(shown->droppedCount(), total - rows);
    QVERIFY(shown->droppedLabel()->isVisibleTo(shown));
    QVERIFY(shown->droppedLabel()->text().contains(QString::number(total - rows)));
    QCOMPARE(popUp->getRecords().size(), AlarmDlg::kMaxRecords);
    QCOMPARE(popUp->droppedCount(), total - AlarmDlg::kMaxRecords);
    QVERIFY(popUp->droppedLabel()->isVisibleTo(popUp));
    QVERIFY(popUp->droppedLabel()->text().contains(QString::number(total - AlarmDlg::kMaxRecords)));
    // The first alarm is still on show, the latest ones follow it.
    QCOMPARE(popUp->getCurrentIndex(), 0);
    QCOMPARE(popUp->getRecords().first().id, firstAlarm);
    QCOMPARE(popUp->getRecords().last().id, shown->items().last()->getMessageRecord().id);
    QCOMPARE(popUp->positionLabel()->text(), QString("1/%1").arg(AlarmDlg::kMaxRecords));
    QCOMPARE(roomTile.messages().size(), ManagerItem::kMaxMessages);
    QCOMPARE(roomTile.messages().last().id, popUp->getRecords().last().id);
    // The tile goes along to the newest message, unlike the pop-up, which stays on the first.
    QCOMPARE(roomTile.currentMessage(), ManagerItem::kMaxMessages - 1);
    if (residentMemoryTellsWhatIsHeld())
        QVERIFY2(after - before < 4 * 1024, qPrintable(QString("%1 kB more").arg(after - before)));
    popUp->hide();
}

void TestMessagesSwitch::projectSwitchKeepsProjectsApart()
{
    // The path of the Home database; inside this test the name hides the temporary folder of the
    // class.
    const QString home = gl_sqlite3db.databaseName();
    // A second project whose message log has a row of the same id as the alarm to come.
    QVERIFY(addProject("Office"));
    QVERIFY(QDir().mkpath(projectFolderPath("Office")));
    QVERIFY(addDatabase(projectDatabasePath("Office")));
    seedProject();
    // The shared connection is on the Office database at this point, so the seed and this row go
    // there. It is then closed and pointed back at Home.
    const int officeRow = insertLogRow(kAlarmMessage, 1, 0, "2026-12-01 08:00:00");
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(home);

    sendSwitch(kPanelSubnet, kPanelDevice, kAlarmSwitch, 1);
    sendSwitch(kPanelSubnet, kPanelDevice, kServiceSwitch, 1);
    QCOMPARE(bar()->items().size(), 1);
    // Equal ids are the point of the test: a write by id that reached the wrong database would hit
    // the Office row and be seen.
    QCOMPARE(bar()->items().first()->getMessageRecord().id, officeRow);
    AlarmDlg* popUp = bar()->alarmDialog();
    QVERIFY(popUp->isVisible());
    // A status chosen but not confirmed. Together with the row in the bar and the waiting service
    // message it is what the switch of project must discard.
    popUp->statusCombo()->setCurrentText("processed");
    QCOMPARE(window->pendingSwitchCount(), 1);

    // Stands in for the user's choice; true means the choice was accepted.
    window->setProjectChooser([](QString, QString& chosen) {
        chosen = "Office";
        return true;
    });
    QVERIFY(QMetaObject::invokeMethod(window, "slotsProjectSetting", Q_ARG(QString, "Home")));
    QCOMPARE(gl_sqlite3db.databaseName(), projectDatabasePath("Office"));

    // Nothing of Home is shown, waits or is written in Office.
    QCOMPARE(bar()->items().size(), 0);
    QVERIFY(!popUp->isVisible());
    QVERIFY(popUp->getRecords().isEmpty());
    QCOMPARE(window->pendingSwitchCount(), 0);
    // One second past the settling time, so a service message still waiting from Home would be
    // written now.
    now += 21;
    tick();
    // The pop-up is empty, so confirming it must change nothing, in spite of the status chosen
    // before.
    popUp->okButton()->click();
    QCOMPARE(logRowCount(), 1);
    QCOMPARE(logValue(officeRow, "message_status").toInt(), 0);
    QCOMPARE(logValue(officeRow, "deal_time").toString(), QString(""));

    // Back to Home for the other tests.
    QVERIFY(setCurrentProject("Home"));
    QVERIFY(deleteProject("Office"));
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(home);
    gl_net_style = 0;
    QVERIFY(gl_socket.createSocket());
}

// A waiting service message keeps the timer running, and closing must stop it even though that
// message has not settled. The window is closed but not yet deleted, so its timer can still be
// asked.
void TestMessagesSwitch::closingStopsSettling()
{
    sendSwitch(kPanelSubnet, kPanelDevice, kServiceSwitch, 1);
    QVERIFY(window->getSwitchTimer().isActive());
    window->close();
    QVERIFY(!window->getSwitchTimer().isActive());
}

// Makes the application object before the tests run, so initTestCase() has only to name it. The
// class is declared in a source file, so its moc output has to be included below.
QTEST_MAIN(TestMessagesSwitch)
#include "tst_messages_switch.moc"
