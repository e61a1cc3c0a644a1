/*
 * Carries bus frames over one of three routes chosen by gl_net_style: UDP to a broadcast address
 * (0), a TCP connection to a relay server (1) or UDP to a router (2). createSocket must succeed
 * before frames can go out, because it opens the route, fixes the target and writes the frame
 * prefix. An outgoing frame is built in m_sendBuff, gets its CRC in send() and leaves through
 * writeTcp or writeUdp. Incoming bytes are filtered by sender or cut out of the stream, then reach
 * listeners through dataIsComming. sendToPeer works beside this on a UDP socket of its own.
 */
#include "link/BroadcastSocket.h"
#include "link/SendFailures.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "link/LocalAddress.h"
#include "store/StoreGlobals.h"

BroadcastSocket gl_socket;

namespace {
quint64 g_sendFailures = 0;
}

quint64 linkSendFailureCount()
{
    return g_sendFailures;
}

namespace
{

constexpr qint64 kSafetyInterval = 1000;
// Longest the link hands on datagrams in one go before the rest of the program has its turn.
constexpr qint64 kReadSliceMs = 10;
// What the link asks the system to buffer for it meanwhile.
constexpr int kReceiveBufferSize = 4 * 1024 * 1024;
// Address pairs kept apart by the datagram counts; a flood of new senders adds no more.
constexpr int kCountedPairs = 256;

// Packs an address pair into 64 bits: local port in bits 48-63, IPv4 address in 16-47, peer port
// in 0-15. The fields can't overlap, so two different IPv4 pairs never share a key.
quint64 countKey(quint16 localPort, const QHostAddress& peer, quint16 peerPort)
{
    return (quint64(localPort) << 48) | (quint64(peer.toIPv4Address()) << 16) | peerPort;
}

} // namespace

BroadcastSocket::BroadcastSocket(QObject* parent) : QObject(parent)
{
    // The records carried by signals, for queued connections and signal spies.
    static const bool registered = [] {
        qRegisterMetaType<schedule>("schedule");
        qRegisterMetaType<universalSwitchMessage>("universalSwitchMessage");
        qRegisterMetaType<messageRecord>("messageRecord");
        return true;
    }();
    Q_UNUSED(registered);
    std::memset(m_sendBuff, 0, sizeof(m_sendBuff));
    m_safetyTimer = new QTimer(this);
    connect(m_safetyTimer, &QTimer::timeout, this, &BroadcastSocket::slotsSafetyCheck);
    m_streamWaitTimer = new QTimer(this);
    m_streamWaitTimer->setSingleShot(true);
    m_streamWaitTimer->setTimerType(Qt::PreciseTimer);
    connect(m_streamWaitTimer, &QTimer::timeout, this, &BroadcastSocket::readStream);
    // The newest link takes over the bus identity; the destructor gives it back.
    setBusIdentity(this);
}

BroadcastSocket::~BroadcastSocket()
{
    // A second link (tests, tools) hands the bus identity back to the global one.
    if (busIdentity() == this)
        setBusIdentity(this == &gl_socket ? nullptr : &gl_socket);
    m_connected = false;
    closeSocket();
}

void BroadcastSocket::setId(unsigned char subnet, unsigned char device)
{
    m_subnetId = subnet;
    m_deviceId = device;
}

void BroadcastSocket::getId(unsigned char& subnet, unsigned char& device) const
{
    subnet = m_subnetId;
    device = m_deviceId;
}

bool BroadcastSocket::isSafetyCheckRunning() const
{
    return m_safetyTimer->isActive();
}

quint16 BroadcastSocket::udpLocalPort() const
{
    return m_udp ? m_udp->localPort() : 0;
}

quint16 BroadcastSocket::peerLocalPort() const
{
    return m_peerUdp ? m_peerUdp->localPort() : 0;
}

quint64 BroadcastSocket::datagramsSent(quint16 localPort, const QHostAddress& to, quint16 toPort) const
{
    return m_sentCounts.value(countKey(localPort, to, toPort));
}

quint64 BroadcastSocket::datagramsRead(quint16 localPort, const QHostAddress& from, quint16 fromPort) const
{
    return m_readCounts.value(countKey(localPort, from, fromPort));
}

void BroadcastSocket::resetDatagramCounts()
{
    m_sentCounts.clear();
    m_readCounts.clear();
}

// Known pairs go on counting once the table holds 256 entries; a new pair is then ignored and
// reads as 0 in datagramsSent and datagramsRead.
void BroadcastSocket::count(QHash<quint64, quint64>& counts, quint16 localPort, const QHostAddress& peer,
                            quint16 peerPort)
{
    const quint64 key = countKey(localPort, peer, peerPort);
    const auto it = counts.find(key);
    if (it != counts.end())
        ++*it;
    else if (counts.size() < kCountedPairs)
        counts.insert(key, 1);
}

// ---- send buffer ----------------------------------------------------------

void BroadcastSocket::initProtocal()
{
    // Fills bytes 0-15: the host address in 0-3, ten text bytes without a terminator in 4-13, and
    // AA AA in 14-15. Later frames reuse this prefix, since setSendBuff and resetSendBuff leave it
    // untouched. A part of gl_host_ip that sscanf can't read stays 0.
    int a = 0, b = 0, c = 0, d = 0;
    const QByteArray host = gl_host_ip.toLatin1();
    std::sscanf(host.constData(), "%d.%d.%d.%d", &a, &b, &c, &d);
    m_sendBuff[0] = static_cast<unsigned char>(a);
    m_sendBuff[1] = static_cast<unsigned char>(b);
    m_sendBuff[2] = static_cast<unsigned char>(c);
    m_sendBuff[3] = static_cast<unsigned char>(d);
    std::memcpy(m_sendBuff + 4, "DADUVORAVA", 10);
    m_sendBuff[14] = 0xAA;
    m_sendBuff[15] = 0xAA;
    m_used = Frame::kPrefixSize;
}

// Builds a command frame behind the prefix. Length, sender, system type, opcode and target take 9
// bytes and the CRC 2, so n content bytes need a length of 11 + n; 3 content bytes give 14. As
// length is a single byte, an n above 244 can never match and is refused. A refused frame leaves
// only the prefix in the buffer.
bool BroadcastSocket::setSendBuff(unsigned char length, unsigned short opcode, unsigned char subnet_id,
                                  unsigned char device_id, const unsigned char* data, unsigned int n)
{
    if (n > Frame::kMaxContent || length != 11 + n || (n > 0 && !data)) {
        qDebug() << "refused frame: opcode" << Qt::hex << opcode << Qt::dec << "content" << n << "length byte"
                 << length;
        resetSendBuff();
        return false;
    }
    // Clears the content area, so no bytes of a longer earlier frame remain behind the new one.
    std::memset(m_sendBuff + Frame::kCommandHeader, 0, Frame::kBufferSize - Frame::kCommandHeader);
    m_sendBuff[16] = length;
    m_sendBuff[17] = m_subnetId;
    m_sendBuff[18] = m_deviceId;
    m_sendBuff[19] = static_cast<unsigned char>(Frame::kSystemType >> 8);
    m_sendBuff[20] = static_cast<unsigned char>(Frame::kSystemType & 0xFF);
    m_sendBuff[21] = static_cast<unsigned char>(opcode >> 8);
    m_sendBuff[22] = static_cast<unsigned char>(opcode & 0xFF);
    m_sendBuff[23] = subnet_id;
    m_sendBuff[24] = device_id;
    m_used = Frame::kCommandHeader;
    for (unsigned int i = 0; i < n; ++i)
        push(data[i]);
    return true;
}

void BroadcastSocket::sendCommand(unsigned char length, unsigned short opcode, unsigned char subnet_id,
                                  unsigned char device_id, const unsigned char* data, unsigned int n)
{
    if (setSendBuff(length, opcode, subnet_id, device_id, data, n))
        send();
}

void BroadcastSocket::resetSendBuff()
{
    std::memset(m_sendBuff + Frame::kPrefixSize, 0, Frame::kBufferSize - Frame::kPrefixSize);
    m_used = Frame::kPrefixSize;
}

bool BroadcastSocket::push(unsigned char byte)
{
    if (m_used > Frame::kBufferSize - 2)
        return false;
    m_sendBuff[m_used++] = byte;
    return true;
}

// Appends a block with four bytes put in after its first one: this link's subnet and device, then
// FF FE. A block of 5 bytes thus takes 9, which is why the limit is kBufferSize - 4. On refusal
// nothing is written.
bool BroadcastSocket::setTxBuffs(const unsigned char* p, long long n)
{
    if (n < 5 || !p || m_used + n > Frame::kBufferSize - 4)
        return false;
    m_sendBuff[m_used++] = p[0];
    m_sendBuff[m_used++] = m_subnetId;
    m_sendBuff[m_used++] = m_deviceId;
    m_sendBuff[m_used++] = 0xFF;
    m_sendBuff[m_used++] = 0xFE;
    for (long long i = 1; i < n; ++i)
        m_sendBuff[m_used++] = p[i];
    return true;
}

// ---- receive checks ---------------------------------------------------------

bool BroadcastSocket::checkRecvBuff_0xAAAA(const quint8* p, qlonglong n) const
{
    if (!p || n < Frame::kCommandMin || n > Frame::kBufferSize)
        return false;
    if (p[14] != 0xAA || p[15] != 0xAA)
        return false;
    const int len = p[16];
    // len counts from byte 16 and may be smaller than what arrived, so trailing bytes are
    // tolerated: len 11 needs an n of at least 27. The CRC is the last two of the len bytes, hence
    // len - 2 below.
    if (len < 11 || 16 + len > n)
        return false;
    if (!checkCrc(p + 16, static_cast<unsigned short>(len - 2)))
        return false;
    if (p[23] == m_subnetId && p[24] == m_deviceId)
        return true;
    return p[23] == 0xFF && p[24] == 0xFF;
}

bool BroadcastSocket::checkRecvBuff_0xBBBB(const quint8* p, qlonglong n) const
{
    if (!p || n < Frame::kLongMin || n > Frame::kBufferSize)
        return false;
    if (p[14] != 0xBB || p[15] != 0xBB)
        return false;
    // The length takes two bytes here, high byte first, so its minimum is 12 instead of 11: 01 2C
    // means 300. The target address isn't checked, unlike in the AA AA form.
    const int len = (p[16] << 8) | p[17];
    if (len < 12 || 16 + len > n)
        return false;
    return checkCrc(p + 16, static_cast<unsigned short>(len - 2));
}

bool BroadcastSocket::checkRecvBuff_0xCCCC(const quint8* p, qlonglong n) const
{
    if (!p || n < Frame::kRelayMin || n > Frame::kBufferSize)
        return false;
    if (p[0] != 0xCC || p[1] != 0xCC)
        return false;
    // No length field is consulted: the whole datagram is the frame, with the CRC in its last two
    // bytes, so trailing bytes aren't tolerated as they are above.
    return checkCrc(p, static_cast<unsigned short>(n - 2));
}

// ---- opening --------------------------------------------------------------

void BroadcastSocket::reportFailure(const QString& text)
{
    emit signalsNetworkConnectState(false, text);
}

// On failure the unbound socket stays in m_udp until the next closeSocket; dropWaiting and
// writeUdp therefore test its state before using it.
bool BroadcastSocket::bindUdp(quint16 port)
{
    m_udp = new QUdpSocket(this);
    connect(m_udp, &QUdpSocket::readyRead, this, &BroadcastSocket::readyRead);
    bool bound = false;
    if (m_ownPort) {
        // A datagram to a shared port reaches only one of the programs there: a program that
        // finds the port held takes a free one.
        bound = m_udp->bind(m_bindAddress, port, QAbstractSocket::DontShareAddress)
                || (port != 0 && m_udp->bind(m_bindAddress, 0, QAbstractSocket::DontShareAddress));
    } else {
        bound = m_udp->bind(m_bindAddress, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    }
    if (!bound) {
        reportFailure(QString::asprintf("failed to bind %d!", int(port)));
        return false;
    }
    // A burst of datagrams waits in the system while the program is busy (capped by the system).
    m_udp->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferSize);
    return true;
}

bool BroadcastSocket::createSocket()
{
    m_connected = false;
    closeSocket();
    // Bytes left over from the old connection must not be joined to the first frame of the new
    // one.
    m_stream.clear();
    m_streamWaitTimer->stop();
    // Copied once, so sending and receiving keep to the style the link was opened with even if
    // gl_net_style changes later.
    m_style = gl_net_style;

    // With a fixed peer nothing is resolved: no earlier server or router stands for it.
    if (!m_fixedPeer.isEmpty()) {
        m_serverIp.clear();
        m_routerIp.clear();
    }

    switch (m_style) {
    case 0:
        m_target = m_broadcastOverride.isNull() ? getBroadcastIp() : m_broadcastOverride;
        if (!bindUdp(m_bindPort))
            return false;
        break;
    case 1: {
        if (!m_fixedPeer.isEmpty()) {
            m_serverIp = m_fixedPeer;
        } else if (gl_server_ip.isEmpty()) {
            reportFailure(tr("invalid server ip or domain name!"));
            return false;
        } else if (gl_ip_port_mac.isEmpty()) {
            reportFailure(tr("invalid mac address!"));
            return false;
        } else if (!parseHostName(gl_server_ip)) {
            reportFailure(
                QString::asprintf("failed to parse host name %s!", gl_server_ip.toUtf8().constData()));
            return false;
        }
        m_tcp = new QTcpSocket(this);
        connect(m_tcp, &QTcpSocket::readyRead, this, &BroadcastSocket::readyRead);
        connect(m_tcp, &QTcpSocket::disconnected, this, &BroadcastSocket::disconnected);
        m_tcp->connectToHost(m_serverIp, m_relayPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        // Blocks the calling thread for up to m_connectTimeout milliseconds. m_connected is set
        // only after success, so a failed attempt is reported here and not a second time by
        // disconnected().
        if (!m_tcp->waitForConnected(m_connectTimeout)) {
            reportFailure(QString::asprintf("failed to connect to %s!", m_serverIp.toUtf8().constData()));
            return false;
        }
        m_target = QHostAddress(m_serverIp);
        m_connected = true;
        break;
    }
    case 2:
        if (!m_fixedPeer.isEmpty()) {
            m_routerIp = m_fixedPeer;
        } else if (gl_domain_name.isEmpty()) {
            reportFailure(tr("invalid domain name by router!"));
            return false;
        } else if (gl_ip_port_mac.isEmpty()) {
            reportFailure(tr("invalid mac address!"));
            return false;
        } else if (!parseHostName(gl_domain_name)) {
            reportFailure(
                QString::asprintf("failed to parse host name %s!", gl_domain_name.toUtf8().constData()));
            return false;
        }
        if (!bindUdp(m_routerBindPort >= 0 ? quint16(m_routerBindPort) : m_bindPort))
            return false;
        m_target = QHostAddress(m_routerIp);
        break;
    default:
        // Unknown style: nothing is opened, and that is a failure.
        reportFailure(QString::asprintf("unknown network style %d!", m_style));
        return false;
    }

    initProtocal();
    m_safetyTimer->start(kSafetyInterval);
    return true;
}

// Empties the queue before closing and counts each datagram as read, though no listener gets it.
// Reading into a null buffer of size 0 discards the datagram but still yields its sender.
void BroadcastSocket::dropWaiting(QUdpSocket* socket)
{
    if (socket->state() != QAbstractSocket::BoundState)
        return;
    const quint16 localPort = socket->localPort();
    while (socket->hasPendingDatagrams()) {
        QHostAddress from;
        quint16 fromPort = 0;
        if (socket->readDatagram(nullptr, 0, &from, &fromPort) < 0)
            break;
        count(m_readCounts, localPort, from, fromPort);
    }
}

// Detaches each socket from this object before closing it, so no late signal calls back into the
// link. deleteLater is needed because a listener may reopen the link from inside a signal of that
// very socket; deleting it at once would leave the running call on freed memory. The pointers
// change at once, which tells readSocket and readStream to stop.
void BroadcastSocket::closeSocket()
{
    if (m_udp) {
        m_udp->disconnect(this);
        dropWaiting(m_udp);
        // Closed now, not when deleted: a bound UDP socket is not "open", and until it is
        // closed it holds the port and takes what is sent there.
        m_udp->abort();
        m_udp->deleteLater();
        m_udp = nullptr;
    }
    if (m_tcp) {
        m_tcp->disconnect(this);
        if (m_tcp->isOpen())
            m_tcp->abort();
        m_tcp->deleteLater();
        m_tcp = nullptr;
    }
    if (m_peerUdp) {
        m_peerUdp->disconnect(this);
        dropWaiting(m_peerUdp);
        m_peerUdp->abort();
        m_peerUdp->deleteLater();
        m_peerUdp = nullptr;
    }
    // A relay answer is accepted again only after a new sendToPeer to its address.
    m_peers.clear();
}

// Stores the resolved address for style 1 or 2 and refuses other styles without a lookup. The old
// result is cleared first, so after a failed lookup isValid can't compare senders with an outdated
// address. It goes by gl_net_style, not m_style; during createSocket the two are equal.
bool BroadcastSocket::parseHostName(QString name)
{
    if (gl_net_style == 2)
        m_routerIp.clear();
    else if (gl_net_style == 1)
        m_serverIp.clear();
    else
        return false;

    // The link speaks IPv4 only: the first IPv4 address of the answer.
    const QHostAddress address = firstIPv4Address(name);
    if (address.isNull())
        return false;
    const QString found = address.toString();
    if (gl_net_style == 2)
        m_routerIp = found;
    else
        m_serverIp = found;
    return true;
}

// ---- sender filter --------------------------------------------------------

bool BroadcastSocket::isValid(QHostAddress sender, const unsigned char* data, long long n) const
{
    const QString text = sender.toString();
    if (m_style == 2)
        return text == gl_host_ip || text == m_routerIp;
    // Relay frames with a correct CRC pass from any sender; other frames are dropped when they
    // come from the known server or router. The relay check has to come first, because the
    // server's own relay frames would fail the address test below.
    if (checkRecvBuff_0xCCCC(data, n))
        return true;
    if (!m_serverIp.isEmpty() && m_serverIp == text)
        return false;
    if (!m_routerIp.isEmpty() && m_routerIp == text)
        return false;
    return true;
}

// ---- receiving ------------------------------------------------------------

void BroadcastSocket::emitFrame(const char* data, int n)
{
    // A buffer of its own for every datagram, so a listener that spins the
    // event loop cannot see it overwritten by the next one.
    quint8 buffer[Frame::kBufferSize];
    // Bytes past n read as 0. n must not exceed kBufferSize; readSocket drops larger datagrams
    // before they get here. The buffer lives on the stack, so a listener that keeps the bytes has
    // to copy them before it returns.
    std::memset(buffer, 0, sizeof(buffer));
    std::memcpy(buffer, data, static_cast<size_t>(n));
    emit dataIsComming(buffer, n);
}

void BroadcastSocket::readyRead()
{
    if (m_style == 1)
        readStream();
    else
        readDatagrams();
}

void BroadcastSocket::readStream()
{
    // sender() is the socket on readyRead but the timer when a wait ran out; the cast then gives
    // null and the current connection is used.
    QTcpSocket* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        socket = m_tcp;
    if (!socket)
        return;
    const QByteArray bytes = socket->readAll();
    // No new bytes and no expired wait: there is nothing to cut, only the timer to set again. With
    // a wait of exactly 0 the empty feed goes ahead, so that the partial frame can be given up.
    if (bytes.isEmpty() && m_stream.remainingWait() != 0) {
        armStreamWait();
        return;
    }
    const QList<QByteArray> frames = m_stream.feed(bytes);
    armStreamWait();
    for (const QByteArray& frame : frames) {
        if (socket != m_tcp)
            return; // the link was reopened by a listener
        m_lastSender = socket->peerAddress();
        emitFrame(frame.constData(), frame.size());
        m_lastSender.clear();
    }
}

// A partial frame at the head of the stream is given up when its wait runs out, even
// when no more bytes come.
void BroadcastSocket::armStreamWait()
{
    const qint64 left = m_stream.remainingWait();
    // A negative value means that nothing is waiting. A wait above 60000 ms is done in steps:
    // 90000 first fires after 60000, then readStream finds about 30000 left and arms the timer
    // again.
    if (left < 0)
        m_streamWaitTimer->stop();
    else
        m_streamWaitTimer->start(int(qMin<qint64>(left, 60000)));
}

void BroadcastSocket::readDatagrams()
{
    readSocket(&BroadcastSocket::m_udp, &BroadcastSocket::m_readScheduled, &BroadcastSocket::fromBus);
}

void BroadcastSocket::readPeers()
{
    readSocket(&BroadcastSocket::m_peerUdp, &BroadcastSocket::m_peerReadScheduled, &BroadcastSocket::fromPeer);
}

bool BroadcastSocket::fromBus(const QHostAddress& from, const char* data, qint64 n) const
{
    return isValid(from, reinterpret_cast<const unsigned char*>(data), n);
}

bool BroadcastSocket::fromPeer(const QHostAddress& from, const char* data, qint64 n) const
{
    // Relay frames only, and only from an address this socket has sent to.
    const bool known = std::any_of(m_peers.cbegin(), m_peers.cend(), [&from](const QHostAddress& peer) {
        // Treats an IPv4 address and its IPv6-mapped form as equal, since a dual-stack socket may
        // report senders in the mapped form.
        return peer.isEqual(from, QHostAddress::TolerantConversion);
    });
    return known && checkRecvBuff_0xCCCC(reinterpret_cast<const quint8*>(data), n);
}

// Reads the socket until it is empty, for about 10 ms per turn. A listener may close or reopen the
// link, so the loop compares the member with the socket it began with before touching that socket
// again. If time is up with datagrams waiting, a zero timer continues the work, and the flag keeps
// a second continuation from being queued.
void BroadcastSocket::readSocket(QUdpSocket* BroadcastSocket::*which, bool BroadcastSocket::*scheduled,
                                 DatagramFilter accepts)
{
    QUdpSocket* socket = this->*which;
    QElapsedTimer spent;
    spent.start();
    bool readAny = false;
    while (socket && socket == this->*which) {
        if (spent.elapsed() >= kReadSliceMs && socket->hasPendingDatagrams()) {
            // A flood is handed on in slices: the window stays responsive, and the rest
            // follows as soon as it has had its turn.
            if (!(this->*scheduled)) {
                this->*scheduled = true;
                QTimer::singleShot(0, this, [this, which, scheduled, accepts] {
                    this->*scheduled = false;
                    readSocket(which, scheduled, accepts);
                });
            }
            return;
        }
        const qint64 size = socket->pendingDatagramSize();
        if (size < 0 && readAny)
            break;
        readAny = true;
        // Taken before the listeners run: afterwards the socket may be closed, but the count below
        // still needs its port.
        const quint16 localPort = socket->localPort();
        QHostAddress from;
        quint16 fromPort = 0;
        if (size == 0 || size > Frame::kBufferSize) {
            // drop it, keep the queue moving
            if (socket->readDatagram(nullptr, 0, &from, &fromPort) >= 0)
                count(m_readCounts, localPort, from, fromPort);
            continue;
        }
        // Found empty (another read came first), the socket is read all the same: only a
        // read turns its notifier on again, and without it the link would hear nothing more.
        char data[Frame::kBufferSize];
        const qint64 n = socket->readDatagram(data, Frame::kBufferSize, &from, &fromPort);
        if (n < 0 && size < 0)
            break;
        // A datagram the filter refuses isn't emitted but is still counted below.
        if (n >= 1 && (this->*accepts)(from, data, n)) {
            m_lastSender = from;
            emitFrame(data, static_cast<int>(n));
            m_lastSender.clear();
        }
        // Counted once handed on: a count reached means its listeners are done with it.
        if (n >= 0)
            count(m_readCounts, localPort, from, fromPort);
    }
}

// Picks up datagrams whose readyRead was missed, once a second. closeSocket doesn't stop the
// timer, so m_udp can be null here, as it is in style 1.
void BroadcastSocket::slotsSafetyCheck()
{
    if (m_udp && m_udp->isValid() && m_udp->hasPendingDatagrams())
        readDatagrams();
}

void BroadcastSocket::disconnected()
{
    if (m_connected)
        reportFailure(QString::asprintf("disconnect from %s!", m_serverIp.toUtf8().constData()));
}

// ---- sending --------------------------------------------------------------

void BroadcastSocket::writeTcp(const unsigned char* data, long long n)
{
    if (!m_tcp || !m_tcp->isValid() || !m_tcp->isOpen()) {
        ++g_sendFailures;
        return;
    }
    if (!m_tcp->isWritable()) {
        ++g_sendFailures;
        reportFailure(
            QString::asprintf("disconnect from %s,can not write data!", m_serverIp.toUtf8().constData()));
        return;
    }
    // write may take fewer bytes than offered, so the rest is offered again; a result of 0 or less
    // ends the loop, which would otherwise spin.
    qint64 written = 0;
    while (written < n) {
        const qint64 r = m_tcp->write(reinterpret_cast<const char*>(data) + written, n - written);
        if (r <= 0)
            break;
        written += r;
    }
    m_tcp->flush();
    if (written < n)
        qDebug() << QString("failed to send data to %1:%2 [%3]")
                        .arg(m_target.toString())
                        .arg(m_relayPort)
                        .arg(written);
}

// Style 1 has no bus UDP socket, so a call then only adds a failure. A result below n, including
// -1, also counts as a failure.
void BroadcastSocket::writeUdp(const unsigned char* data, long long n, const QHostAddress& address,
                               quint16 port)
{
    if (!m_udp || !m_udp->isValid()) {
        ++g_sendFailures;
        return;
    }
    const qint64 r = m_udp->writeDatagram(reinterpret_cast<const char*>(data), n, address, port);
    if (r >= 0)
        count(m_sentCounts, m_udp->localPort(), address, port);
    if (r < n) {
        ++g_sendFailures;
        qDebug() << QString("failed to send data to %1:%2 [%3]")
                        .arg(address.toString())
                        .arg(port)
                        .arg(r < 0 ? 0 : r);
    }
}

void BroadcastSocket::send()
{
    // The length byte must have been filled in before; after resetSendBuff it is 0 and nothing is
    // sent. The CRC covers len - 2 bytes and its own two bytes are added to m_used: 3 content
    // bytes give len 14, so the frame ends at byte 29 and 30 bytes go out.
    const int len = m_sendBuff[16];
    if (len < 2 || 16 + len > Frame::kBufferSize)
        return;
    packCrc(m_sendBuff + 16, static_cast<unsigned short>(len - 2));
    send(m_sendBuff, m_used + 2);
}

void BroadcastSocket::send(const unsigned char* data, long long n)
{
    if (!data || n < 1)
        return;
    // In style 2 a router port of 0 falls back to m_udpTargetPort. An unknown style sends nothing.
    if (m_style == 1)
        writeTcp(data, n);
    else if (m_style == 0)
        writeUdp(data, n, m_target, m_udpTargetPort);
    else if (m_style == 2)
        writeUdp(data, n, m_target, m_routerPort ? m_routerPort : m_udpTargetPort);
}

void BroadcastSocket::send(const unsigned char* data, long long n, QHostAddress address, unsigned short port)
{
    if (!data || n < 1)
        return;
    writeUdp(data, n, address, port);
}

// Opens its socket at a free port on first use, apart from the bus socket, so answers arrive at
// readPeers and are judged by fromPeer instead of isValid.
void BroadcastSocket::sendToPeer(const unsigned char* data, long long n, const QHostAddress& address, quint16 port)
{
    if (!data || n < 1 || address.isNull())
        return;
    if (!m_peerUdp) {
        m_peerUdp = new QUdpSocket(this);
        connect(m_peerUdp, &QUdpSocket::readyRead, this, &BroadcastSocket::readPeers);
        // After a failed bind the socket is thrown away, so the next call tries again with a new
        // one.
        if (!m_peerUdp->bind(m_bindAddress, 0)) {
            ++g_sendFailures;
            m_peerUdp->deleteLater();
            m_peerUdp = nullptr;
            return;
        }
    }
    // Recorded before the datagram leaves, so fromPeer already knows the address when the answer
    // comes.
    if (!m_peers.contains(address))
        m_peers.append(address);
    const qint64 r = m_peerUdp->writeDatagram(reinterpret_cast<const char*>(data), n, address, port);
    if (r >= 0)
        count(m_sentCounts, m_peerUdp->localPort(), address, port);
    if (r < n) {
        ++g_sendFailures;
        qDebug() << QString("failed to send data to %1:%2").arg(address.toString()).arg(port);
    }
}
