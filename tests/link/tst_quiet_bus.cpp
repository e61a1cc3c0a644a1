// The tests' wait for the end of an exchange on the simulated bus, and the datagram counts of
// the link and the simulator it rests on: when the wait returns, every reply the simulator gave,
// with whatever fault it injects, has been handed to the program's listeners; a wait that gives
// up fails the test, naming what was left unfinished.

#include <QUdpSocket>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "sim/BusSimulator.h"
#include "store/StoreGlobals.h"
#include "support/QuietBus.h"

namespace
{

constexpr quint8 kSubnet = 1;
constexpr quint8 kOwnDevice = 254;
constexpr quint8 kDevice = 50;
constexpr quint16 kQuery = 0x0033;

} // namespace

class TestQuietBus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void waitEndsWithTheExchange_data();
    void waitEndsWithTheExchange();
    void waitThatNeverEndsFails_data();
    void waitThatNeverEndsFails();
    void waitEndsWhenThePortIsBoundAgain_data();
    void waitEndsWhenThePortIsBoundAgain();

private:
    void ask() { gl_socket.sendCommand(12, kQuery, kSubnet, kDevice, reinterpret_cast<const uchar*>("\x01"), 1); }

    BusSimulator bus;
};

void TestQuietBus::initTestCase()
{
    QVERIFY(bus.start(0));
    bus.setReply(kSubnet, kDevice, kQuery, QByteArray("\x01\x64", 2));
    gl_host_ip = "127.0.0.1";
    gl_net_style = 0;
    gl_socket.setId(kSubnet, kOwnDevice);
    gl_socket.setUdpBindPort(0);
    gl_socket.setUdpPortOwn(true);
    gl_socket.setBroadcastOverride(QHostAddress(QHostAddress::LocalHost));
    gl_socket.setUdpTargetPort(bus.port());
    QVERIFY(gl_socket.createSocket());
}

void TestQuietBus::cleanupTestCase()
{
    gl_socket.closeSocket();
}

void TestQuietBus::waitEndsWithTheExchange_data()
{
    QTest::addColumn<int>("faults");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("followUp"); // the first reply's listener asks once more, posted
    QTest::addColumn<int>("asked");     // requests the simulator read
    QTest::addColumn<int>("sent");      // datagrams it sent the link
    QTest::addColumn<int>("handled");   // datagrams the link handed to its listeners

    QTest::newRow("plain") << int(BusSimulator::NoFault) << 0 << false << 3 << 3 << 3;
    QTest::newRow("delayed") << int(BusSimulator::NoFault) << 150 << false << 3 << 3 << 3;
    QTest::newRow("follow-up") << int(BusSimulator::NoFault) << 0 << true << 4 << 4 << 4;
    QTest::newRow("delayed follow-up") << int(BusSimulator::NoFault) << 150 << true << 4 << 4 << 4;
    QTest::newRow("silence") << int(BusSimulator::Silence) << 0 << false << 3 << 0 << 0;
    QTest::newRow("duplicate") << int(BusSimulator::Duplicate) << 0 << false << 3 << 6 << 6;
    QTest::newRow("empty") << int(BusSimulator::Empty) << 0 << false << 3 << 6 << 3;
    QTest::newRow("oversized") << int(BusSimulator::Oversized) << 0 << false << 3 << 6 << 3;
    QTest::newRow("other source") << int(BusSimulator::WrongSource) << 0 << false << 3 << 3 << 3;
    QTest::newRow("bad CRC") << int(BusSimulator::BadCrc) << 0 << false << 3 << 3 << 3;
}

void TestQuietBus::waitEndsWithTheExchange()
{
    QFETCH(int, faults);
    QFETCH(int, delayMs);
    QFETCH(bool, followUp);
    QFETCH(int, asked);
    QFETCH(int, sent);
    QFETCH(int, handled);
    QVERIFY(waitForQuietBus(bus));
    bus.setFaults(BusSimulator::Faults(faults));
    bus.setDelay(delayMs);
    auto restore = qScopeGuard([this] {
        bus.setFaults(BusSimulator::NoFault);
        bus.setDelay(0);
    });
    const quint16 port = gl_socket.udpLocalPort();
    const int askedBefore = bus.datagramsFrom(port);
    const int sentBefore = bus.datagramsTo(port);

    int frames = 0;
    QObject listener;
    connect(&gl_socket, &BroadcastSocket::dataIsComming, &listener, [&](quint8*, qlonglong) {
        if (++frames == 1 && followUp)
            QMetaObject::invokeMethod(&listener, [this] { ask(); }, Qt::QueuedConnection);
    });
    for (int i = 0; i < 3; ++i)
        ask();

    QVERIFY(waitForQuietBus(bus));
    QCOMPARE(bus.datagramsFrom(port) - askedBefore, asked);
    QCOMPARE(bus.datagramsTo(port) - sentBefore, sent);
    QCOMPARE(frames, handled);
    QCOMPARE(gl_socket.datagramsSent(port, bus.address(), bus.port()), quint64(bus.datagramsFrom(port)));
}

void TestQuietBus::waitThatNeverEndsFails_data()
{
    QTest::addColumn<bool>("unread"); // the simulator never reads the request, else it holds back the reply
    // What the message names: %1 the link's port, %2 what the link has sent from it to the
    // simulator's port.
    QTest::addColumn<QString>("left");

    QTest::newRow("reply held back") << false << "replies held back: 1";
    QTest::newRow("request never read")
        << true << "UDP port %1: link sent %2, simulator read 0; datagrams waiting unread at the simulator";
}

void TestQuietBus::waitThatNeverEndsFails()
{
    QFETCH(bool, unread);
    QFETCH(QString, left);
    QVERIFY(waitForQuietBus(bus));

    // A simulator of its own, gone with the case, with what it holds back.
    BusSimulator stuck;
    QVERIFY(stuck.start(0));
    stuck.setReply(kSubnet, kDevice, kQuery, QByteArray("\x01\x64", 2));
    stuck.setDelay(24 * 3600 * 1000);
    if (unread)
        stuck.findChild<QUdpSocket*>()->blockSignals(true);
    const int guard = QuietBus::guardMs;
    QuietBus::guardMs = 50;
    QuietBus::lastGiveUp.clear();
    gl_socket.setUdpTargetPort(stuck.port());
    auto restore = qScopeGuard([this, guard] {
        QuietBus::guardMs = guard;
        gl_socket.setUdpTargetPort(bus.port());
    });
    // Counted by port: where few ports are handed out, an earlier simulator may have had this
    // one, and what the link sent it counts as well.
    const quint64 sentBefore = gl_socket.datagramsSent(gl_socket.udpLocalPort(), stuck.address(), stuck.port());
    ask();
    if (unread)
        QTRY_VERIFY_WITH_TIMEOUT(stuck.hasPendingDatagrams(), 15000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(stuck.repliesWaiting(), 1, 15000);

    QEXPECT_FAIL("", "the wait gives up and fails the test", Continue);
    const bool quiet = waitForQuietBus(stuck, "stuck wait");
    // Had the wait failed nothing, the expected failure would still be open and this would pass
    // unexpectedly.
    QVERIFY(!quiet);
    const QString port = QString::number(gl_socket.udpLocalPort());
    QCOMPARE(QuietBus::lastGiveUp,
             "stuck wait: the bus did not go quiet within 50 ms in tst_quiet_bus::waitThatNeverEndsFails() ["
                 + QString(QTest::currentDataTag()) + "]: "
                 + left.replace("%1", port).replace("%2", QString::number(sentBefore + 1)));
}

void TestQuietBus::waitEndsWhenThePortIsBoundAgain_data()
{
    QTest::addColumn<bool>("held"); // the old socket holds the port when the reply goes, else none

    QTest::newRow("reply waiting unread as the socket closes") << true;
    QTest::newRow("reply sent while no socket holds the port") << false;
}

// A reply that the link's socket never reads, as it closed, is not owed to the next socket
// given the same port number: the wait for that socket ends with its own exchange.
void TestQuietBus::waitEndsWhenThePortIsBoundAgain()
{
    QFETCH(bool, held);
    QVERIFY(waitForQuietBus(bus));
    const quint16 port = gl_socket.udpLocalPort();
    auto restore = qScopeGuard([] { gl_socket.setUdpBindPort(0); });
    int frames = 0;
    QObject listener;
    connect(&gl_socket, &BroadcastSocket::dataIsComming, &listener, [&](quint8*, qlonglong) { ++frames; });

    bus.holdNext(kQuery);
    ask();
    QTRY_COMPARE_WITH_TIMEOUT(bus.repliesHeld(), 1, 15000);
    const int sentBefore = bus.datagramsTo(port);
    if (!held)
        gl_socket.closeSocket();
    QCOMPARE(bus.releaseHeld(), 1);
    // The same port number again, for a new socket (createSocket closes the one still open).
    gl_socket.setUdpBindPort(port);
    QVERIFY(gl_socket.createSocket());
    QCOMPARE(gl_socket.udpLocalPort(), port);

    QVERIFY(waitForQuietBus(bus));
    QCOMPARE(bus.datagramsTo(port) - sentBefore, held ? 1 : 0);
    QCOMPARE(frames, 0);
    // The new socket's own exchange is waited for as any other.
    ask();
    QVERIFY(waitForQuietBus(bus));
    QCOMPARE(frames, 1);
}

QTEST_GUILESS_MAIN(TestQuietBus)
#include "tst_quiet_bus.moc"
