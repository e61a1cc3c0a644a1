/*
 * Plays a gateway with bus devices over a UDP socket on 127.0.0.1. readPending() records a
 * datagram, remembers its sender and lets answer() collect the replies of the addressed devices. A
 * reply is then held, delayed or passed at once to deliver(), which applies the faults that change
 * what is sent. Datagrams leave through write(), which keeps the counts per port. start() must
 * have succeeded before anything is received or sent, and the event loop must run for frames to be
 * read and delayed replies to go out.
 */
#include "sim/BusSimulator.h"

#include "sim/PortHolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#endif

namespace
{

quint16 key(quint8 subnet, quint8 device)
{
    // Subnet 1 and device 20 give 0x0114. The map is sorted by this key, so answer() asks devices
    // in order of subnet, then device.
    return quint16((subnet << 8) | device);
}

bool isLoopback(const QHostAddress& address)
{
    return address.isLoopback();
}

// How long ago (in microseconds) the kernel received the datagram last read from the socket;
// -1 when it does not say. A frame's arrival then does not depend on when the event loop
// got round to reading it. The first query turns the kernel's stamps on.
qint64 lastDatagramAgeUs(const QUdpSocket* socket)
{
#ifdef Q_OS_LINUX
    timeval stamp{};
    if (::ioctl(int(socket->socketDescriptor()), SIOCGSTAMP, &stamp) != 0)
        return -1;
    timeval now{};
    ::gettimeofday(&now, nullptr);
    // A stamp of 10 s 900000 us read at 11 s 100000 us gives 1000000 - 800000 = 200000.
    const qint64 age = (qint64(now.tv_sec) - stamp.tv_sec) * 1000000 + (qint64(now.tv_usec) - stamp.tv_usec);
    // Both times come from the wall clock, which can be set while a datagram waits, so an age
    // below zero or of a minute and more is thrown away.
    return age >= 0 && age < 60 * 1000000 ? age : -1;
#else
    Q_UNUSED(socket);
    return -1;
#endif
}

} // namespace

BusSimulator::BusSimulator(QObject* parent) : QObject(parent)
{
    // Started once here and not by start(), so arrival times stay comparable when the socket is
    // reopened.
    m_clock.start();
}

BusSimulator::~BusSimulator()
{
    stop();
}

bool BusSimulator::start(quint16 port)
{
    stop();
    m_socket = new QUdpSocket(this);
    // After a failed bind the pointer is null again, which port(), sendRaw() and deliver() take as
    // not running.
    if (!m_socket->bind(QHostAddress(QHostAddress::LocalHost), port)) {
        delete m_socket;
        m_socket = nullptr;
        return false;
    }
    lastDatagramAgeUs(m_socket); // stamps on from the first frame
    connect(m_socket, &QUdpSocket::readyRead, this, &BusSimulator::readPending);
    return true;
}

void BusSimulator::stop()
{
    // Just the sockets go: devices, recorded frames, held replies, peers and counts stay for the
    // next start().
    delete m_socket;
    m_socket = nullptr;
    delete m_otherSource;
    m_otherSource = nullptr;
}

quint16 BusSimulator::port() const
{
    return m_socket ? m_socket->localPort() : 0;
}

SimDevice& BusSimulator::addDevice(quint8 subnet, quint8 device, quint16 deviceType)
{
    // A known device is kept and given the new type, so references handed out earlier stay valid.
    auto& slot = m_devices[key(subnet, device)];
    if (!slot)
        slot = std::make_shared<SimDevice>(subnet, device, deviceType);
    else
        slot->setDeviceType(deviceType);
    return *slot;
}

SimDevice* BusSimulator::device(quint8 subnet, quint8 device)
{
    const auto it = m_devices.find(key(subnet, device));
    return it == m_devices.end() ? nullptr : it->get();
}

void BusSimulator::setReply(quint8 subnet, quint8 device, quint16 opcode, const QByteArray& content)
{
    // Looked up first, because addDevice() without a type would set a known device's type to
    // 0x0000.
    SimDevice* d = this->device(subnet, device);
    if (!d)
        d = &addDevice(subnet, device);
    d->setReply(opcode, content);
}

bool BusSimulator::waitForFrames(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Frames recorded before the call count too, unless clearReceived() was called.
    while (m_received.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return m_received.size() >= count;
}

QList<QByteArray> BusSimulator::answer(const QByteArray& datagram)
{
    QList<QByteArray> replies;
    const SimFrame request = SimFrame::parse(datagram);
    // Long requests (0xBBBB) are answered with long replies.
    const bool isLong = request.kind == SimFrame::Long;
    // Other kinds of frame and those with a wrong CRC get no answer, and no device sees them.
    if ((request.kind != SimFrame::Command && !isLong) || !request.crcOk)
        return replies;
    const bool everyone = request.targetSubnet == 0xFF && request.targetDevice == 0xFF;
    const QByteArray host = SimFrame::hostBytes(address());
    for (const auto& d : qAsConst(m_devices)) {
        if (!everyone && (d->subnet() != request.targetSubnet || d->device() != request.targetDevice))
            continue;
        quint16 replyOpcode = 0;
        QByteArray content;
        if (!d->answer(request, replyOpcode, content))
            continue;
        // Content of 300 bytes is cut to 244, in long replies as well.
        content = content.left(244);
        // The cast wraps around: device 255 becomes 0.
        const quint8 fromDevice = (m_faults & WrongDevice) ? quint8(d->device() + 1) : d->device();
        const quint8 toDevice = (m_faults & WrongTarget) ? quint8(request.device + 1) : request.device;
        if (isLong)
            replies.append(SimFrame::longFrame(host, d->subnet(), fromDevice, d->deviceType(), replyOpcode,
                                               request.subnet, toDevice, content));
        else
            replies.append(SimFrame::command(host, d->subnet(), fromDevice, d->deviceType(), replyOpcode,
                                             request.subnet, toDevice, content));
    }
    return replies;
}

bool BusSimulator::sendRaw(const QByteArray& bytes, const QHostAddress& to, quint16 port)
{
    if (!m_socket || !isLoopback(to))
        return false;
    return write(m_socket, bytes, to, port) == bytes.size();
}

qint64 BusSimulator::write(QUdpSocket* socket, const QByteArray& bytes, const QHostAddress& to, quint16 port)
{
    // Counted only where a socket takes it: sent to a port whose socket has closed, it is lost
    // on the way, and a socket bound there later never sees it.
    const bool held = udpPortHeld(socket->localAddress(), socket->localPort(), to, port);
    const qint64 sent = socket->writeDatagram(bytes, to, port);
    // Zero is a success: an empty datagram writes 0 bytes and still counts.
    if (sent >= 0 && held)
        ++m_sentTo[port];
    return sent;
}

QList<QPair<QHostAddress, quint16>> BusSimulator::sources() const
{
    QList<QPair<QHostAddress, quint16>> out;
    if (m_socket)
        out.append({m_socket->localAddress(), m_socket->localPort()});
    if (m_otherSource)
        out.append({m_otherSource->localAddress(), m_otherSource->localPort()});
    return out;
}

bool BusSimulator::hasPendingDatagrams() const
{
    return m_socket && m_socket->hasPendingDatagrams();
}

int BusSimulator::announce(const QByteArray& frame)
{
    QList<QPair<QHostAddress, quint16>> to;
    if (m_controllerPort != 0)
        to.append({address(), m_controllerPort});
    for (const auto& peer : qAsConst(m_peers)) {
        // A program that listens on the controller port and has spoken from it gets one copy.
        if (!to.contains(peer))
            to.append(peer);
    }
    int reached = 0;
    for (const auto& peer : qAsConst(to)) {
        // Goes out without the faults and is not added to m_repliesSent.
        if (sendRaw(frame, peer.first, peer.second)) {
            ++reached;
            emit replySent(frame, peer.first, peer.second);
        }
    }
    return reached;
}

void BusSimulator::readPending()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const qint64 size = m_socket->pendingDatagramSize();
        // An empty datagram has size 0 and must still be read, or it would stay pending and the
        // loop would not end. qMax covers the -1 given when there is none.
        QByteArray data(int(qMax<qint64>(size, 0)), '\0');
        QHostAddress from;
        quint16 fromPort = 0;
        if (m_socket->readDatagram(data.data(), data.size(), &from, &fromPort) >= 0 && isLoopback(from))
            ++m_readFrom[fromPort];
        SimFrame frame = SimFrame::parse(data);
        frame.from = from;
        frame.fromPort = fromPort;
        // Asked before the next read, since the kernel's stamp belongs to the datagram read last.
        const qint64 age = lastDatagramAgeUs(m_socket);
        // Rounded to whole milliseconds: 1600 us gives 2100 / 1000 = 2. An unknown age leaves the
        // time of reading.
        frame.arrivedMs = m_clock.elapsed() - (age > 0 ? (age + 500) / 1000 : 0);
        m_received.append(frame);
        emit frameReceived(frame);
        if (!isLoopback(from))
            continue;
        const QPair<QHostAddress, quint16> peer(from, fromPort);
        // Removing before appending keeps one entry per peer and moves it to the newest end, so
        // the limit below drops the peer silent for longest.
        m_peers.removeAll(peer);
        m_peers.append(peer);
        while (m_peers.size() > 8)
            m_peers.removeFirst();
        // The frame is already recorded and its sender remembered, but the drop, hold and delay
        // counts are not used up while silent.
        if (m_faults & Silence)
            continue;
        if (m_dropsLeft > 0 && frame.kind == SimFrame::Command && frame.opcode == m_dropOpcode) {
            --m_dropsLeft;
            continue;
        }
        // The devices take the frame now, even if their replies are held or delayed below.
        const QList<QByteArray> replies = answer(data);
        const bool hold = m_holdsLeft > 0 && frame.kind == SimFrame::Command && frame.opcode == m_holdOpcode;
        // Counts frames, not replies: a frame to FF FF that three devices answer uses up one.
        if (hold)
            --m_holdsLeft;
        int delay = m_delayMs;
        // A frame caught by holdNext() leaves the delay count alone. Otherwise the delay given to
        // delayNext() replaces the general one for this frame.
        if (!hold && m_delaysLeft > 0 && frame.kind == SimFrame::Command && frame.opcode == m_delayOpcode) {
            --m_delaysLeft;
            delay = m_delayNextMs;
        }
        for (const QByteArray& reply : replies) {
            if (hold || m_holding) {
                m_held.append({reply, from, fromPort});
            } else if (delay > 0) {
                QPointer<BusSimulator> self(this);
                ++m_repliesWaiting;
                QTimer::singleShot(delay, this, [self, reply, from, fromPort] {
                    if (!self)
                        return;
                    // Lowered before deliver(), so a reply that comes due after stop() no longer
                    // counts as waiting.
                    --self->m_repliesWaiting;
                    self->deliver(reply, from, fromPort);
                });
            } else {
                deliver(reply, from, fromPort);
            }
        }
    }
}

void BusSimulator::releaseReplies()
{
    m_holding = false;
    releaseHeld();
}

int BusSimulator::releaseHeld()
{
    // Copied and cleared first, because deliver() emits a signal whose slots may hold or release
    // replies while this loop runs.
    const QList<Held> held = m_held;
    m_held.clear();
    for (const Held& h : held)
        deliver(h.reply, h.to, h.port);
    return held.size();
}

QList<QByteArray> BusSimulator::takeHeld()
{
    QList<QByteArray> replies;
    for (const Held& h : qAsConst(m_held))
        replies << h.reply;
    m_held.clear();
    return replies;
}

void BusSimulator::deliver(const QByteArray& reply, const QHostAddress& to, quint16 port)
{
    // Held and delayed replies can come due after stop().
    if (!m_socket)
        return;
    QByteArray bytes = reply;
    if (m_faults & BadCrc)
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5A);
    if (m_faults & Truncated)
        bytes.chop(3);
    QUdpSocket* out = m_socket;
    if (m_faults & WrongSource) {
        if (!m_otherSource) {
            m_otherSource = new QUdpSocket(this);
            if (!m_otherSource->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0)) {
                delete m_otherSource;
                m_otherSource = nullptr;
            }
        }
        if (m_otherSource)
            out = m_otherSource;
    }
    // The extra datagrams go ahead of the reply; write() counts them for the port, but
    // m_repliesSent does not.
    if (m_faults & Empty)
        write(out, QByteArray(), to, port);
    if (m_faults & Oversized)
        write(out, QByteArray(8193, char(0xAA)), to, port);
    write(out, bytes, to, port);
    ++m_repliesSent;
    emit replySent(bytes, to, port);
    // Reads the opcode from the untouched reply, as the faults may have damaged bytes. With
    // Duplicate also set, the reply goes out three times.
    if (m_twiceLeft > 0 && SimFrame::parse(reply).opcode == m_twiceOpcode) {
        --m_twiceLeft;
        write(out, bytes, to, port);
        ++m_repliesSent;
        emit replySent(bytes, to, port);
    }
    if (m_faults & Duplicate) {
        write(out, bytes, to, port);
        ++m_repliesSent;
    }
}
