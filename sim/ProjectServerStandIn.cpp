/*
 * Serves a small HTTP API on loopback and keeps archives in memory by token. A new connection gets
 * an entry in m_requests, where onReadyRead gathers bytes until the header and then the whole body
 * are in; handle then takes the upload or the download branch. Refusals and results alike leave
 * through answer, which removes the entry and closes the socket, so a connection carries one
 * request. Archives stay in m_archives after a download and after stop().
 */
#include "sim/ProjectServerStandIn.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// Applies while the blank line that ends the header has not been found; the body has its own
// limit, m_maxBodySize.
const int kMaxHeaderSize = 64 * 1024;

// Code 1 marks failure, against 0 in upload()'s success reply. Refusals from upload() go out with
// status 200, so there only the body tells them apart.
QByteArray jsonError(const QString& msg)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("code"), 1);
    obj.insert(QStringLiteral("msg"), msg);
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    default: return "Error";
    }
}

// "application/zip; charset=x" -> "application/zip"
QByteArray mediaType(const QByteArray& value)
{
    const int semicolon = value.indexOf(';');
    return (semicolon < 0 ? value : value.left(semicolon)).trimmed().toLower();
}
}

ProjectServerStandIn::ProjectServerStandIn(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ProjectServerStandIn::onNewConnection);
}

ProjectServerStandIn::~ProjectServerStandIn() = default;

bool ProjectServerStandIn::start(quint16 port, const QHostAddress& address)
{
    m_error.clear();
    if (!address.isLoopback()) {
        m_error = QStringLiteral("only loopback addresses are served");
        return false;
    }
    if (!m_server->listen(address, port)) {
        m_error = m_server->errorString();
        return false;
    }
    return true;
}

// Ends listening only: sockets already accepted stay open and can still get their answer.
void ProjectServerStandIn::stop()
{
    m_server->close();
}

bool ProjectServerStandIn::isListening() const
{
    return m_server->isListening();
}

quint16 ProjectServerStandIn::port() const
{
    return m_server->serverPort();
}

void ProjectServerStandIn::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // The entry comes before the readyRead connection, since onReadyRead ignores a socket that
        // has none.
        m_requests.insert(socket, Request());
        connect(socket, &QTcpSocket::readyRead, this, &ProjectServerStandIn::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            m_requests.remove(socket);
            // Deferred, because the socket is still emitting the signal that runs this handler.
            socket->deleteLater();
        });
    }
}

void ProjectServerStandIn::onReadyRead()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket || !m_requests.contains(socket))
        return;
    // A reference into the hash, invalid once answer() removes the entry; the branches below that
    // answer therefore return at once.
    Request& request = m_requests[socket];
    request.buffer += socket->readAll();

    if (!request.headerDone) {
        const int end = request.buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (request.buffer.size() > kMaxHeaderSize)
                answer(socket, 400, "application/json", jsonError(QStringLiteral("bad header")));
            return;
        }
        const QList<QByteArray> lines = request.buffer.left(end).split('\n');
        // The 4 is the length of the blank-line mark; what stays in the buffer is the start of the
        // body.
        request.buffer.remove(0, end + 4);
        request.headerDone = true;

        // "POST /v1/dbUpload HTTP/1.1" gives method and path. Missing parts come out as empty
        // strings, so an empty first line ends in 405.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            // Cuts at the first colon, so "Host: localhost:8080" keeps its port; a repeated name
            // overwrites the earlier value.
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(),
                                       line.mid(colon + 1).trimmed());
        }
        // The checks from here on need the header alone, so a refusal goes out without waiting for
        // the body.
        if (request.method != "POST") {
            answer(socket, 405, "application/json", jsonError(QStringLiteral("POST only")));
            return;
        }
        if (request.path != "/v1/dbUpload" && request.path != "/v1/dbDownload") {
            answer(socket, 404, "application/json", jsonError(QStringLiteral("not found")));
            return;
        }
        bool ok = false;
        // A missing header reads as empty and fails to parse, which leads to 411; a length of 0
        // passes.
        request.length = request.headers.value("content-length").toLongLong(&ok);
        if (!ok || request.length < 0) {
            answer(socket, 411, "application/json", jsonError(QStringLiteral("length required")));
            return;
        }
        if (request.length > m_maxBodySize) {
            answer(socket, 413, "application/json", jsonError(QStringLiteral("too large")));
            return;
        }
        // A client that sends this header may hold its body back until the interim reply. It comes
        // after the checks so that a refused request gets its final status instead.
        if (request.headers.value("expect").toLower() == "100-continue")
            socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    }

    if (request.buffer.size() < request.length)
        return;
    // The copy outlives the hash entry, which answer() removes while handle() is running. With a
    // length of 10 and 12 bytes buffered, the last 2 are dropped.
    const Request done = request;
    request.buffer.clear();
    handle(socket, done, done.buffer.left(int(done.length)));
}

void ProjectServerStandIn::handle(QTcpSocket* socket, const Request& request,
                                  const QByteArray& body)
{
    if (request.path == "/v1/dbUpload") {
        answer(socket, 200, "application/json", upload(request, body));
        return;
    }

    // /v1/dbDownload
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // A body that does not parse gives an empty object, so the token is undefined and the test
    // below answers 400.
    const QJsonValue token = doc.object().value(QStringLiteral("token"));
    if (mediaType(request.headers.value("content-type")) != "application/json"
        || !doc.isObject() || !token.isString()) {
        answer(socket, 400, "application/json", jsonError(QStringLiteral("bad request")));
        return;
    }
    if (!m_archives.contains(token.toString())) {
        answer(socket, 404, "application/json", jsonError(QStringLiteral("unknown token")));
        return;
    }
    answer(socket, 200, "application/zip", m_archives.value(token.toString()));
    emit archiveDownloaded(token.toString());
}

QByteArray ProjectServerStandIn::upload(const Request& request, const QByteArray& body)
{
    if (mediaType(request.headers.value("content-type")) != "application/zip")
        return jsonError(QStringLiteral("content type must be application/zip"));
    bool ok = false;
    // Only whether the value parses as an integer matters; the number itself is dropped. The key
    // is in lower case because onReadyRead stores names that way.
    request.headers.value("devicetype").toInt(&ok);
    if (!ok)
        return jsonError(QStringLiteral("deviceType missing"));
    if (body.isEmpty())
        return jsonError(QStringLiteral("empty archive"));

    const QString token = newToken();
    // Stored before the signal, so a slot can already read the archive by its token.
    m_archives.insert(token, body);
    emit archiveUploaded(token, body.size());

    QJsonObject data;
    data.insert(QStringLiteral("token"), token);
    QJsonObject obj;
    obj.insert(QStringLiteral("code"), 0);
    obj.insert(QStringLiteral("data"), data);
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

// Draws from 0 to 999999 and pads to six digits, so 42 becomes "000042"; draws again while the
// code is taken, including by addArchive().
QString ProjectServerStandIn::newToken() const
{
    QString token;
    do {
        token = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10,
                                         QLatin1Char('0'));
    } while (m_archives.contains(token));
    return token;
}

void ProjectServerStandIn::answer(QTcpSocket* socket, int status, const QByteArray& contentType,
                                  const QByteArray& body)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(body);
    // With the entry and the connection gone, bytes that still arrive are ignored;
    // disconnectFromHost() sends the pending output before it closes.
    m_requests.remove(socket);
    disconnect(socket, &QTcpSocket::readyRead, this, &ProjectServerStandIn::onReadyRead);
    socket->disconnectFromHost();
}
