// The link in each network style against the bus simulator and the relay
// stand-in, over real sockets on 127.0.0.1 with ports chosen by the system.

#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QUdpSocket>
#include <QUrl>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "sim/BusSimulator.h"
#include "sim/RelaySimulator.h"
#include "store/StoreGlobals.h"

namespace
{

// Eight pairs, used both in the login frames and as the relay's expected value, so a login matches
// unless a test changes one side.
const QString kMac = "00-11-22-33-44-55-66-77";
const QHostAddress kLocal(QHostAddress::LocalHost);

// Takes ints so that values above 127, such as 0xCC, can be listed without a narrowing error; each
// is cut to one byte by the cast.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// The pointer refers to the array's own storage, so it is good only while b lives and is not
// changed.
const uchar* u(const QByteArray& b)
{
    return reinterpret_cast<const uchar*>(b.constData());
}

// Copies every datagram the link hands out.
class Listener : public QObject
{
public:
    // The link lives in the same thread, so the lambda runs inside the emission. The QByteArray
    // constructor makes a deep copy, which keeps the stored frames independent of the link's
    // buffer once the signal returns.
    explicit Listener(BroadcastSocket& link)
    {
        connect(&link, &BroadcastSocket::dataIsComming, this, [this](quint8* buffer, qlonglong n) {
            frames.append(QByteArray(reinterpret_cast<const char*>(buffer), int(n)));
        });
    }
    QList<QByteArray> frames;
};

// The opcode is stored high byte first at offsets 21 and 22. The casts to quint8 matter where char
// is signed: bytes 0x12 and 0x9A must give 0x129A, while a sign-extended 0x9A would overwrite the
// high byte with 0xFF. The frame must hold at least 23 bytes.
quint16 opcodeOf(const QByteArray& frame)
{
    return quint16((quint8(frame[21]) << 8) | quint8(frame[22]));
}

// Byte 16 holds a length that counts 11 bytes besides the content, and the content starts at
// offset 25. A reply with "SIM-1.00" therefore has 19 there, and 19 - 11 = 8 bytes are taken. The
// same 11 explains the first argument of sendCommand in the tests: 11 plus the number of content
// bytes.
QByteArray contentOf(const QByteArray& frame)
{
    return frame.mid(25, quint8(frame[16]) - 11);
}

// Builds the login that the relay answers with 0x00A3. The header's 0x38 is 56, which is the 54
// bytes given to packCrc plus two for the checksum, so a change in the width of a field has to go
// into both numbers.
QByteArray cloudLogin(const QString& password)
{
    QByteArray b = bytes({0xCC, 0xCC, 0x00, 0x38, 0x00, 0xA2, 0x01, 0x00});
    b += SimFrame::passwordBytes(password);
    b += SimFrame::macBytes(kMac);
    b += bytes({1, 254});
    // The name takes a fixed 32 bytes: nine characters and 23 zeros. leftJustified does not cut a
    // longer name here, so one would shift everything after it.
    b += QByteArray("MACHINE42").leftJustified(32, '\0');
    // Room for the checksum, which has to exist before packCrc writes into the buffer.
    b += QByteArray(2, '\0');
    packCrc(reinterpret_cast<uchar*>(b.data()), 54);
    return b;
}

// The router form has a shorter header and no machine name, and is answered with 0x00A4. Here 0x17
// is 23, again the packCrc length of 21 plus two, and the last two of the four zero bytes are the
// checksum's room.
QByteArray routerLogin(const QString& password)
{
    QByteArray b = bytes({0xCC, 0xCC, 0x00, 0x17, 0x00, 0xA5, 0x00});
    b += SimFrame::passwordBytes(password);
    b += SimFrame::macBytes(kMac);
    b += QByteArray(4, '\0');
    packCrc(reinterpret_cast<uchar*>(b.data()), 21);
    return b;
}

} // namespace

// Each test opens a BroadcastSocket through a helper or its own settings, sends through it and
// waits in the event loop until a Listener or signal spy has what is expected. Frames end at one
// shared bus simulator, directly in style 0 or through a RelaySimulator in styles 1 and 2. The
// link takes its addresses and style from the gl_ globals, so these and its ports must be set
// before createSocket().
class TestLinkStyles : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row. The globals outlive a
    // test, so they are put back here; otherwise a style or host address set by one row would leak
    // into the next.
    void init()
    {
        gl_host_ip = "127.0.0.1";
        gl_server_ip.clear();
        gl_domain_name.clear();
        gl_ip_port_mac = kMac;
        gl_net_style = 0;
        QVERIFY(m_sim.start(0));
        m_sim.clearReceived();
        m_sim.setFaults(BusSimulator::NoFault);
        m_sim.setDelay(0);
        // Device 1/2 is the light that most exchanges address, and 1/3 carries two air
        // conditioners. Tests rely on these addresses, the four channels and the count of two.
        SimDevice& light = m_sim.addDevice(1, 2, 0x0010);
        light.setLightChannels(4);
        m_sim.addDevice(1, 3, 0x0270).setAirConditioners(2);
    }

    void cleanup() { m_sim.stop(); }

    // Style 0 pointed at the simulator instead of the broadcast address.
    void localRoundTrip()
    {
        BroadcastSocket link;
        openLocal(link);
        Listener listener(link);
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        QVERIFY(m_sim.waitForFrames(1));
        // The request is checked as the simulator received it, before the reply is looked at, so a
        // failure shows which direction broke. Sender 1/254 comes from setId() in openLocal().
        const SimFrame request = m_sim.received().first();
        QCOMPARE(request.kind, SimFrame::Command);
        QVERIFY(request.crcOk);
        QCOMPARE(request.raw.left(4), bytes({127, 0, 0, 1}));
        QCOMPARE(int(request.subnet), 1);
        QCOMPARE(int(request.device), 254);
        QCOMPARE(request.deviceType, quint16(0xCCC3));
        QCOMPARE(request.opcode, quint16(Opcode::readFirmwareVersion));
        QTRY_COMPARE(listener.frames.size(), 1);
        const QByteArray reply = listener.frames.first();
        QVERIFY(link.checkRecvBuff_0xAAAA(u(reply), reply.size()));
        QCOMPARE(opcodeOf(reply), quint16(Opcode::reply(Opcode::readFirmwareVersion)));
        // Bytes 17 and 18 name the sender, so the reply must carry the address the request was
        // sent to, 1/2.
        QCOMPARE(int(quint8(reply[17])), 1);
        QCOMPARE(int(quint8(reply[18])), 2);
        QCOMPARE(contentOf(reply), QByteArray("SIM-1.00"));
    }

    void lightSetThenRead()
    {
        BroadcastSocket link;
        openLocal(link);
        Listener listener(link);
        // Channel 2 to level 60, followed by two zero bytes. Four content bytes make the length
        // argument 15.
        const uchar set[] = {2, 60, 0, 0};
        link.sendCommand(15, Opcode::setChannelLevel, 1, 2, set, 4);
        QTRY_COMPARE(listener.frames.size(), 1);
        QCOMPARE(opcodeOf(listener.frames[0]), quint16(Opcode::reply(Opcode::setChannelLevel)));
        QCOMPARE(contentOf(listener.frames[0]), bytes({2, 0xF8, 60}));
        const uchar read[] = {2};
        link.sendCommand(12, Opcode::readChannelStatus, 1, 2, read, 1);
        QTRY_COMPARE(listener.frames.size(), 2);
        QCOMPARE(opcodeOf(listener.frames[1]), quint16(Opcode::reply(Opcode::readChannelStatus)));
        // The answer starts with the channel count and then gives one level per channel, although
        // the request named only channel 2. The 60 therefore stands at index 2, and the other
        // three channels are still 0.
        QCOMPARE(contentOf(listener.frames[1]), bytes({4, 0, 60, 0, 0}));
        QCOMPARE(m_sim.device(1, 2)->lightLevel(2), 60);
    }

    void airConditionerSetThenRead()
    {
        BroadcastSocket link;
        openLocal(link);
        Listener listener(link);
        // Long form for the second air conditioner: [n, status, cool, mode/speed, 1, heat, auto, dry, 0].
        const uchar set[] = {1, 1, 26, 0x12, 1, 19, 21, 25, 0};
        link.sendCommand(20, Opcode::setAcStatus, 1, 3, set, 9);
        QTRY_COMPARE(listener.frames.size(), 1);
        // A frame is 27 bytes plus its content, so 39 bytes mean 12 bytes of content.
        QCOMPARE(listener.frames[0].size(), 39);
        QCOMPARE(opcodeOf(listener.frames[0]), quint16(Opcode::reply(Opcode::setAcStatus)));
        const uchar read[] = {1};
        link.sendCommand(12, Opcode::readAcStatus, 1, 3, read, 1);
        QTRY_COMPARE(listener.frames.size(), 2);
        const QByteArray state = contentOf(listener.frames[1]);
        QCOMPARE(listener.frames[1].size(), 39);
        // The leading 0xF8 marks the long form, followed by the index 1. The values that were set
        // come back in other places: cool 26 and mode/speed 0x12 first, then heat 19, auto 21 and
        // dry 25. The 23 was not in the request; the simulator supplies it.
        QCOMPARE(state, bytes({0xF8, 1, 1, 26, 0x12, 0, 23, 19, 0, 21, 25, 0}));
        // The first one is untouched: short form, 37 bytes.
        link.sendCommand(11, Opcode::readAcStatus, 1, 3, nullptr, 0);
        QTRY_COMPARE(listener.frames.size(), 3);
        QCOMPARE(listener.frames[2].size(), 37);
        // Without content the request means the first air conditioner. The short answer has 37 -
        // 27 = 10 content bytes and begins with the index itself, 0 here, not with 0xF8.
        QCOMPARE(int(quint8(contentOf(listener.frames[2])[0])), 0);
    }

    // "delivered" counts the frames handed to the Listener, and "accepted" counts those that also
    // pass checkRecvBuff_0xAAAA. The two differ where the link passes on a damaged frame and
    // leaves its rejection to the check.
    void faults_data()
    {
        QTest::addColumn<int>("faults");
        QTest::addColumn<int>("delivered");
        QTest::addColumn<int>("accepted");
        QTest::newRow("none") << int(BusSimulator::NoFault) << 1 << 1;
        QTest::newRow("silence") << int(BusSimulator::Silence) << 0 << 0;
        QTest::newRow("bad CRC") << int(BusSimulator::BadCrc) << 1 << 0;
        QTest::newRow("wrong target") << int(BusSimulator::WrongTarget) << 1 << 0;
        QTest::newRow("truncated") << int(BusSimulator::Truncated) << 1 << 0;
        // Delivered is 1, not 2: the empty or oversized datagram must not reach listeners, nor
        // stop the good reply behind it from being read.
        QTest::newRow("empty datagram first") << int(BusSimulator::Empty) << 1 << 1;
        QTest::newRow("oversized datagram first") << int(BusSimulator::Oversized) << 1 << 1;
        // The link does not filter repeats, so both copies arrive and both are valid.
        QTest::newRow("duplicate") << int(BusSimulator::Duplicate) << 2 << 2;
    }
    void faults()
    {
        QFETCH(int, faults);
        QFETCH(int, delivered);
        QFETCH(int, accepted);
        BroadcastSocket link;
        openLocal(link);
        Listener listener(link);
        m_sim.setFaults(BusSimulator::Faults(faults));
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        // The faults may be switched off only once the simulator has the first request; earlier,
        // that request could be answered without the fault under test.
        QVERIFY(m_sim.waitForFrames(1));
        // A clean second exchange marks the end of what the first one produced.
        m_sim.setFaults(BusSimulator::NoFault);
        const uchar read[] = {1};
        link.sendCommand(12, Opcode::readChannelStatus, 1, 2, read, 1);
        // The marker's opcode differs from the first request's, so it can be recognised. Waiting
        // for it also works for silence, where there is no reply to wait for. The isEmpty() test
        // comes first because last() needs a non-empty list.
        QTRY_VERIFY(!listener.frames.isEmpty() && opcodeOf(listener.frames.last()) == Opcode::reply(Opcode::readChannelStatus));
        // All but the marker belong to the first exchange. With the duplicate fault the list holds
        // three frames, and two remain here.
        const QList<QByteArray> first = listener.frames.mid(0, listener.frames.size() - 1);
        QCOMPARE(first.size(), delivered);
        int ok = 0;
        for (const QByteArray& f : first)
            ok += link.checkRecvBuff_0xAAAA(u(f), f.size()) ? 1 : 0;
        QCOMPARE(ok, accepted);
    }

    void delayedAndWrongDevice()
    {
        BroadcastSocket link;
        openLocal(link);
        Listener listener(link);
        m_sim.setDelay(40);
        m_sim.setFaults(BusSimulator::WrongDevice);
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        QVERIFY(m_sim.waitForFrames(1));
        // The delay keeps the reply back after the request has arrived, so nothing may have been
        // handed out yet; the next line then waits for it.
        QCOMPARE(listener.frames.size(), 0);
        QTRY_COMPARE(listener.frames.size(), 1);
        // The frame is intact, so the check accepts it even though it names device 3 and the
        // request went to device 2.
        QVERIFY(link.checkRecvBuff_0xAAAA(u(listener.frames[0]), listener.frames[0].size()));
        QCOMPARE(int(quint8(listener.frames[0][18])), 3); // the receiver's sender check drops it
    }

    // These signals work without createSocket(), since the link serves here only as a carrier
    // between other objects.
    void signalBus()
    {
        BroadcastSocket link;
        QSignalSpy page(&link, &BroadcastSocket::signalsPageIdChanged);
        QSignalSpy enter(&link, &BroadcastSocket::signalsPageEnter);
        QSignalSpy message(&link, &BroadcastSocket::signalsAppendMessage);
        emit link.signalsPageIdChanged("Home", "Home");
        emit link.signalsPageEnter();
        universalSwitchMessage msg{};
        msg.universal_switch_no = 7;
        emit link.signalsAppendMessage(msg);
        QCOMPARE(page.size(), 1);
        // Two arguments were emitted but the signal has four. The defaults are filled in at the
        // call, so the spy records two empty strings as well.
        QCOMPARE(page[0], (QList<QVariant>{"Home", "Home", QString(), QString()}));
        QCOMPARE(enter[0], (QList<QVariant>{QString(), QString()}));
        QCOMPARE(message.size(), 1);
        QCOMPARE(message[0][0].value<universalSwitchMessage>().universal_switch_no, 7);
    }

    // Qt calls slots in the order they were connected. The expected a, b, a, b also shows that
    // each frame reaches both listeners before the next one is handed out; a batch per listener
    // would give a, a, b, b.
    void listenersInOrder()
    {
        BroadcastSocket link;
        openLocal(link);
        QStringList order;
        connect(&link, &BroadcastSocket::dataIsComming, this, [&order](quint8*, qlonglong) { order << "a"; });
        connect(&link, &BroadcastSocket::dataIsComming, this, [&order](quint8*, qlonglong) { order << "b"; });
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        QTRY_COMPARE(order.size(), 4);
        QCOMPARE(order, QStringList({"a", "b", "a", "b"}));
    }

    void safetyCheckReadsPending()
    {
        BroadcastSocket link;
        openLocal(link);
        Listener listener(link);
        QUdpSocket raw;
        QVERIFY(raw.bind(kLocal, 0));
        const QByteArray frame = SimFrame::command(bytes({127, 0, 0, 1}), 1, 2, 0, Opcode::reply(Opcode::readFirmwareVersion), 1, 254, "x");
        QCOMPARE(raw.writeDatagram(frame, kLocal, link.udpLocalPort()), qint64(frame.size()));
        // Loopback delivers at once; the timer's slot reads without the event loop.
        QVERIFY(QMetaObject::invokeMethod(&link, "slotsSafetyCheck"));
        QCOMPARE(listener.frames, QList<QByteArray>{frame});
        // The socket's notification for this datagram may still be pending. Handling it now must
        // neither deliver the frame again nor invent one.
        QCoreApplication::processEvents();
        QCOMPARE(listener.frames.size(), 1);
    }

    // A read notification with nothing waiting (another read emptied the socket first, as the
    // safety check can) must not leave the link deaf until the next safety check.
    void emptyNotificationKeepsListening()
    {
        BroadcastSocket link;
        openLocal(link);
        Listener listener(link);
        // The notifier is internal to Qt's socket, so it is looked up among the link's
        // descendants. Only an enabled read notifier will do, as that is the one the event loop
        // would wake.
        QSocketNotifier* readNotifier = nullptr;
        for (QSocketNotifier* notifier : link.findChildren<QSocketNotifier*>())
            if (notifier->type() == QSocketNotifier::Read && notifier->isEnabled())
                readNotifier = notifier;
        QVERIFY(readNotifier);
        // Sending the event by hand imitates the system reporting data while the socket is empty.
        // A QUdpSocket stops announcing datagrams after a readyRead that is not followed by a
        // read, so the link has to read even when it finds nothing.
        QEvent wake(QEvent::SockAct);
        QCoreApplication::sendEvent(readNotifier, &wake);
        QCOMPARE(listener.frames.size(), 0);

        QUdpSocket raw;
        QVERIFY(raw.bind(kLocal, 0));
        const QByteArray frame = SimFrame::command(bytes({127, 0, 0, 1}), 1, 2, 0,
                                                   Opcode::reply(Opcode::readFirmwareVersion), 1, 254, "x");
        for (int i = 0; i < 3; ++i)
            QCOMPARE(raw.writeDatagram(frame, kLocal, link.udpLocalPort()), qint64(frame.size()));
        // Well before the safety check's second.
        QTRY_COMPARE_WITH_TIMEOUT(listener.frames.size(), 3, 500);
    }

    // Each row gives the globals and the exact text the link must report. The rows also fix the
    // order of the checks, as the two "without mac" rows show.
    void failures_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("text");
        QTest::newRow("cloud without server") << 1 << ""
                                              << "" << kMac << "invalid server ip or domain name!";
        // The server name is bad as well, yet the MAC is what gets reported: it is checked before
        // the name is looked up.
        QTest::newRow("cloud without mac") << 1 << "bad..name"
                                           << ""
                                           << ""
                                           << "invalid mac address!";
        QTest::newRow("cloud bad name") << 1 << "bad..name"
                                        << "" << kMac << "failed to parse host name bad..name!";
        QTest::newRow("dns without domain") << 2 << ""
                                            << "" << kMac << "invalid domain name by router!";
        QTest::newRow("dns without mac") << 2 << ""
                                         << "bad..name"
                                         << ""
                                         << "invalid mac address!";
        QTest::newRow("dns bad name") << 2 << ""
                                      << "bad..name" << kMac << "failed to parse host name bad..name!";
        // Styles 0, 1 and 2 are the known ones, so 3 is the first value that must be refused.
        QTest::newRow("unknown style") << 3 << ""
                                       << "" << kMac << "unknown network style 3!";
    }
    void failures()
    {
        QFETCH(int, style);
        QFETCH(QString, server);
        QFETCH(QString, domain);
        QFETCH(QString, mac);
        QFETCH(QString, text);
        // Qt refuses this name before any lookup leaves the machine.
        QVERIFY(QUrl::toAce("bad..name").isEmpty());
        gl_net_style = style;
        gl_server_ip = server;
        gl_domain_name = domain;
        gl_ip_port_mac = mac;
        BroadcastSocket link;
        QSignalSpy spy(&link, &BroadcastSocket::signalsNetworkConnectState);
        // The spy is connected before this call because the failure is reported while
        // createSocket() runs; a later spy would miss it.
        QVERIFY(!link.createSocket());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toBool(), false);
        QCOMPARE(spy[0][1].toString(), text);
        // Sends do nothing afterwards.
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        QCoreApplication::processEvents();
        // init() cleared the simulator's record, so 0 means that nothing was sent after the failed
        // opening.
        QCOMPARE(m_sim.receivedCount(), 0);
    }

    void bindFailure()
    {
        QUdpSocket holder; // exclusive: the link cannot share this port
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
        BroadcastSocket link;
        // openLocal() cannot be used here: it asks for port 0 and requires success, while this
        // test needs the port that holder already has.
        link.setUdpBindPort(holder.localPort());
        link.setBroadcastOverride(kLocal);
        QSignalSpy spy(&link, &BroadcastSocket::signalsNetworkConnectState);
        QVERIFY(!link.createSocket());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][1].toString(), QString("failed to bind %1!").arg(holder.localPort()));
    }

    void cloudRoundTripAndLogin()
    {
        RelaySimulator relay;
        startRelay(relay);
        BroadcastSocket link;
        openCloud(link, relay);
        // Checked without a turn of the event loop, so createSocket() must have completed the
        // connection before it returned true.
        QVERIFY(link.isConnected());
        QCOMPARE(link.targetAddress(), kLocal);
        Listener listener(link);
        const QByteArray login = cloudLogin("1234");
        link.send(u(login), login.size());
        QTRY_COMPARE(listener.frames.size(), 1);
        const QByteArray answer = listener.frames[0];
        QVERIFY(link.checkRecvBuff_0xCCCC(u(answer), answer.size()));
        QCOMPARE(answer.mid(4, 2), bytes({0x00, 0xA3}));
        // In the cloud answer the result code is at offset 13, and 0 means accepted.
        QCOMPARE(int(answer[13]), 0);
        // The bus frame now travels over the same stream as the login answer did. The relay passes
        // it to the simulator and brings the reply back, so the link has to tell 0xCCCC frames
        // from 0xAAAA frames.
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        QTRY_COMPARE(listener.frames.size(), 2);
        QVERIFY(link.checkRecvBuff_0xAAAA(u(listener.frames[1]), listener.frames[1].size()));
        QCOMPARE(opcodeOf(listener.frames[1]), quint16(Opcode::reply(Opcode::readFirmwareVersion)));
        QCOMPARE(m_sim.received().last().opcode, quint16(Opcode::readFirmwareVersion));
        // A wrong password is answered with code 3.
        const QByteArray wrong = cloudLogin("9999");
        link.send(u(wrong), wrong.size());
        QTRY_COMPARE(listener.frames.size(), 3);
        QCOMPARE(int(listener.frames[2][13]), 3);
    }

    // Password and MAC are what the relay is told to expect; the frames carry "1234" and kMac in
    // every row. The two login kinds number their results differently: code 1 is a MAC error in
    // the cloud answer but success in the router answer. The router also has a separate code, 5,
    // for both being wrong.
    void loginCodes_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<int>("code");
        QTest::newRow("cloud ok") << true << "1234" << kMac << 0;
        QTest::newRow("cloud MAC error") << true << "1234"
                                         << "00-11-22-33-44-55-66-78" << 1;
        QTest::newRow("cloud password error") << true << "12" << kMac << 3;
        QTest::newRow("router ok") << false << "1234" << kMac << 1;
        QTest::newRow("router password error") << false << "" << kMac << 3;
        QTest::newRow("router MAC error") << false << "1234"
                                          << "ff-11-22-33-44-55-66-77" << 4;
        QTest::newRow("router both wrong") << false << "x"
                                           << "ff" << 5;
    }
    void loginCodes()
    {
        QFETCH(bool, cloud);
        QFETCH(QString, password);
        QFETCH(QString, mac);
        QFETCH(int, code);
        RelaySimulator relay;
        startRelay(relay);
        // Must follow startRelay(), which sets the matching credentials.
        relay.setCredentials(password, mac); // the relay expects other values than the frames carry
        BroadcastSocket link;
        if (cloud) {
            openCloud(link, relay);
        } else {
            gl_net_style = 2;
            gl_domain_name = "127.0.0.1";
            link.setUdpBindPort(0);
            link.setUdpPortOwn(true);
            link.setUdpTargetPort(relay.udpPort());
            QVERIFY(link.createSocket());
        }
        Listener listener(link);
        const QByteArray login = cloud ? cloudLogin("1234") : routerLogin("1234");
        link.send(u(login), login.size());
        QTRY_COMPARE(listener.frames.size(), 1);
        const QByteArray answer = listener.frames[0];
        QVERIFY(link.checkRecvBuff_0xCCCC(u(answer), answer.size()));
        QCOMPARE(answer.mid(4, 2), cloud ? bytes({0x00, 0xA3}) : bytes({0x00, 0xA4}));
        // The router answer is shorter in front of its result code, which stands at offset 9, not
        // 13.
        QCOMPARE(int(answer[cloud ? 13 : 9]), code);
    }

    void cloudRequiresLogin()
    {
        RelaySimulator relay;
        startRelay(relay);
        relay.setRequireLogin(true);
        BroadcastSocket link;
        openCloud(link, relay);
        Listener listener(link);
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        // The relay must have seen the command before the login goes out; otherwise the test would
        // not show that a command sent too early is dropped.
        QVERIFY(relay.waitForFrames(1));
        const QByteArray login = cloudLogin("1234");
        link.send(u(login), login.size());
        QTRY_COMPARE(listener.frames.size(), 1); // only the login answer
        // Not forwarded at all, and not held back for after the login either. The same command
        // sent again below gets through.
        QCOMPARE(m_sim.receivedCount(), 0);
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        QTRY_COMPARE(listener.frames.size(), 2);
        QCOMPARE(opcodeOf(listener.frames[1]), quint16(Opcode::reply(Opcode::readFirmwareVersion)));
    }

    // TCP keeps no frame borders, so the link has to cut the stream itself. Frame a is 27 + 3 = 30
    // bytes long and b is 27 + 2 = 29; each write below places the border differently.
    void cloudSplitAndJoinedReplies()
    {
        RelaySimulator relay;
        startRelay(relay);
        BroadcastSocket link;
        openCloud(link, relay);
        // The link may count as connected before the relay has accepted the client, and
        // writeToClients() needs a client to write to.
        QVERIFY(relay.waitForClients(1));
        Listener listener(link);
        const QByteArray a =
            SimFrame::command(bytes({127, 0, 0, 1}), 1, 2, 0, Opcode::reply(Opcode::setChannelLevel), 1, 254, bytes({1, 0xF8, 50}));
        const QByteArray b =
            SimFrame::command(bytes({127, 0, 0, 1}), 1, 2, 0, Opcode::reply(Opcode::readChannelStatus), 1, 254, bytes({1, 50}));
        // One reply in two reads.
        relay.writeToClients(a.left(11));
        // qWait() runs the event loop, so the first part is really read before the count is
        // checked and cannot merge with the second part.
        QTest::qWait(50);
        QCOMPARE(listener.frames.size(), 0);
        relay.writeToClients(a.mid(11));
        QTRY_COMPARE(listener.frames.size(), 1);
        QCOMPARE(listener.frames[0], a);
        // Two replies in one read.
        relay.writeToClients(a + b);
        QTRY_COMPARE(listener.frames.size(), 3);
        QCOMPARE(listener.frames[1], a);
        QCOMPARE(listener.frames[2], b);
        // One and a half frames: the whole one now, the rest when it is complete.
        relay.writeToClients(a + b.left(10));
        QTRY_COMPARE(listener.frames.size(), 4);
        QCOMPARE(listener.frames[3], a);
        relay.writeToClients(b.mid(10));
        QTRY_COMPARE(listener.frames.size(), 5);
        QCOMPARE(listener.frames[4], b);
        // The relay's own splitting, through a real request.
        relay.setSplitReplies(true, 30);
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        QTRY_COMPARE(listener.frames.size(), 6);
        QVERIFY(link.checkRecvBuff_0xAAAA(u(listener.frames[5]), listener.frames[5].size()));
    }

    // A relay header whose frame never completes holds back the frames behind it only for
    // the stream's fixed wait: a login reply, and a trickle of 30-byte replies.
    void cloudStuckHeaderReleasesWhatFollows_data()
    {
        QTest::addColumn<int>("trickle");
        QTest::newRow("login reply behind it") << 0;
        QTest::newRow("trickle of replies behind it") << 4;
    }
    void cloudStuckHeaderReleasesWhatFollows()
    {
        QFETCH(int, trickle);
        RelaySimulator relay;
        startRelay(relay);
        BroadcastSocket link;
        // Set before the connection is opened, so that the shorter wait applies from the first
        // byte.
        link.setStreamWait(100);
        openCloud(link, relay);
        QVERIFY(relay.waitForClients(1));
        Listener listener(link);
        QList<QByteArray> sent;
        // Row 0 puts a relay frame behind the stuck header, the other row four bus frames, so
        // recovery is tried with both kinds of frame start. The index i in the content makes the
        // frames distinct, and a lost or swapped one shows up in the comparison.
        if (trickle == 0)
            sent << SimFrame::relay(Frame::kCloudLoginReply, bytes({0, 0, 0, 0, 0, 0, 0, 0}));
        for (int i = 0; i < trickle; ++i)
            sent << SimFrame::command(bytes({127, 0, 0, 1}), 1, 2, 0, Opcode::reply(Opcode::readChannelStatus), 1,
                                      254, bytes({1, i, 50}));
        // A relay frame start with length 0x0100, which is 256. The four replies bring only 120
        // bytes, so the header can never be satisfied and only the wait can end it.
        relay.writeToClients(bytes({0xCC, 0xCC, 0x01, 0x00}));
        for (const QByteArray& frame : sent) {
            if (trickle)
                QCOMPARE(frame.size(), 30);
            relay.writeToClients(frame);
        }
        // Far fewer than the 256 bytes the header asks for ever arrive.
        QTRY_COMPARE_WITH_TIMEOUT(listener.frames, sent, 5000);
        // Later frames pass at once.
        relay.writeToClients(sent.first());
        QTRY_COMPARE(listener.frames.size(), sent.size() + 1);
    }

    void cloudDropped()
    {
        RelaySimulator relay;
        startRelay(relay);
        BroadcastSocket link;
        openCloud(link, relay);
        QVERIFY(relay.waitForClients(1));
        // Connected after the opening, so the spy holds nothing but the drop.
        QSignalSpy spy(&link, &BroadcastSocket::signalsNetworkConnectState);
        relay.dropClients();
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toBool(), false);
        QCOMPARE(spy[0][1].toString(), QString("disconnect from 127.0.0.1!"));
        // Reopening while connected reports nothing for the aborted socket.
        QVERIFY(relay.waitForClients(0));
        openCloud(link, relay);
        QVERIFY(relay.waitForClients(1));
        // The report of the drop is still in the spy. After this, any signal comes from the second
        // createSocket(), which replaces a live connection and must stay silent about it.
        spy.clear();
        QVERIFY(link.createSocket());
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 0);
    }

    void cloudUnreachable()
    {
        // Listening once and closing again gives a port number on which nothing answers, without
        // relying on a fixed one.
        QTcpServer probe;
        QVERIFY(probe.listen(kLocal, 0));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        gl_net_style = 1;
        gl_server_ip = "127.0.0.1";
        BroadcastSocket link;
        link.setRelayPort(closedPort);
        link.setConnectTimeout(500);
        QSignalSpy spy(&link, &BroadcastSocket::signalsNetworkConnectState);
        QVERIFY(!link.createSocket());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][1].toString(), QString("failed to connect to 127.0.0.1!"));
    }

    void dnsRoundTripAndFilter()
    {
        RelaySimulator relay;
        startRelay(relay);
        gl_net_style = 2;
        gl_domain_name = "localhost";
        // The filter also lets the link's own host address through. With loopback there, every
        // sender in this test would pass and the router rule would not be tested.
        gl_host_ip = "192.0.2.1"; // not loopback: only the router's replies pass
        BroadcastSocket link;
        link.setId(1, 254);
        link.setUdpBindPort(0);
        link.setUdpPortOwn(true);
        link.setUdpTargetPort(relay.udpPort());
        QVERIFY(link.createSocket());
        QCOMPARE(link.routerAddress(), QString("127.0.0.1"));
        QCOMPARE(link.targetAddress(), kLocal);
        Listener listener(link);

        const QByteArray login = routerLogin("1234");
        link.send(u(login), login.size());
        QTRY_COMPARE(listener.frames.size(), 1);
        QCOMPARE(listener.frames[0].mid(4, 2), bytes({0x00, 0xA4}));
        QCOMPARE(int(listener.frames[0][9]), 1);

        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        QTRY_COMPARE(listener.frames.size(), 2);
        QCOMPARE(opcodeOf(listener.frames[1]), quint16(Opcode::reply(Opcode::readFirmwareVersion)));

        // A reply from a third host (127.0.0.2) is dropped by the sender filter.
        const QByteArray frame = SimFrame::command(bytes({127, 0, 0, 1}), 1, 2, 0, Opcode::reply(Opcode::readFirmwareVersion), 1, 254, "z");
        QUdpSocket third;
        if (!third.bind(QHostAddress("127.0.0.2"), 0))
            QSKIP("127.0.0.2 is not usable here");
        third.writeDatagram(frame, kLocal, link.udpLocalPort());
        // The stray frame was sent first, so it is ahead of the router's answer. If the filter let
        // it through, it would be frames[2] and its content would be "z"; no fixed waiting time is
        // needed to show that it was dropped.
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0); // the router's answer follows it
        QTRY_COMPARE(listener.frames.size(), 3);
        QCOMPARE(opcodeOf(listener.frames[2]), quint16(Opcode::reply(Opcode::readFirmwareVersion)));
        QVERIFY(contentOf(listener.frames[2]) != QByteArray("z"));
    }

    void relayedCommand()
    {
        RelaySimulator relay;
        startRelay(relay);
        BroadcastSocket link;
        openLocal(link);
        Listener listener(link);
        // Puts a complete bus frame, with its own checksum, inside a relay frame. The body is a
        // zero byte, password, MAC and the inner frame, in that order.
        auto wrapped = [](const QString& password) {
            QByteArray inner =
                SimFrame::command(bytes({127, 0, 0, 1}), 1, 254, 0xCCC3, Opcode::readFirmwareVersion, 1, 2, QByteArray());
            QByteArray body = bytes({0});
            body += SimFrame::passwordBytes(password);
            body += SimFrame::macBytes(kMac);
            body += inner;
            return SimFrame::relay(Frame::kRelayCommand, body);
        };
        const QByteArray good = wrapped("1234");
        // This overload names the receiver, so the frame goes to the relay although the link was
        // opened towards the simulator.
        link.send(u(good), good.size(), kLocal, relay.udpPort());
        QTRY_COMPARE(listener.frames.size(), 1);
        const QByteArray answer = listener.frames[0];
        QVERIFY(link.checkRecvBuff_0xCCCC(u(answer), answer.size()));
        QCOMPARE(answer.mid(4, 2), bytes({0x00, 0xB3}));
        QCOMPARE(int(answer[15]), 0);
        // The inner reply starts at offset 16, behind the result code at 15, and the outer
        // checksum takes the last two bytes, hence 16 + 2 = 18. For the 35-byte firmware reply the
        // whole answer is 53 bytes.
        const QByteArray inner = answer.mid(16, answer.size() - 18);
        QCOMPARE(opcodeOf(inner), quint16(Opcode::reply(Opcode::readFirmwareVersion)));
        QVERIFY(link.checkRecvBuff_0xAAAA(u(inner), inner.size()));
        const QByteArray bad = wrapped("0000");
        link.send(u(bad), bad.size(), kLocal, relay.udpPort());
        QTRY_COMPARE(listener.frames.size(), 2);
        QCOMPARE(int(listener.frames[1][15]), 3);
    }

    // In style 0 the former cloud server may send relay frames but no plain ones, while other
    // hosts may send plain ones. In style 2 only the own host and the router pass, and a relay
    // frame from a third host gains nothing by its kind.
    void senderFilter_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("relayFrame");
        QTest::addColumn<bool>("accepted");
        // After a cloud opening at 127.0.0.1 the link is reopened in this style.
        QTest::newRow("local: plain frame from former server") << 0 << "127.0.0.1" << false << false;
        QTest::newRow("local: relay frame from former server") << 0 << "127.0.0.1" << true << true;
        QTest::newRow("local: plain frame from elsewhere") << 0 << "10.1.1.1" << false << true;
        QTest::newRow("dns: own host") << 2 << "192.0.2.1" << false << true;
        QTest::newRow("dns: router") << 2 << "127.0.0.1" << false << true;
        QTest::newRow("dns: third host") << 2 << "10.1.1.1" << false << false;
        QTest::newRow("dns: relay frame from third host") << 2 << "10.1.1.1" << true << false;
    }
    void senderFilter()
    {
        QFETCH(int, style);
        QFETCH(QString, sender);
        QFETCH(bool, relayFrame);
        QFETCH(bool, accepted);
        RelaySimulator relay;
        startRelay(relay);
        BroadcastSocket link;
        openCloud(link, relay);
        gl_host_ip = "192.0.2.1";
        gl_net_style = style;
        gl_domain_name = "127.0.0.1";
        link.setUdpBindPort(0);
        link.setUdpPortOwn(true);
        link.setUdpTargetPort(m_sim.port());
        link.setBroadcastOverride(kLocal);
        QVERIFY(link.createSocket());
        const QByteArray data =
            relayFrame ? SimFrame::relay(Frame::kRouterLoginReply, QByteArray(4, '\0'))
                       : SimFrame::command(bytes({127, 0, 0, 1}), 1, 2, 0, Opcode::reply(Opcode::readFirmwareVersion), 1, 254, QByteArray());
        QCOMPARE(link.isValid(QHostAddress(sender), u(data), data.size()), accepted);
    }

private:
    // The helpers are under plain private, not private slots, or Qt Test would run them as tests.
    // The override replaces the broadcast address with loopback, and bind port 0 lets the system
    // choose, so the real port is known only after createSocket().
    void openLocal(BroadcastSocket& link)
    {
        gl_net_style = 0;
        link.setId(1, 254);
        link.setUdpBindPort(0);
        link.setUdpPortOwn(true);
        link.setBroadcastOverride(kLocal);
        link.setUdpTargetPort(m_sim.port());
        QVERIFY(link.createSocket());
        QVERIFY(link.udpLocalPort() != 0);
        QCOMPARE(link.targetAddress(), kLocal);
    }

    // The two zeros let the system choose the TCP and UDP ports, which tests read back through
    // tcpPort() and udpPort(). The gateway needs the simulator's actual port, so m_sim must
    // already be running, as init() ensures.
    void startRelay(RelaySimulator& relay)
    {
        QVERIFY(relay.start(0, 0));
        QVERIFY(relay.setGateway(m_sim.address(), m_sim.port()));
        relay.setCredentials("1234", kMac);
    }

    // The relay must be started first, because its TCP port is read here. The same link can be
    // passed in again to reopen it, as cloudDropped() does.
    void openCloud(BroadcastSocket& link, RelaySimulator& relay)
    {
        gl_net_style = 1;
        gl_server_ip = "127.0.0.1";
        link.setId(1, 254);
        link.setRelayPort(relay.tcpPort());
        QVERIFY(link.createSocket());
    }

    // Shared by all tests, started by init() and stopped by cleanup() around each row, so its port
    // can differ from row to row and has to be asked for each time.
    BusSimulator m_sim;
};

// Runs with a QCoreApplication, so no display is needed; sockets and timers only need its event
// loop.
QTEST_GUILESS_MAIN(TestLinkStyles)
#include "tst_link_styles.moc"
