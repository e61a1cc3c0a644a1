/*
 * Relays frames between TCP or UDP clients and a gateway, all on loopback, and answers logins
 * itself. readTcp cuts the byte stream into frames and readUdp takes each datagram as one; both
 * pass them to handle with an Origin that says where an answer goes. Commands leave through
 * forward, which notes the origin in m_last, and readGateway sends what the gateway returns to
 * that origin. The login flag is one for all clients, and setGateway must have been called before
 * anything is forwarded.
 */
#include "sim/RelaySimulator.h"

#include "link/Frames.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

RelaySimulator::RelaySimulator(QObject* parent) : QObject(parent) {}

// Runs while the members still exist, since the sockets' disconnected handlers use them.
RelaySimulator::~RelaySimulator()
{
    stop();
}

bool RelaySimulator::start(quint16 tcpPort, quint16 udpPort, const QHostAddress& address)
{
    // Comes first, so a call refused for its address also leaves the simulator stopped.
    stop();
    if (!address.isLoopback())
        return false;
    m_address = address;
    m_server = new QTcpServer(this);
    m_udp = new QUdpSocket(this);
    m_gatewaySide = new QUdpSocket(this);
    const QHostAddress local(QHostAddress::LocalHost);
    // All three sockets or none: stop() deletes those that did open. The gateway side takes any
    // free port, as the gateway answers to the port a frame came from.
    if (!m_server->listen(address, tcpPort) || !m_udp->bind(address, udpPort) || !m_gatewaySide->bind(local, 0)) {
        stop();
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, &RelaySimulator::newConnection);
    connect(m_udp, &QUdpSocket::readyRead, this, &RelaySimulator::readUdp);
    connect(m_gatewaySide, &QUdpSocket::readyRead, this, &RelaySimulator::readGateway);
    return true;
}

void RelaySimulator::stop()
{
    // Before the server goes: the client sockets are its children and would be deleted with it.
    dropClients();
    delete m_server;
    m_server = nullptr;
    delete m_udp;
    m_udp = nullptr;
    delete m_gatewaySide;
    m_gatewaySide = nullptr;
}

quint16 RelaySimulator::tcpPort() const
{
    return m_server ? m_server->serverPort() : 0;
}

quint16 RelaySimulator::udpPort() const
{
    return m_udp ? m_udp->localPort() : 0;
}

bool RelaySimulator::setGateway(const QHostAddress& address, quint16 port)
{
    // A refusal keeps the gateway set before.
    if (!address.isLoopback())
        return false;
    m_gateway = address;
    m_gatewayPort = port;
    return true;
}

void RelaySimulator::setCredentials(const QString& password, const QString& mac)
{
    // Kept as bytes, to compare with the 4 password and 8 MAC bytes that handle() cuts out of
    // frames.
    m_password = SimFrame::passwordBytes(password);
    m_mac = SimFrame::macBytes(mac);
}

void RelaySimulator::setSplitReplies(bool split, int splitDelayMs)
{
    m_split = split;
    m_splitDelay = splitDelayMs;
}

int RelaySimulator::clientCount() const
{
    int n = 0;
    for (const auto& c : m_clients) {
        // A socket that is closing can still be in the list, so its state decides.
        if (c && c->state() == QAbstractSocket::ConnectedState)
            ++n;
    }
    return n;
}

bool RelaySimulator::waitForClients(int count, int timeoutMs)
{
    // Runs the event loop in short passes so that the slots filling m_clients get their turn, then
    // counts once more, which lets in a client from the last pass.
    QDeadlineTimer deadline(timeoutMs);
    while (clientCount() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return clientCount() >= count;
}

bool RelaySimulator::waitForFrames(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Counts all frames held in m_received, not just those that arrive during the wait.
    while (m_received.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return m_received.size() >= count;
}

void RelaySimulator::dropClients()
{
    // Works on a copy with the members already cleared, so nothing changes the list during the
    // loop.
    const auto clients = m_clients;
    m_clients.clear();
    m_streams.clear();
    for (const auto& c : clients) {
        if (c) {
            // Keeps the disconnected handler from running; its work is done here instead.
            c->disconnect(this);
            c->disconnectFromHost();
            c->deleteLater();
        }
    }
}

// Sends the bytes as they are, without the splitting that reply() may do.
void RelaySimulator::writeToClients(const QByteArray& bytes)
{
    for (const auto& c : qAsConst(m_clients)) {
        if (c && c->state() == QAbstractSocket::ConnectedState) {
            c->write(bytes);
            c->flush();
        }
    }
}

void RelaySimulator::newConnection()
{
    while (QTcpSocket* c = m_server->nextPendingConnection()) {
        m_clients.append(c);
        connect(c, &QTcpSocket::readyRead, this, &RelaySimulator::readTcp);
        connect(c, &QTcpSocket::disconnected, this, [this, c] {
            m_streams.remove(c);
            m_clients.removeAll(c);
            c->deleteLater();
        });
    }
}

void RelaySimulator::readTcp()
{
    auto* c = qobject_cast<QTcpSocket*>(sender());
    if (!c)
        return;
    QByteArray& stream = m_streams[c];
    stream.append(c->readAll());
    for (;;) {
        // Zero means the frame is not complete yet, so its bytes wait for the next read. A
        // negative size means no frame starts here: one byte is dropped and the next position
        // tried.
        const int size = SimFrame::streamFrameSize(stream);
        if (size == 0)
            break;
        if (size < 0) {
            stream.remove(0, 1);
            continue;
        }
        const QByteArray frame = stream.left(size);
        // Taken out before handle(), because a slot on frameReceived may call dropClients() and
        // clear m_streams. The reference is then dead, and the check after handle() leaves the
        // loop without touching it.
        stream.remove(0, size);
        Origin origin;
        origin.tcp = c;
        origin.address = c->peerAddress();
        origin.port = c->peerPort();
        origin.valid = true;
        handle(frame, origin);
        if (!m_streams.contains(c))
            break;
    }
}

void RelaySimulator::readUdp()
{
    // The pointer is tested on each pass, since a slot run by handle() may call stop() and delete
    // the socket.
    while (m_udp && m_udp->hasPendingDatagrams()) {
        QByteArray data(int(qMax<qint64>(m_udp->pendingDatagramSize(), 0)), '\0');
        Origin origin;
        m_udp->readDatagram(data.data(), data.size(), &origin.address, &origin.port);
        // A frame from elsewhere is still recorded by handle(), but gets no answer and is not
        // forwarded.
        origin.valid = origin.address.isLoopback();
        handle(data, origin);
    }
}

void RelaySimulator::readGateway()
{
    while (m_gatewaySide && m_gatewaySide->hasPendingDatagrams()) {
        QByteArray data(int(qMax<qint64>(m_gatewaySide->pendingDatagramSize(), 0)), '\0');
        m_gatewaySide->readDatagram(data.data(), data.size());
        // Nothing has been forwarded yet, or there is nothing to pass on.
        if (!m_last.valid || data.isEmpty())
            continue;
        if (m_last.wrapped) {
            // The body starts at byte 6 of the relay frame, so these 9 zeros fill bytes 6 to 14,
            // the result is byte 15 and the gateway's frame follows from byte 16.
            QByteArray body(9, '\0');
            body.append(char(0)); // result: success
            body.append(data);
            reply(SimFrame::relay(Frame::kRelayCommandReply, body), m_last);
        } else {
            reply(data, m_last);
        }
    }
}

// The two logins number their results differently. Cloud: 0 success, 1 wrong MAC, whatever the
// password, 3 wrong password. Router: 1 success, 3 wrong password, 4 wrong MAC, 5 both. A forced
// m_loginResult is returned as it is for both, so a forced 0 logs in a cloud client but refuses a
// router one.
int RelaySimulator::loginCode(bool cloud, const QByteArray& password, const QByteArray& mac) const
{
    if (m_loginResult >= 0)
        return m_loginResult;
    const bool passOk = m_anyCredentials || password == m_password;
    const bool macOk = m_anyCredentials || mac == m_mac;
    if (cloud)
        return !macOk ? 1 : (!passOk ? 3 : 0);
    if (passOk && macOk)
        return 1;
    return !macOk && !passOk ? 5 : (!passOk ? 3 : 4);
}

void RelaySimulator::handle(const QByteArray& bytes, const Origin& origin)
{
    SimFrame frame = SimFrame::parse(bytes);
    frame.from = origin.address;
    frame.fromPort = origin.port;
    // Recorded and signalled ahead of the checks, so frames that get no answer can be seen as
    // well.
    m_received.append(frame);
    emit frameReceived(frame);
    if (m_silent || !origin.valid || !frame.crcOk)
        return;

    if (frame.kind == SimFrame::Relay) {
        const QByteArray& b = frame.raw;
        switch (frame.opcode) {
        case Frame::kCloudLogin: { // cloud login: 01 00, password at 8, MAC at 12
            if (b.size() < 22)
                return;
            const int code = loginCode(true, b.mid(8, 4), b.mid(12, 8));
            m_loggedIn = code == 0;
            QByteArray body(7, '\0'); // bytes 6..12
            body.append(char(code));  // byte 13
            reply(SimFrame::relay(Frame::kCloudLoginReply, body), origin);
            return;
        }
        case Frame::kRouterLogin: { // router login: 00, password at 7, MAC at 11
            if (b.size() < 21)
                return;
            const int code = loginCode(false, b.mid(7, 4), b.mid(11, 8));
            m_loggedIn = code == 1;
            QByteArray body(3, '\0'); // bytes 6..8
            body.append(char(code));  // byte 9
            reply(SimFrame::relay(Frame::kRouterLoginReply, body), origin);
            return;
        }
        case Frame::kRelayCommand: { // relayed command: 00, password, MAC, frame
            // The wrapped frame starts at 19 and two bytes follow it, hence 21, plus at least 27
            // for the frame itself. A message of 48 bytes forwards bytes 19 to 45.
            if (b.size() < 21 + 27)
                return;
            // The first match wins: forced result, MAC, password, missing gateway. The login flag
            // plays no part, as the command carries its own credentials.
            int code = 0;
            if (m_relayResult >= 0)
                code = m_relayResult;
            else if (!m_anyCredentials && b.mid(11, 8) != m_mac)
                code = 1;
            else if (!m_anyCredentials && b.mid(7, 4) != m_password)
                code = 3;
            else if (m_gateway.isNull())
                code = 2;
            if (code != 0) {
                QByteArray body(9, '\0');
                body.append(char(code));
                reply(SimFrame::relay(Frame::kRelayCommandReply, body), origin);
                return;
            }
            // Marks a copy of the origin, so that readGateway() wraps the gateway's answer; no
            // reply is sent at this point.
            Origin wrapped = origin;
            wrapped.wrapped = true;
            forward(b.mid(19, b.size() - 21), wrapped);
            return;
        }
        default:
            return;
        }
    }
    // Unwrapped frames carry no credentials that are checked here, so the login flag guards them
    // when m_requireLogin is set; without a login they are dropped silently.
    if (frame.kind == SimFrame::Command || frame.kind == SimFrame::Long) {
        if (m_requireLogin && !m_loggedIn)
            return;
        forward(bytes, origin);
    }
}

void RelaySimulator::forward(const QByteArray& frame, const Origin& origin)
{
    if (m_gateway.isNull() || !m_gatewaySide)
        return;
    // One origin is kept, so each forwarded frame redirects the gateway's later datagrams to its
    // own sender.
    m_last = origin;
    m_gatewaySide->writeDatagram(frame, m_gateway, m_gatewayPort);
}

void RelaySimulator::reply(const QByteArray& bytes, const Origin& origin)
{
    if (origin.tcp) {
        QPointer<QTcpSocket> c = origin.tcp;
        // A split reply of 15 bytes goes out as 7 and then 8 after the delay, which makes the
        // client join a frame from two reads. A single byte cannot be split.
        if (!m_split || bytes.size() < 2) {
            c->write(bytes);
            c->flush();
            return;
        }
        const int half = bytes.size() / 2;
        c->write(bytes.left(half));
        c->flush();
        const QByteArray rest = bytes.mid(half);
        // The client may be gone when the timer fires, which the guarded pointer shows; with this
        // as context, the timer does nothing once the simulator is destroyed.
        QTimer::singleShot(m_splitDelay, this, [c, rest] {
            if (c) {
                c->write(rest);
                c->flush();
            }
        });
        return;
    }
    if (m_udp && origin.address.isLoopback())
        m_udp->writeDatagram(bytes, origin.address, origin.port);
}
