// Link benchmarks on loopback: request/reply round trips through the link and
// the bus simulator against raw QUdpSocket round trips, and the delivery of
// one datagram to 1, 100 and 1,000 listeners that each check it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUdpSocket>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "sim/BusSimulator.h"
#include "store/StoreGlobals.h"

namespace
{

// One address serves as bind address, as target and as the host bytes of the prepared reply, so
// the traffic stays on the loopback interface.
const QHostAddress kLocal(QHostAddress::LocalHost);

// A receiver as the device items are: copy into its own zeroed buffer, check.
class CheckingListener : public QObject
{
public:
    // The link must outlive the listener, which keeps a reference to it for the check on every
    // delivery.
    explicit CheckingListener(BroadcastSocket& link) : m_link(link)
    {
        connect(&link, &BroadcastSocket::dataIsComming, this, &CheckingListener::dataIsComming);
    }
    // Runs once per delivered datagram and does a device item's share of the work: zero 8 KiB,
    // copy, check. That cost, times the number of listeners, is what the delivery figures measure.
    void dataIsComming(quint8* recvBuff, qlonglong recvLength)
    {
        unsigned char buffer[8192];
        std::memset(buffer, 0, sizeof(buffer));
        std::memcpy(buffer, recvBuff, size_t(recvLength));
        // 1 and 2 are the values main also gives to sim.addDevice and to the prepared reply, so
        // that reply counts as accepted.
        if (m_link.checkRecvBuff_0xAAAA(buffer, recvLength) && buffer[17] == 1 && buffer[18] == 2)
            ++accepted;
    }
    int accepted = 0;

private:
    BroadcastSocket& m_link;
};

// Tests the condition before it waits, so a condition already true returns at once.
// WaitForMoreEvents sleeps between events instead of burning the processor. There is no time
// limit: an event handled in this thread has to make the condition true.
void spinUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Mean microseconds for one request and its answer. Request i + 1 is sent only after more than i
// deliveries were counted, so requests never pile up. count must be above zero because it divides
// the total: 5,000 rounds in 400 ms give 80 us.
double linkRoundTrips(BroadcastSocket& link, int count)
{
    int replies = 0;
    auto c = QObject::connect(&link, &BroadcastSocket::dataIsComming,
                              [&replies](quint8*, qlonglong) { ++replies; });
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        link.sendCommand(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
        spinUntil([&] { return replies > i; });
    }
    const double us = t.nsecsElapsed() / 1000.0 / count;
    // The lambda holds a reference to the local replies, so the connection must end before this
    // function returns; the link lives on.
    QObject::disconnect(c);
    return us;
}

// The same loop as linkRoundTrips without the link: a plain socket sends the captured bytes and
// counts datagrams without looking into them. The answers have to come back to the free port this
// socket was bound to.
double rawRoundTrips(const QByteArray& request, quint16 port, int count)
{
    QUdpSocket socket;
    socket.bind(kLocal, 0);
    int replies = 0;
    QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
        char buffer[8192];
        // Reads until nothing is pending, because one readyRead can stand for several datagrams
        // and is not repeated while some are left unread.
        while (socket.hasPendingDatagrams()) {
            socket.readDatagram(buffer, sizeof(buffer));
            ++replies;
        }
    });
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        socket.writeDatagram(request, kLocal, port);
        spinUntil([&] { return replies > i; });
    }
    return t.nsecsElapsed() / 1000.0 / count;
}

// Raw echo pair, no simulator: the floor of a loopback round trip in Qt.
double rawEchoRoundTrips(const QByteArray& request, int count)
{
    // The echo socket lives in the same thread as the sender, so the event loop turned by
    // spinUntil in rawRoundTrips also runs this handler.
    QUdpSocket echo;
    echo.bind(kLocal, 0);
    QObject::connect(&echo, &QUdpSocket::readyRead, [&] {
        char buffer[8192];
        while (echo.hasPendingDatagrams()) {
            QHostAddress from;
            quint16 port = 0;
            const qint64 n = echo.readDatagram(buffer, sizeof(buffer), &from, &port);
            echo.writeDatagram(buffer, n, from, port);
        }
    });
    return rawRoundTrips(request, echo.localPort(), count);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    gl_host_ip = "127.0.0.1";
    gl_net_style = 0;

    BusSimulator sim;
    // Port 0 lets the system choose a free port; sim.port() is therefore read only after the
    // start.
    if (!sim.start(0)) {
        std::printf("cannot start the simulator\n");
        return 1;
    }
    sim.addDevice(1, 2).setLightChannels(4);

    BroadcastSocket link;
    link.setId(1, 254);
    link.setUdpBindPort(0);
    link.setBroadcastOverride(kLocal);
    link.setUdpTargetPort(sim.port());
    if (!link.createSocket()) {
        std::printf("cannot open the link\n");
        return 1;
    }
    // One request goes through the link so that its exact bytes can be taken from the simulator.
    // The raw loops then send the same frame, and the figures differ by the path and not by the
    // content.
    link.setSendBuff(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0);
    link.send();
    spinUntil([&] { return sim.receivedCount() >= 1; });
    const QByteArray request = sim.received().first().raw;
    sim.clearReceived();

    const int rounds = 5000;
    linkRoundTrips(link, 200); // warm up
    rawRoundTrips(request, sim.port(), 200);
    const double viaLink = linkRoundTrips(link, rounds);
    const double viaRaw = rawRoundTrips(request, sim.port(), rounds);
    const double echo = rawEchoRoundTrips(request, rounds);
    std::printf("round trips (%d each, loopback)\n", rounds);
    std::printf("  link -> simulator -> link       %8.1f us\n", viaLink);
    std::printf("  raw QUdpSocket -> simulator     %8.1f us   (link/raw = %.2f)\n", viaRaw, viaLink / viaRaw);
    std::printf("  raw QUdpSocket echo (no sim)    %8.1f us\n", echo);

    // Delivery of one datagram to many checking listeners.
    QUdpSocket sender;
    sender.bind(kLocal, 0);
    // Built once, from 1, 2 to 1, 254, the pair given to link.setId.
    const QByteArray reply =
        SimFrame::command(SimFrame::hostBytes(kLocal), 1, 2, 0, Opcode::reply(Opcode::readFirmwareVersion), 1, 254, "SIM-1.00");
    std::printf("one datagram to N listeners (receive, filter, emit, each copies and checks)\n");
    std::vector<std::unique_ptr<CheckingListener>> listeners;
    for (int target : {1, 100, 1000}) {
        // Listeners are added to those already there: 1, then 99 more, then 900 more. They are
        // held by pointer because a QObject cannot be moved when the vector grows.
        while (int(listeners.size()) < target)
            listeners.push_back(std::make_unique<CheckingListener>(link));
        const int reps = 2000;
        qint64 total = 0;
        qint64 worst = 0;
        for (int i = 0; i < reps; ++i) {
            sender.writeDatagram(reply, kLocal, link.udpLocalPort());
            // Started after the send, so the figure covers reading and delivery only. No event
            // loop runs in between that could take the datagram first.
            QElapsedTimer t;
            t.start();
            QMetaObject::invokeMethod(&link, "slotsSafetyCheck"); // reads and delivers at once
            const qint64 ns = t.nsecsElapsed();
            total += ns;
            worst = qMax(worst, ns);
        }
        int accepted = 0;
        for (const auto& l : listeners)
            accepted += l->accepted;
        // When each delivery passes, the sum is listeners times repetitions: 100 listeners give
        // 200,000.
        std::printf("  %5d listeners   mean %8.1f us   worst %8.1f us   (checks passed: %d)\n", target,
                    total / 1000.0 / reps, worst / 1000.0, accepted);
        // The listeners stay for the next, larger group, so their counts start again from zero.
        for (const auto& l : listeners)
            l->accepted = 0;
    }
    return 0;
}
