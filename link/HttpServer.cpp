/*
 * Accepts POST requests and takes one body per server object, passing it on in pieces by signal.
 * Each connection first collects its header under an idle timer; the first acceptable request
 * becomes m_transfer and its bytes go through takeBody. A transfer lost on the way frees that
 * place for another connection. A complete one sets m_ended, stops listening and turns the
 * remaining connections away.
 */
#include "link/HttpServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {
quint16 g_listenPort = 8080;

const int kMaxHeaderSize = 64 * 1024;

const QByteArray kAnswerOk =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nPOST data received!";
const QByteArray kAnswerBad =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QByteArray kAnswerTimeout =
    "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QByteArray kAnswerTooLarge =
    "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QByteArray kAnswerBusy =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

HttpServer::HttpServer(QObject* parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &HttpServer::socketNewConnection);
    m_window = new QTimer(this);
    connect(m_window, &QTimer::timeout, this, &HttpServer::windowEnded);
    expectedLength = 0;
    receivedCount = 0;
}

// The client sockets are children of the server and outlive this body; cutting their signals keeps
// a disconnect during teardown from reaching a half-destroyed object.
HttpServer::~HttpServer()
{
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
        it.key()->disconnect(this);
}

quint16 HttpServer::listenPort()
{
    return g_listenPort;
}

// Only stores the number; a server that already listens stays on its port.
void HttpServer::setListenPort(quint16 port)
{
    g_listenPort = port;
}

void HttpServer::socketNewConnection()
{
    QTcpSocket* socket = nextPendingConnection();
    if (!socket) {
        emit signalsReplyErrorString(tr("no clientSocket connect"));
        return;
    }
    // One signal may stand for several waiting connections, so the queue is emptied.
    for (; socket; socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, this, &HttpServer::socketDisconnected);
        // Connections that arrive after the end get no client entry; their disconnect handler
        // still deletes them.
        if (m_ended) {
            socket->write(kAnswerBusy);
            socket->disconnectFromHost();
            continue;
        }
        Client client;
        // Owned by the socket, so the timer and the pointer its handler captured go away together.
        client.idle = new QTimer(socket);
        client.idle->setSingleShot(true);
        connect(client.idle, &QTimer::timeout, this, [this, socket] { idleTimedOut(socket); });
        client.idle->start(m_idleTimeout);
        m_clients.insert(socket, client);
        connect(socket, &QTcpSocket::readyRead, this, &HttpServer::socketReadyRead);
    }
}

void HttpServer::socketReadyRead()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
    auto it = m_clients.find(socket);
    // A dropped socket may still deliver data until it closes; it is read and discarded.
    if (it == m_clients.end() || m_ended) {
        socket->readAll();
        return;
    }
    it->idle->start(m_idleTimeout);
    if (socket == m_transfer) {
        takeBody(socket, socket->readAll());
        return;
    }

    it->header += socket->readAll();
    const int end = it->header.indexOf("\r\n\r\n");
    if (end < 0) {
        if (it->header.size() > kMaxHeaderSize)
            refuse(socket, kAnswerBad, tr("Invalid data."));
        return;
    }
    // Bytes behind the blank line already belong to the body and must travel along with the
    // header.
    const QByteArray rest = it->header.mid(end + 4);
    const QByteArray header = it->header.left(end);
    // Done before takeHeader, which may erase this entry and leave the iterator invalid.
    it->header.clear();
    takeHeader(socket, header, rest);
}

void HttpServer::takeHeader(QTcpSocket* socket, const QByteArray& header, const QByteArray& rest)
{
    const QList<QByteArray> lines = header.split('\n');
    if (!lines.value(0).startsWith("POST ")) {
        refuse(socket, kAnswerBad, tr("Invalid data."));
        return;
    }

    qint64 length = -1;
    bool lengthOk = true;
    bool expectContinue = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            const qint64 v = value.toLongLong(&ok);
            // Two differing lengths make the body's end unknown.
            if (!ok || (length >= 0 && v != length))
                lengthOk = false;
            length = v;
        } else if (name == "transfer-encoding") {
            lengthOk = false;   // only plain bodies of a known length are taken
        } else if (name == "expect" && value.toLower() == "100-continue") {
            expectContinue = true;
        }
    }

    // Covers a missing length (-1), zero and negative values; takeBody divides by the length, so
    // it must be positive.
    if (!lengthOk || length <= 0) {
        refuse(socket, kAnswerBad, tr("Invalid data."));
        return;
    }
    if (length > m_maxBodySize) {
        refuse(socket, kAnswerTooLarge, tr("Data too large."));
        return;
    }
    // Reported to the sender alone: no error signal is emitted, as the running transfer is
    // unaffected.
    if (m_transfer) {
        // One transfer at a time: the first whole request holds it.
        socket->write(kAnswerBusy);
        drop(socket);
        return;
    }
    m_transfer = socket;
    expectedLength = length;
    receivedCount = 0;
    m_windowBytes = 0;
    if (m_transferWindow > 0)
        m_window->start(m_transferWindow);
    // Such a client holds its body back until it gets this line, so it is sent once the request
    // has been accepted.
    if (expectContinue)
        socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    // Also called when rest is empty, which reports 0 percent.
    takeBody(socket, rest);
}

void HttpServer::takeBody(QTcpSocket* socket, const QByteArray& bytes)
{
    // Cuts off anything past the declared length: with 90 of 100 bytes received, 10 of 30 are
    // passed on.
    const QByteArray piece = bytes.left(int(qMin<qint64>(bytes.size(), expectedLength - receivedCount)));
    if (!piece.isEmpty()) {
        receivedCount += piece.size();
        m_windowBytes += piece.size();
        emit signalsDownloadData(piece);
    }
    // A slot of the signal above may have ended or replaced this transfer, so the state is tested
    // again.
    if (m_ended || socket != m_transfer)
        return;
    emit signalsReplyPercent(int(receivedCount * 100 / expectedLength));
    if (receivedCount < expectedLength)
        return;

    socket->write(kAnswerOk);
    // The owner may drop the server as soon as it hears of the end.
    socket->flush();
    // Set before the sockets are dropped, so that their disconnects are not taken for a lost
    // transfer.
    m_ended = true;
    m_window->stop();
    close();
    // The other connections have nothing more to wait for.
    const QList<QTcpSocket*> others = m_clients.keys();
    for (QTcpSocket* other : others) {
        if (other != socket) {
            other->write(kAnswerBusy);
            drop(other);
        }
    }
    drop(socket);
    // Comes last, since a slot may delete the server and no member is used after it.
    emit signalsReplyFinished();
}

// Used for connections that do not hold the transfer, so m_transfer stays as it is.
void HttpServer::refuse(QTcpSocket* socket, const QByteArray& answer, const QString& text)
{
    socket->write(answer);
    socket->flush();
    drop(socket);
    emit signalsReplyErrorString(text);
}

// Erasing the entry first tells socketDisconnected that this end was intended. disconnectFromHost
// still sends what was written before closing.
void HttpServer::drop(QTcpSocket* socket)
{
    auto it = m_clients.find(socket);
    if (it != m_clients.end()) {
        it->idle->stop();
        m_clients.erase(it);
    }
    socket->disconnectFromHost();
}

void HttpServer::idleTimedOut(QTcpSocket* socket)
{
    if (!m_clients.contains(socket) || m_ended)
        return;
    const bool wasTransfer = socket == m_transfer;
    socket->write(kAnswerTimeout);
    drop(socket);
    if (wasTransfer)
        loseTransfer(tr("Transfer interrupted."));
}

// Catches a sender that trickles: a few bytes now and then keep restarting the idle timer but do
// not fill a window.
void HttpServer::windowEnded()
{
    if (!m_transfer || m_ended) {
        m_window->stop();
        return;
    }
    if (m_windowBytes >= m_minimumTransfer) {
        m_windowBytes = 0;
        return;
    }
    QTcpSocket* socket = m_transfer;
    socket->write(kAnswerTimeout);
    drop(socket);
    loseTransfer(tr("Transfer too slow."));
}

void HttpServer::loseTransfer(const QString& text)
{
    m_window->stop();
    // Read before the reset. Receivers that already hold pieces must discard them, and they hear
    // of it before the error text.
    const bool begun = receivedCount > 0;
    m_transfer.clear();
    expectedLength = 0;
    receivedCount = 0;
    if (begun)
        emit signalsTransferRestarted();
    emit signalsReplyErrorString(text);
}

void HttpServer::socketDisconnected()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
    // A socket removed by drop is no longer in m_clients, so its loss is not reported twice.
    const bool wasTransfer = socket == m_transfer && m_clients.contains(socket);
    m_clients.remove(socket);
    // Deferred because this slot runs inside a signal of that very socket.
    socket->deleteLater();
    if (wasTransfer && !m_ended)
        loseTransfer(tr("Transfer interrupted."));
}
