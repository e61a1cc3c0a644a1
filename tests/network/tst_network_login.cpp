// Opening the link and the relay-server login, against the relay stand-in on 127.0.0.1
// with a shortened login interval.

#include "NetworkTestHome.h"

#include "link/BroadcastSocket.h"
#include "link/MachineInfo.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/RelayLogin.h"
#include "sim/RelaySimulator.h"
#include "sim/SimFrame.h"
#include "store/ProjectList.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"
#include "support/QuietPlatform.h"

#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

namespace {

const QString kMac = "01-02-03-04-05-06-07-08";
const QHostAddress kLocal(QHostAddress::LocalHost);

// Taking int lets callers write values such as 0xCC without a narrowing error; char(v) keeps the
// low eight bits.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// Worked example: password "ab", MAC 01-02-03-04-05-06-07-08.
const QByteArray kRouterLogin = bytes({0xCC, 0xCC, 0x00, 0x17, 0x00, 0xA5, 0x00, 0x61, 0x62, 0x00, 0x00, 0x01, 0x02,
                                       0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x00, 0x00, 0xBB, 0xFB});

QByteArray cloudLoginExample()
{
    // 22 bytes here, 32 for the machine id and 2 for the CRC make 56, the 0x38 in the length
    // field. After the password and the MAC, 01 FE are the bus address numbers "1" and "254". The
    // id "ab-12-CD" loses its hyphens and is filled up with zeros.
    QByteArray b = bytes({0xCC, 0xCC, 0x00, 0x38, 0x00, 0xA2, 0x01, 0x00, 0x61, 0x62, 0x00, 0x00, 0x01, 0x02, 0x03,
                          0x04, 0x05, 0x06, 0x07, 0x08, 0x01, 0xFE});
    b += QByteArray("ab12CD").leftJustified(32, '\0');
    b += bytes({0xCA, 0x10});
    return b;
}

// The result code is the fourth content byte here, but the eighth in the cloud reply below.
QByteArray routerReply(int code)
{
    return SimFrame::relay(0x00A4, bytes({0, 0, 0, code}));
}

QByteArray cloudReply(int code)
{
    return SimFrame::relay(0x00A3, bytes({0, 0, 0, 0, 0, 0, 0, code}));
}

} // namespace

// Each test gets a new relay from init() and builds its own MainWindow, whose construction opens
// the link and starts the login timer. The style, the globals and the signal spies must therefore
// be in place before the window. Each timer step sends one login frame, ten at most, until a
// reply, a dropped connection or the tenth try ends the login.
class TestNetworkLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void routerFrame_data();
    void routerFrame();
    void cloudFrame();
    void machineIdBytes_data();
    void machineIdBytes();
    void machineIdStored();

    void localStyle();
    void dnsLogin();
    void dnsTenFramesThenFailure();
    void dnsReplies_data();
    void dnsReplies();
    void dnsReplyFromAnotherAddress();
    void replyOnlyWhileLoginPending();
    void cloudLogin();
    void cloudReplies_data();
    void cloudReplies();
    void cloudDroppedConnection();
    void cloudTenFramesThenFailure();

private:
    void useStyle(int style);
    void expectNoMoreFrames();

    std::unique_ptr<NetworkTestHome> home;
    // Owned by the test object: made in init(), deleted in cleanup().
    RelaySimulator* relay = nullptr;
};

void TestNetworkLogin::initTestCase()
{
    quietPlatformNotes();
    home = std::make_unique<NetworkTestHome>();
    QVERIFY(home->start());
}

void TestNetworkLogin::init()
{
    // Set anew for each test because the value is static and two of the tests raise it.
    MainWindow::setLoginInterval(20);
    relay = new RelaySimulator();
    // Port 0 lets the system pick free ports, so the real ones can be read only after this call.
    QVERIFY(relay->start(0, 0));
    relay->setCredentials("ab", kMac);
    gl_socket.setUdpTargetPort(relay->udpPort());
    gl_socket.setRelayPort(relay->tcpPort());
    // These match the credentials given to the relay. They are set every time, since some tests
    // change the password.
    gl_password = "ab";
    gl_ip_port_mac = kMac;
    gl_domain_name = "127.0.0.1";
    gl_server_ip = "127.0.0.1";
    gl_subId = "1";
    gl_devId = "254";
    // machineIdStored() overwrites this id, and the cloud frames are compared with bytes made from
    // it.
    QVERIFY(setRegKey("machineUniqueId", "ab-12-CD"));
}

void TestNetworkLogin::cleanup()
{
    // The link closes before the relay goes, so it does not see its server vanish while still
    // open.
    gl_socket.closeSocket();
    delete relay;
    relay = nullptr;
}

// The style the next window opens in.
void TestNetworkLogin::useStyle(int style)
{
    // A QVERIFY that fails in a helper leaves only the helper: the failure is recorded, but the
    // calling test runs on.
    QVERIFY(setProjectNode(currentProjectName(), "network_type", QString::number(style)));
}

// After the answer the login stops (a frame still on its way may arrive first).
void TestNetworkLogin::expectNoMoreFrames()
{
    // The first wait lets a frame already sent arrive. The second would leave time for about seven
    // more at the 20 ms interval, so an unchanged count means that the login has stopped.
    QTest::qWait(50);
    const int sent = relay->received().size();
    QVERIFY(sent >= 1 && sent <= 10);
    QTest::qWait(150);
    QCOMPARE(relay->received().size(), sent);
}

void TestNetworkLogin::routerFrame_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QByteArray>("passwordBytes");
    QTest::addColumn<QByteArray>("macBytes");
    QTest::newRow("two characters") << "ab" << kMac << bytes({0x61, 0x62, 0, 0}) << bytes({1, 2, 3, 4, 5, 6, 7, 8});
    QTest::newRow("empty password") << "" << kMac << bytes({0, 0, 0, 0}) << bytes({1, 2, 3, 4, 5, 6, 7, 8});
    // The password is cut to four bytes. MAC parts may have one digit and either case: "0" gives
    // 00, "a" gives 0A.
    QTest::newRow("long password") << "abcdef" << "ff-FE-0-a-10-20-30-40" << QByteArray("abcd")
                                   << bytes({0xFF, 0xFE, 0, 0x0A, 0x10, 0x20, 0x30, 0x40});
    // An unreadable part ends the parsing: 01 and 02 stay, while "zz" and the readable parts after
    // it become zero.
    QTest::newRow("unreadable pair") << "1234" << "01-02-zz-04-05-06-07-08" << QByteArray("1234")
                                     << bytes({1, 2, 0, 0, 0, 0, 0, 0});
    QTest::newRow("no MAC") << "1234" << "" << QByteArray("1234") << QByteArray(8, '\0');
    // The cut counts bytes, not characters: the first letter takes two (C3 A9), so x and y still
    // fit and z is dropped.
    QTest::newRow("UTF-8 bytes") << QString::fromUtf8("\xc3\xa9xyz") << kMac << bytes({0xC3, 0xA9, 0x78, 0x79})
                                 << bytes({1, 2, 3, 4, 5, 6, 7, 8});
}

void TestNetworkLogin::routerFrame()
{
    QFETCH(QString, password);
    QFETCH(QString, mac);
    QFETCH(QByteArray, passwordBytes);
    QFETCH(QByteArray, macBytes);
    const QByteArray f = routerLoginFrame(password, mac);
    // 7 bytes of header, 4 of password, 8 of MAC, 2 zeros and 2 of CRC make 23, the 0x17 in the
    // length field.
    QCOMPARE(f.size(), 23);
    QCOMPARE(f.left(7), bytes({0xCC, 0xCC, 0x00, 0x17, 0x00, 0xA5, 0x00}));
    QCOMPARE(f.mid(7, 4), passwordBytes);
    QCOMPARE(f.mid(11, 8), macBytes);
    QCOMPARE(f.mid(19, 2), bytes({0, 0}));
    // The length passed leaves out the two CRC bytes at the end: 23 - 2 = 21.
    QVERIFY(checkCrc(reinterpret_cast<const uchar*>(f.constData()), 21));
    if (password == "ab" && mac == kMac)
        QCOMPARE(f, kRouterLogin);
}

void TestNetworkLogin::cloudFrame()
{
    QCOMPARE(cloudLoginFrame("ab", kMac, "1", "254", "ab-12-CD"), cloudLoginExample());
    // Bus address bytes are the low bytes of the decimal numbers.
    const QByteArray f = cloudLoginFrame("", "", "300", "x", QString(40, 'z'));
    // The size stays 56 for empty and overlong input alike; the id of 40 letters is cut to 32.
    QCOMPARE(f.size(), 56);
    // 300 does not fit in a byte: 300 - 256 = 44 is sent. "x" is no number and gives 0.
    QCOMPARE(int(quint8(f[20])), 300 & 0xFF);
    QCOMPARE(int(quint8(f[21])), 0);
    QCOMPARE(f.mid(22, 32), QByteArray(32, 'z'));
    QVERIFY(checkCrc(reinterpret_cast<const uchar*>(f.constData()), 54));
}

void TestNetworkLogin::machineIdBytes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("hyphens skipped") << "4c4c4544-0042-3510" << QByteArray("4c4c454400423510");
    // Hyphens go first and do not count towards the 32: three groups of ten and then "kl" fill it,
    // and "mnop" is lost.
    QTest::newRow("cut after 32") << QString("0123456789-abcdefghij-ABCDEFGHIJ-klmnop")
                                  << QByteArray("0123456789abcdefghijABCDEFGHIJkl");
    // Letters and digits are sent as the low byte of their UTF-16 code, so U+00E9 gives E9 and
    // U+0416 gives 16. The euro sign and the space are neither and are skipped like hyphens.
    QTest::newRow("letters above U+0080") << QString::fromUtf8("a\xc3\xa9\xe2\x82\xac\xd0\x96 1")
                                          << bytes({'a', 0xE9, 0x16, '1'});
    QTest::newRow("empty") << "" << QByteArray();
}

void TestNetworkLogin::machineIdBytes()
{
    QFETCH(QString, id);
    QFETCH(QByteArray, sent);
    // The :: is needed because the test slot of the same name hides the free function inside this
    // class.
    QCOMPARE(::machineIdBytes(id), sent);
}

void TestNetworkLogin::machineIdStored()
{
    // An empty stored id makes loginMachineId() take the computer's own and store it; an id
    // already stored is returned as it is.
    QVERIFY(setRegKey("machineUniqueId", ""));
    const QString id = loginMachineId();
    QCOMPARE(id, MachineInfo::machineUniqueId());
    QString stored;
    getRegKey("machineUniqueId", stored);
    QCOMPARE(stored, id);
    QVERIFY(setRegKey("machineUniqueId", "kept-1"));
    QCOMPARE(loginMachineId(), QString("kept-1"));
}

void TestNetworkLogin::localStyle()
{
    QUdpSocket receiver;
    // This socket takes the relay's place as the UDP target, so a login frame sent by mistake
    // would show up here.
    QVERIFY(receiver.bind(kLocal, 0));
    gl_socket.setUdpTargetPort(receiver.localPort());
    useStyle(0);
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    QSignalSpy icon(&gl_socket, &BroadcastSocket::signalsNetworkStateChanged);
    MainWindow window;
    QCOMPARE(gl_socket.openStyle(), 0);
    QCOMPARE(window.getConnectTimer().interval(), 20);
    // The success is reported by the first timer step, not by the constructor, hence the wait.
    QTRY_COMPARE(state.size(), 1);
    QCOMPARE(state[0][0].toBool(), true);
    QCOMPARE(state[0][1].toString(), QString("Success"));
    QCOMPARE(icon.last()[0].toBool(), true);
    QVERIFY(!window.getConnectTimer().isActive());
    // One step is enough: in this style there is nobody to log in to, so the timer stops after it
    // without having sent a frame.
    QCOMPARE(window.getConnectCount(), 1);
    QVERIFY(!window.isLoginPending());
    QTest::qWait(100);
    QCOMPARE(state.size(), 1);
    QVERIFY(!receiver.hasPendingDatagrams());
    QCOMPARE(relay->received().size(), 0);
}

void TestNetworkLogin::dnsLogin()
{
    useStyle(2);
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    MainWindow window;
    QCOMPARE(gl_socket.openStyle(), 2);
    QVERIFY(relay->waitForFrames(1));
    QCOMPARE(relay->received().first().raw, kRouterLogin);
    QTRY_COMPARE(state.size(), 1);
    QCOMPARE(state[0][0].toBool(), true);
    QCOMPARE(state[0][1].toString(), QString("Success"));
    QVERIFY(!window.getConnectTimer().isActive());
    QVERIFY(window.getMenuBar()->networkPicture().contains("dnsserver-active"));
    expectNoMoreFrames();
    QCOMPARE(notices.size(), 0);
}

void TestNetworkLogin::dnsTenFramesThenFailure()
{
    relay->setSilent(true);
    useStyle(2);
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    MainWindow window;
    // The failure comes only after all the tries have run, so it gets more than the macro's
    // default five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(state.size(), 1, 10000);
    QCOMPARE(state[0][0].toBool(), false);
    QCOMPARE(state[0][1].toString(), QString("Failed To connect dns server"));
    // The last datagram may still be on its way when the failure is reported, so the count is
    // waited for.
    QTRY_COMPARE(relay->received().size(), 10);
    for (const SimFrame& frame : relay->received())
        QCOMPARE(frame.raw, kRouterLogin);
    QCOMPARE(window.getConnectCount(), 10);
    QVERIFY(!window.getConnectTimer().isActive());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0][0].toString(), QString("Failed To connect dns server"));
    QVERIFY(!window.getMenuBar()->networkPicture().contains("active"));
    QTest::qWait(100);
    QCOMPARE(relay->received().size(), 10);
    QCOMPARE(state.size(), 1);
}

void TestNetworkLogin::dnsReplies_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 success") << 1 << true << "Success";
    QTest::newRow("2") << 2 << false << "A2 trigger A4";
    // A message may show the MAC, but has stars in place of the password.
    QTest::newRow("3 password") << 3 << false << "Password(****) error";
    QTest::newRow("4 MAC") << 4 << false << "MAC(01-02-03-04-05-06-07-08) error";
    QTest::newRow("5 both") << 5 << false << "MAC(01-02-03-04-05-06-07-08) and password(****) error";
    QTest::newRow("6 full") << 6 << false << "Full";
    QTest::newRow("0 other") << 0 << false << "Failed To connect dns server";
    QTest::newRow("9 other") << 9 << false << "Failed To connect dns server";
}

void TestNetworkLogin::dnsReplies()
{
    QFETCH(int, code);
    QFETCH(bool, success);
    QFETCH(QString, text);
    // The code set here decides the reply, not the credentials: the password below differs from
    // the relay's, and the row with code 1 still succeeds.
    relay->setLoginResult(code);
    gl_password = "Qz7w";
    useStyle(2);
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    MainWindow window;
    QTRY_COMPARE(state.size(), 1);
    QCOMPARE(state[0][0].toBool(), success);
    QCOMPARE(state[0][1].toString(), text);
    QVERIFY(!window.getConnectTimer().isActive());
    // Only a failure raises a notice for the user; a success changes just the state.
    QCOMPARE(notices.size(), success ? 0 : 1);
    if (!success)
        QCOMPARE(notices[0][0].toString(), text);
    // A reply ends the retries whatever its code.
    expectNoMoreFrames();
    QCOMPARE(state.size(), 1);
}

void TestNetworkLogin::dnsReplyFromAnotherAddress()
{
    // At 20 ms the ten tries would be over after some 200 ms, about as long as the two waits
    // below. At 300 ms the login is still pending when the right reply comes.
    MainWindow::setLoginInterval(300);
    relay->setSilent(true);
    useStyle(2);
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    MainWindow window;
    QVERIFY(relay->waitForFrames(1));
    QVERIFY(window.isLoginPending());
    const QByteArray reply = routerReply(1);
    QUdpSocket stranger;
    QVERIFY(stranger.bind(QHostAddress("127.0.0.2"), 0));
    QCOMPARE(stranger.writeDatagram(reply, kLocal, gl_socket.udpLocalPort()), qint64(reply.size()));
    QTest::qWait(100);
    QCOMPARE(state.size(), 0);
    QVERIFY(window.isLoginPending());
    // Our own host address passes the link's filter in this style, but it is not the router.
    const QString hostIp = gl_host_ip;
    gl_host_ip = "127.0.0.2";
    QCOMPARE(stranger.writeDatagram(reply, kLocal, gl_socket.udpLocalPort()), qint64(reply.size()));
    QTest::qWait(100);
    // Restored before the checks, because a failing QCOMPARE returns at once and would leave the
    // changed address to the tests that follow.
    gl_host_ip = hostIp;
    QCOMPARE(state.size(), 0);
    QVERIFY(window.isLoginPending());
    // The same reply from the router's address is taken.
    QUdpSocket router;
    // The port is a new one, not the relay's, so it is the sender's address that counts.
    QVERIFY(router.bind(kLocal, 0));
    router.writeDatagram(reply, kLocal, gl_socket.udpLocalPort());
    QTRY_COMPARE(state.size(), 1);
    QCOMPARE(state[0][0].toBool(), true);
}

void TestNetworkLogin::replyOnlyWhileLoginPending()
{
    MainWindow::setLoginInterval(60000);  // no login step runs during this test
    relay->setSilent(true);
    useStyle(2);
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    MainWindow window;
    // A running timer alone does not mean a pending login: that begins with the first frame sent,
    // so the reply above was ignored.
    QVERIFY(window.getConnectTimer().isActive());
    QVERIFY(!window.isLoginPending());
    QUdpSocket router;
    QVERIFY(router.bind(kLocal, 0));
    router.writeDatagram(routerReply(1), kLocal, gl_socket.udpLocalPort());
    QTest::qWait(100);
    QCOMPARE(state.size(), 0);
    QVERIFY(window.getConnectTimer().isActive());

    // One login frame in flight: a cloud reply, a wrong length and a bad CRC are not its answer.
    QMetaObject::invokeMethod(&window, "slotsConnectNetwork");
    QVERIFY(relay->waitForFrames(1));
    QVERIFY(window.isLoginPending());
    QByteArray shortReply = routerReply(1);
    // The length byte is one too high and the CRC is then computed again, so that the length is
    // the only thing wrong.
    shortReply[3] = char(shortReply.size() + 1);
    packCrc(reinterpret_cast<uchar*>(shortReply.data()), quint16(shortReply.size() - 2));
    QByteArray badCrc = routerReply(1);
    // Flipping one bit of the last byte spoils the CRC and leaves the rest of the reply as it was.
    badCrc[badCrc.size() - 1] = char(badCrc[badCrc.size() - 1] ^ 1);
    for (const QByteArray& wrong : {cloudReply(0), shortReply, badCrc})
        router.writeDatagram(wrong, kLocal, gl_socket.udpLocalPort());
    QTest::qWait(100);
    QCOMPARE(state.size(), 0);
    // Code 6 is used because its text "Full" cannot be mistaken for the "Success" which the wrong
    // replies would have brought.
    router.writeDatagram(routerReply(6), kLocal, gl_socket.udpLocalPort());
    QTRY_COMPARE(state.size(), 1);
    QCOMPARE(state[0][1].toString(), QString("Full"));
    QVERIFY(!window.isLoginPending());
    QVERIFY(!window.getConnectTimer().isActive());
    // Answered: a later reply changes nothing.
    router.writeDatagram(routerReply(1), kLocal, gl_socket.udpLocalPort());
    QTest::qWait(100);
    QCOMPARE(state.size(), 1);
}

void TestNetworkLogin::cloudLogin()
{
    useStyle(1);
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    MainWindow window;
    QCOMPARE(gl_socket.openStyle(), 1);
    // Only the relay connection can answer: no datagram socket is open in this style.
    QCOMPARE(gl_socket.udpLocalPort(), quint16(0));
    QVERIFY(relay->waitForFrames(1));
    QCOMPARE(relay->received().first().raw, cloudLoginExample());
    QTRY_COMPARE(state.size(), 1);
    QCOMPARE(state[0][0].toBool(), true);
    QCOMPARE(state[0][1].toString(), QString("Success"));
    QVERIFY(!window.getConnectTimer().isActive());
    QVERIFY(window.getMenuBar()->networkPicture().contains("cloudserver-active"));
    expectNoMoreFrames();
}

void TestNetworkLogin::cloudReplies_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("text");
    // Success is 0 in this style, while the router's reply uses 1, so the two code tables cannot
    // be shared.
    QTest::newRow("0 success") << 0 << true << "Success";
    QTest::newRow("1 MAC") << 1 << false << "MAC(01-02-03-04-05-06-07-08) error";
    QTest::newRow("2 offline") << 2 << false << "IPPORT(01-02-03-04-05-06-07-08) offline";
    QTest::newRow("3 password") << 3 << false << "Password(****) error";
    QTest::newRow("4 firmware") << 4 << false << "IPPORT(01-02-03-04-05-06-07-08) firmware version too low";
    QTest::newRow("7 other") << 7 << false << "Failed to connect cloud server";
}

void TestNetworkLogin::cloudReplies()
{
    QFETCH(int, code);
    QFETCH(bool, success);
    QFETCH(QString, text);
    relay->setLoginResult(code);
    gl_password = "Qz7w";
    useStyle(1);
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    MainWindow window;
    QTRY_COMPARE(state.size(), 1);
    QCOMPARE(state[0][0].toBool(), success);
    QCOMPARE(state[0][1].toString(), text);
    // By now text is known to equal the reported message, so this shows that the message does not
    // give the password away.
    QVERIFY(!text.contains("Qz7w"));
    expectNoMoreFrames();
}

void TestNetworkLogin::cloudDroppedConnection()
{
    relay->setSilent(true);
    useStyle(1);
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    MainWindow window;
    // A frame received proves that the relay has a connection to drop; as it stays silent, the
    // login is still pending then.
    QVERIFY(relay->waitForFrames(1));
    relay->dropClients();
    QTRY_COMPARE(state.size(), 1);
    QCOMPARE(state[0][0].toBool(), false);
    // The drop ends the login at once with its own message, without using up the remaining tries.
    QCOMPARE(state[0][1].toString(), QString("disconnect from 127.0.0.1!"));
    QVERIFY(!window.getConnectTimer().isActive());
    QVERIFY(!window.isLoginPending());
    QVERIFY(!window.getMenuBar()->networkPicture().contains("active"));
    // No further frames and no second failure notice.
    QTest::qWait(300);
    QCOMPARE(state.size(), 1);
    QCOMPARE(notices.size(), 1);
}

void TestNetworkLogin::cloudTenFramesThenFailure()
{
    relay->setSilent(true);
    useStyle(1);
    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    MainWindow window;
    QTRY_COMPARE_WITH_TIMEOUT(state.size(), 1, 10000);
    QCOMPARE(state[0][1].toString(), QString("Failed to connect cloud server"));
    QTRY_COMPARE(relay->received().size(), 10);
    // The retries repeat the same bytes, so the last frame equals the worked example too.
    QCOMPARE(relay->received().last().raw, cloudLoginExample());
    QVERIFY(!window.getConnectTimer().isActive());
    QTest::qWait(100);
    QCOMPARE(relay->received().size(), 10);
    QCOMPARE(state.size(), 1);
}

QTEST_MAIN(TestNetworkLogin)
#include "tst_network_login.moc"
