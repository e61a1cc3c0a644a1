// RUR beside the bus simulator on one computer: with the link pointed at the simulator
// (rur --simulator), every network style logs in and reaches the simulator's default
// devices, whatever the project's network settings hold; the rur-sim program itself too.

#include "NetworkTestHome.h"

#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "link/SimulatorPorts.h"
#include "shell/MainWindow.h"
#include "sim/BusSimulator.h"
#include "sim/RelaySimulator.h"
#include "sim/SimClock.h"
#include "sim/SimDefaultDevices.h"
#include "sim/SimPanelMessages.h"
#include "sim/demo/DemoProject.h"
#include "sim/SimWaterManager.h"
#include "sim/SimFrame.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Frames handed to dataIsComming listeners.
class Listener : public QObject
{
public:
    Listener() { connect(&gl_socket, &BroadcastSocket::dataIsComming, this, &Listener::take); }
    void take(quint8* buffer, qlonglong length) { frames.append(QByteArray(reinterpret_cast<char*>(buffer), int(length))); }
    // A reply of the device at subnet/device to opcode arrived.
    bool hasReply(int subnet, int device, unsigned short opcode) const
    {
        for (const QByteArray& frame : frames) {
            const SimFrame f = SimFrame::parse(frame);
            if (f.kind == SimFrame::Command && f.crcOk && f.subnet == subnet && f.device == device
                && f.opcode == Opcode::reply(opcode))
                return true;
        }
        return false;
    }
    QList<QByteArray> frames;
};

} // namespace

class TestNetworkSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyStyleReachesTheSimulator_data();
    void everyStyleReachesTheSimulator();
    void defaultDevicesAnswer();
    void simulatedClocksFollowTheComputer();
    void panelRaisesItsMessages();
    void panelReachesTheControllerPort();
    void simulatorProgram();

private:
    NetworkTestHome* home = nullptr;
};

void TestNetworkSimulator::initTestCase()
{
    home = new NetworkTestHome();
    QVERIFY(home->start());
    MainWindow::setLoginInterval(20);
}

void TestNetworkSimulator::cleanupTestCase()
{
    gl_socket.closeSocket();
    delete home;
}

void TestNetworkSimulator::everyStyleReachesTheSimulator_data()
{
    QTest::addColumn<int>("style");
    // Another program (a second copy of rur --simulator) already listens on the controller port.
    QTest::addColumn<bool>("portTaken");
    QTest::newRow("local network") << 0 << false;
    QTest::newRow("local network, controller port taken") << 0 << true;
    QTest::newRow("cloud server") << 1 << false;
    QTest::newRow("domain") << 2 << false;
}

void TestNetworkSimulator::everyStyleReachesTheSimulator()
{
    QFETCH(int, style);
    QFETCH(bool, portTaken);
    BusSimulator bus;
    addDefaultDevices(bus);
    QVERIFY(bus.start(0));
    RelaySimulator relay;
    relay.setAcceptAnyCredentials(true);
    QVERIFY(relay.setGateway(bus.address(), bus.port()));
    QVERIFY(relay.start(0, 0));
    // The controller port: a free one, given up just before the link binds it, or kept by the
    // other program.
    QUdpSocket held;
    QVERIFY(held.bind(QHostAddress(QHostAddress::LocalHost), 0));
    SimulatorPorts ports;
    ports.gateway = bus.port();
    ports.relay = relay.tcpPort();
    ports.router = relay.udpPort();
    ports.controller = held.localPort();
    useSimulator(gl_socket, ports);
    if (!portTaken)
        held.close();

    // A fresh project: no server, domain or gateway MAC, only the chosen style.
    QCOMPARE(gl_server_ip, QString());
    QCOMPARE(gl_domain_name, QString());
    QCOMPARE(gl_ip_port_mac, QString());
    QVERIFY(setProjectNode("Home", "network_type", QString::number(style)));

    QSignalSpy state(&gl_socket, &BroadcastSocket::signalsNetworkConnectState);
    Listener listener;
    MainWindow window;
    QTRY_VERIFY(!state.isEmpty());
    QCOMPARE(state.first().at(1).toString(), QString("Success"));
    QCOMPARE(state.first().at(0).toBool(), true);
    QVERIFY(gl_socket.udpLocalPort() != 6000);
    // The local network's program listens where the simulated gateway sends what the bus raises
    // on its own; the domain style's, away from the gateway's network, hears only the router.
    // A second program there binds a free port: a shared one would take the first one's replies.
    if (style == 0 && !portTaken)
        QCOMPARE(gl_socket.udpLocalPort(), ports.controller);
    if (style == 2 || portTaken)
        QVERIFY(gl_socket.udpLocalPort() != ports.controller);

    const unsigned char channel = 1;
    gl_socket.sendCommand(12, Opcode::readChannelStatus, 1, 10, &channel, 1);
    QTRY_VERIFY(listener.hasReply(1, 10, Opcode::readChannelStatus));
    // The reply reached this program, not the one holding the controller port.
    if (portTaken)
        QVERIFY(!held.hasPendingDatagrams());
    window.close();
    gl_socket.setFixedPeer(QString());
}

void TestNetworkSimulator::defaultDevicesAnswer()
{
    BusSimulator bus;
    addDefaultDevices(bus);
    QVERIFY(!simDefaultFamilies().isEmpty());
    const QByteArray host = SimFrame::hostBytes(bus.address());
    // Every light channel and air conditioner of the default set answers.
    const QList<QByteArray> light =
        bus.answer(SimFrame::command(host, 1, 254, Frame::kSystemType, Opcode::readChannelStatus, 1, 10, QByteArray()));
    QCOMPARE(light.size(), 1);
    QCOMPARE(SimFrame::parse(light.first()).content.at(0), char(4));
    const QList<QByteArray> ac =
        bus.answer(SimFrame::command(host, 1, 254, Frame::kSystemType, Opcode::readAcStatus, 1, 20, QByteArray()));
    QCOMPARE(ac.size(), 1);
}

void TestNetworkSimulator::simulatedClocksFollowTheComputer()
{
    BusSimulator bus;
    addDefaultDevices(bus);
    SimWaterManager extra(bus, 2, 60);
    const QByteArray host = SimFrame::hostBytes(bus.address());
    // The date in a clock reply of device subnet/device.
    auto dateOf = [&](int subnet, int device) {
        const QList<QByteArray> replies = bus.answer(
            SimFrame::command(host, 1, 254, Frame::kSystemType, Opcode::readDeviceTime, quint8(subnet), quint8(device), {}));
        if (replies.size() != 1)
            return QDate();
        const QByteArray c = SimFrame::parse(replies.first()).content;
        return c.size() >= 4 ? QDate(2000 + quint8(c[1]), quint8(c[2]), quint8(c[3])) : QDate();
    };
    const struct {
        int subnet, device;
        const char* what;
    } clocks[] = {{1, 63, "water meter"}, {2, 63, "second water meter"}, {1, 35, "energy meter"}};
    for (const auto& c : clocks) {
        const QDate before = QDate::currentDate();
        const QDate date = dateOf(c.subnet, c.device);
        QVERIFY2(date == before || date == QDate::currentDate(), c.what);
    }
    // The water meter's months end in the clock's month.
    const QDate today = QDate::currentDate();
    const SimWaterMeter::State& state = extra.meter.state();
    QCOMPARE(state.current.year, today.year());
    QCOMPARE(state.current.month, today.month());
    QCOMPARE(state.readings.last().month, state.current.month);

    // A fixed moment, as rur-sim --clock gives it, holds for every clock.
    SimClock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(12, 0)));
    for (const auto& c : clocks)
        QCOMPARE(dateOf(c.subnet, c.device), QDate(2024, 6, 15));
    SimClock::setFixed(QDateTime());
}

void TestNetworkSimulator::panelRaisesItsMessages()
{
    BusSimulator bus;
    QVERIFY(bus.start(0));
    SimPanelMessages panel(bus, quint8(DemoProject::kPanelSubnet), quint8(DemoProject::kPanelDevice),
                           DemoProject::panelSteps());
    // Nobody has spoken to the gateway yet: nobody to tell, and the step waits for the next time.
    QCOMPARE(panel.sendNext(), 0);

    QUdpSocket rur;
    QVERIFY(rur.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const unsigned char channel = 1;
    rur.writeDatagram(SimFrame::command(SimFrame::hostBytes(bus.address()), 1, 254, Frame::kSystemType,
                                        Opcode::readChannelStatus, 1, 10, QByteArray(1, char(channel))),
                      bus.address(), bus.port());
    // No device answers it here: the frame only makes the gateway know this program.
    QVERIFY(bus.waitForFrames(1));

    // The demo panel's steps in turn, from the one that reached nobody, then from the start again.
    const QList<QPair<int, int>> expected = {{10, 1}, {11, 1}, {11, 0}, {10, 1}};
    for (const auto& step : expected) {
        QCOMPARE(panel.sendNext(), 1);
        QTRY_VERIFY(rur.hasPendingDatagrams());
        const SimFrame f = SimFrame::parse(rur.receiveDatagram().data());
        QVERIFY(f.crcOk);
        QCOMPARE(int(f.opcode), int(Opcode::setUniversalSwitch));
        QCOMPARE(int(f.subnet), DemoProject::kPanelSubnet);
        QCOMPARE(int(f.device), DemoProject::kPanelDevice);
        QCOMPARE(f.content, QByteArray().append(char(step.first)).append(char(step.second)));
    }
}

// What the bus raises on its own goes to the controller port whether the program there has
// spoken to the gateway or not, once to it also after it has, and to every other program that
// has spoken.
void TestNetworkSimulator::panelReachesTheControllerPort()
{
    BusSimulator bus;
    QVERIFY(bus.start(0));
    QUdpSocket rur;
    QUdpSocket other;
    QVERIFY(rur.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(other.bind(QHostAddress(QHostAddress::LocalHost), 0));
    bus.setControllerPort(rur.localPort());
    SimPanelMessages panel(bus, quint8(DemoProject::kPanelSubnet), quint8(DemoProject::kPanelDevice),
                           DemoProject::panelSteps());
    const auto next = [](QUdpSocket& socket) {
        if (!QTest::qWaitFor([&socket] { return socket.hasPendingDatagrams(); }, 20000))
            return SimFrame();
        return SimFrame::parse(socket.receiveDatagram().data());
    };

    QCOMPARE(panel.sendNext(), 1);
    SimFrame f = next(rur);
    QVERIFY(f.crcOk);
    QCOMPARE(int(f.opcode), int(Opcode::setUniversalSwitch));
    QCOMPARE(f.content, QByteArray().append(char(DemoProject::kFireSwitch)).append(char(1)));

    const QByteArray read = SimFrame::command(SimFrame::hostBytes(bus.address()), 1, 254, Frame::kSystemType,
                                              Opcode::readChannelStatus, 1, 10, QByteArray(1, char(1)));
    rur.writeDatagram(read, bus.address(), bus.port());
    other.writeDatagram(read, bus.address(), bus.port());
    QVERIFY(bus.waitForFrames(2));
    QCOMPARE(panel.sendNext(), 2);
    for (QUdpSocket* socket : {&rur, &other}) {
        f = next(*socket);
        QVERIFY(f.crcOk);
        QCOMPARE(f.content, QByteArray().append(char(DemoProject::kRoomServiceSwitch)).append(char(1)));
    }
    QCOMPARE(bus.datagramsTo(rur.localPort()), 2);
    QCOMPARE(bus.datagramsTo(other.localPort()), 1);
}

void TestNetworkSimulator::simulatorProgram()
{
    quint16 gateway = 0;
    quint16 relayPort = 0;
    quint16 router = 0;
    quint16 projects = 0;
    QProcess sim;
    sim.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray out;
    // A port found free may be taken by another program before the simulator binds it: the
    // simulator then stops at once, and another set of ports is tried.
    for (int attempt = 0; attempt < 3 && !out.contains("rur --simulator"); ++attempt) {
        {
            // Held together while chosen, so the four differ.
            QUdpSocket gatewaySocket;
            QUdpSocket routerSocket;
            QTcpServer relayServer;
            QTcpServer projectServer;
            gatewaySocket.bind(QHostAddress(QHostAddress::LocalHost), 0);
            routerSocket.bind(QHostAddress(QHostAddress::LocalHost), 0);
            relayServer.listen(QHostAddress::LocalHost, 0);
            projectServer.listen(QHostAddress::LocalHost, 0);
            gateway = gatewaySocket.localPort();
            router = routerSocket.localPort();
            relayPort = relayServer.serverPort();
            projects = projectServer.serverPort();
        }
        out.clear();
        sim.start(RUR_SIM_PROGRAM,
                  {"--gateway-port", QString::number(gateway), "--relay-port", QString::number(relayPort),
                   "--router-port", QString::number(router), "--project-server", QString::number(projects)});
        QVERIFY(sim.waitForStarted(5000));
        QElapsedTimer waited;
        waited.start();
        while (!out.contains("rur --simulator") && sim.state() == QProcess::Running &&
               waited.elapsed() < 20000) {
            sim.waitForReadyRead(100);
            out += sim.readAll();
        }
        out += sim.readAll();
        if (!out.contains("rur --simulator") && sim.state() == QProcess::Running) {
            sim.kill();
            sim.waitForFinished(5000);
        }
    }
    QVERIFY2(out.contains("rur --simulator"), out.constData());
    QVERIFY(out.contains("device   light"));

    SimulatorPorts ports;
    ports.gateway = gateway;
    ports.relay = relayPort;
    ports.router = router;
    ports.projectServer = projects;
    ports.controller = 0;
    useSimulator(gl_socket, ports);
    for (int style : {0, 1, 2}) {
        gl_net_style = style;
        QVERIFY(gl_socket.createSocket());
        Listener listener;
        const unsigned char channel = 1;
        gl_socket.sendCommand(12, Opcode::readChannelStatus, 1, 11, &channel, 1);
        QTRY_VERIFY2(listener.hasReply(1, 11, Opcode::readChannelStatus), qPrintable(QString::number(style)));
    }
    gl_socket.closeSocket();
    gl_socket.setFixedPeer(QString());
    sim.kill();
    sim.waitForFinished(5000);
}

QTEST_MAIN(TestNetworkSimulator)
#include "tst_network_simulator.moc"
