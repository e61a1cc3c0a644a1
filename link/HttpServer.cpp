#include "link/HttpServer.h"

#include <QTcpSocket>

namespace {
quint16 g_listenPort = 8080;

const int kMaxHeaderSize = 64 * 1024;

const QByteArray kAnswerOk =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nPOST data received!";
const QByteArray kAnswerBad =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QByteArray kAnswerTooLarge =
    "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QByteArray kAnswerBusy =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

HttpServer::HttpServer(QObject* parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &HttpServer::socketNewConnection);
    expectedLength = 0;
    receivedCount = 0;
}

quint16 HttpServer::listenPort()
{
    return g_listenPort;
}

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
    for (; socket; socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, this, &HttpServer::socketDisconnected);
        if (m_client || m_ended) {
            // One transfer at a time, and only one per server.
            socket->write(kAnswerBusy);
            socket->disconnectFromHost();
            continue;
        }
        m_client = socket;
        connect(socket, &QTcpSocket::readyRead, this, &HttpServer::socketReadyRead);
        expectedLength = 0;
        receivedCount = 0;
        m_header.clear();
        m_headerDone = false;
    }
}

void HttpServer::socketReadyRead()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
    if (socket != m_client || m_ended) {
        socket->readAll();
        return;
    }
    if (m_headerDone) {
        takeBody(socket, socket->readAll());
        return;
    }

    m_header += socket->readAll();
    const int end = m_header.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_header.size() > kMaxHeaderSize)
            fail(socket, kAnswerBad, tr("Invalid data."));
        return;
    }
    const QByteArray rest = m_header.mid(end + 4);
    m_header.truncate(end);
    m_headerDone = true;
    takeHeader(socket);
    if (!m_ended)
        takeBody(socket, rest);
}

void HttpServer::takeHeader(QTcpSocket* socket)
{
    const QList<QByteArray> lines = m_header.split('\n');
    if (!lines.value(0).startsWith("POST ")) {
        fail(socket, kAnswerBad, tr("Invalid data."));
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

    if (!lengthOk || length <= 0) {
        fail(socket, kAnswerBad, tr("Invalid data."));
        return;
    }
    if (length > m_maxBodySize) {
        fail(socket, kAnswerTooLarge, tr("Data too large."));
        return;
    }
    expectedLength = length;
    receivedCount = 0;
    if (expectContinue)
        socket->write("HTTP/1.1 100 Continue\r\n\r\n");
}

void HttpServer::takeBody(QTcpSocket* socket, const QByteArray& bytes)
{
    const QByteArray piece = bytes.left(int(qMin<qint64>(bytes.size(), expectedLength - receivedCount)));
    if (!piece.isEmpty()) {
        receivedCount += piece.size();
        emit signalsDownloadData(piece);
    }
    if (m_ended)
        return;
    emit signalsReplyPercent(int(receivedCount * 100 / expectedLength));
    if (receivedCount < expectedLength)
        return;

    endTransfer();
    socket->write(kAnswerOk);
    socket->flush();   // the owner may drop the server as soon as it hears of the end
    socket->disconnectFromHost();
    emit signalsReplyFinished();
}

void HttpServer::fail(QTcpSocket* socket, const QByteArray& answer, const QString& text)
{
    endTransfer();
    socket->write(answer);
    socket->flush();
    socket->disconnectFromHost();
    emit signalsReplyErrorString(text);
}

void HttpServer::endTransfer()
{
    m_ended = true;
    close();
}

void HttpServer::socketDisconnected()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
    socket->deleteLater();
    if (socket == m_client && !m_ended) {
        endTransfer();
        emit signalsReplyErrorString(tr("Transfer interrupted."));
    }
}
