/*
 * Runs one HTTP POST at a time and holds the caller in a local event loop until the reply ends.
 * The upload and download calls check their arguments and meet in post, which resets the
 * per-transfer fields, opens a socket and lets its signals drive the work. Arriving bytes pass
 * through readReply into m_pending, where parseStep walks the stages of the reply and takeBody
 * stores the content. A transfer ends through finish, which emits one result signal, or through
 * cancel, which emits none; both set m_ended and quit the loop.
 */
#include "link/HttpClient.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileDevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedValueRollback>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <cctype>
#include <limits>

namespace {
// Shared by all clients of the process. A change affects URLs built afterwards; a running transfer
// keeps the URL it was given.
QString g_serverHost = QStringLiteral("127.0.0.1");
quint16 g_serverPort = 6001;
}

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
{
}

void HttpClient::setProjectServer(const QString& host, quint16 port)
{
    g_serverHost = host;
    g_serverPort = port;
}

QString HttpClient::projectServerHost()
{
    return g_serverHost;
}

quint16 HttpClient::projectServerPort()
{
    return g_serverPort;
}

QString HttpClient::projectServerUrl(const QString& path)
{
    // The path goes in last: an escape in it, such as %20, could otherwise be taken for a place
    // marker by a later arg().
    return QStringLiteral("http://%1:%2%3").arg(g_serverHost).arg(g_serverPort).arg(path);
}

bool HttpClient::upload(QString url, QString filePath, int deviceType)
{
    // Empty arguments return false without a signal, unlike the file errors below.
    if (url.isEmpty() || filePath.isEmpty())
        return false;
    // The event loop in post keeps delivering events, so a slot can call in again while a transfer
    // runs; a second one would overwrite the fields of the first.
    if (m_busy) {
        qDebug() << "transfer refused: another one is running";
        return false;
    }

    QFile file(filePath);
    // A file of size zero is reported as a failed open; the "file is empty" text below covers a
    // file that has a size but yields no bytes.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        qDebug("file open failed");
        emit signalsReplyErrorString(tr("file open failed"));
        return false;
    }
    const QByteArray data = file.readAll();
    file.close();
    if (data.isEmpty()) {
        qDebug("file is empty");
        emit signalsReplyErrorString(tr("file is empty"));
        return false;
    }

    // The last argument makes the percentage follow the request's bytes instead of the reply's.
    return post(url, "application/zip", QByteArray::number(deviceType), data, true);
}

bool HttpClient::download(QString url, QString token)
{
    if (url.isEmpty())
        return false;
    if (m_busy) {
        qDebug() << "transfer refused: another one is running";
        return false;
    }

    QJsonObject obj;
    obj.insert(QStringLiteral("token"), token);
    // The null device type makes post leave that header out; without a sink the reply collects in
    // m_body and arrives with signalsReplyFinished.
    return post(url, "application/json", QByteArray(), QJsonDocument(obj).toJson(), false);
}

bool HttpClient::download(QString url, QString token, QString filePath)
{
    if (url.isEmpty() || filePath.isEmpty())
        return false;
    // Checked before the file is opened, because opening truncates it and a refused call must not
    // touch its contents.
    if (m_busy) {
        qDebug() << "transfer refused: another one is running";
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        emit signalsReplyErrorString(tr("file open failed"));
        return false;
    }
    QJsonObject obj;
    obj.insert(QStringLiteral("token"), token);
    // post blocks until the transfer is over and clears m_sink before it returns, so a pointer to
    // this local file is enough.
    const bool sent = post(url, "application/json", QByteArray(), QJsonDocument(obj).toJson(), false, &file);
    file.close();
    return sent;
}

namespace {

// The most taken from the socket at once, and the most its own buffer holds.
const qint64 kPiece = 64 * 1024;
// A line of the head or of a chunk size, and the whole head.
const int kMaxLine = 8 * 1024;
// Counts interim answers and the trailer of a chunked body too, since m_headBytes is reset only at
// the start of a transfer.
const qint64 kMaxHead = 64 * 1024;
// The kernel's receive buffer of the socket; left to grow, it would take up to tens of MiB
// ahead of the reader.
const int kReceiveBuffer = 1024 * 1024;

// Stricter than toLongLong, which also takes a sign: "+5", "-5" and an empty text are all refused
// here.
bool allDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

// Returns false, after an error signal, only when the URL is not a usable http one. Otherwise it
// returns true whatever the outcome, and the result signal, if there is one, has been emitted by
// then.
bool HttpClient::post(const QString& url, const QByteArray& contentType,
                      const QByteArray& deviceType, const QByteArray& body, bool isUpload, QIODevice* sink)
{
    const QUrl target(url);
    if (!target.isValid() || target.scheme().compare("http", Qt::CaseInsensitive) != 0 || target.host().isEmpty()) {
        emit signalsReplyErrorString(tr("Protocol \"%1\" is unknown").arg(target.scheme()));
        return false;
    }

    // Stays true until this function returns, also while finish emits its signal. A slot connected
    // directly to that signal therefore cannot start the next transfer on this client; it has to
    // wait for the call to return.
    QScopedValueRollback<bool> busy(m_busy, true);
    m_sink = sink;
    m_isUpload = isUpload;
    m_body.clear();
    m_received = 0;
    m_url = url;
    m_pending.clear();
    m_stage = Stage::Head;
    // Zero means that no status line has been read yet; headLine relies on it.
    m_status = 0;
    m_reason.clear();
    m_headBytes = 0;
    m_length = -1;
    m_chunked = false;
    m_chunkLeft = 0;
    m_ended = false;
    m_windowBytes = 0;
    m_movedInPhase = false;
    m_waiting = false;
    m_replying = false;

    QByteArray path = target.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (target.hasQuery())
        path += '?' + target.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = target.host(QUrl::FullyEncoded).toLatin1();
    // A colon inside the host means an IPv6 address, which the Host header carries in brackets:
    // ::1 becomes [::1].
    if (host.contains(':'))
        host = '[' + host + ']';
    // port() is -1 when the URL names none; the header then omits it and the connection below uses
    // 80.
    if (target.port() >= 0)
        host += ':' + QByteArray::number(target.port());
    QByteArray head = "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\nContent-Type: " + contentType + "\r\n";
    if (!deviceType.isNull())
        head += "deviceType: " + deviceType + "\r\n";
    // Asking the server to close lets a reply without a length end with the connection.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";

    QTcpSocket socket;
    // With a full read buffer the socket stops reading, and TCP flow control holds the server back
    // until readReply catches up.
    socket.setReadBufferSize(kPiece);
    m_socket = &socket;
    QEventLoop loop;
    // The rate check: a window starts with the connection, again once the whole request is
    // sent, and again with the first byte of the reply.
    QTimer window;
    m_window = &window;
    connect(&window, &QTimer::timeout, this, &HttpClient::windowEnded);

    // The request goes out a piece at a time, as the socket takes it.
    qint64 queued = 0;
    qint64 written = 0;
    // Tops up the socket while less than one piece is waiting in it, so under two pieces are
    // queued at a time. A body of 150 KiB goes out as 64, 64 and 22 KiB.
    const auto feed = [&] {
        while (queued < body.size() && socket.bytesToWrite() < kPiece) {
            const qint64 n = qMin<qint64>(kPiece, body.size() - queued);
            socket.write(body.constData() + queued, n);
            queued += n;
        }
    };
    // These handlers capture locals of this function by reference. They are valid because the loop
    // below keeps the function alive and disconnect(this) cuts them before it returns.
    connect(&socket, &QTcpSocket::connected, this, [&] {
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBuffer);
        socket.write(head);
        feed();
    });
    connect(&socket, &QTcpSocket::bytesWritten, this, [&](qint64 n) {
        m_windowBytes += n;
        m_movedInPhase = true;
        written += n;
        // written counts the head as well. With a head of 200 bytes and a body of 1000, 700
        // written bytes mean 500 of 1000, or 50 percent.
        if (isUpload && written > head.size())
            loadProgress(qMin<qint64>(written - head.size(), body.size()), body.size());
        feed();
        // Entered once at most; a server that answers before the request is complete skips the
        // waiting phase.
        if (!m_replying && !m_waiting && written >= head.size() + body.size()) {
            // Sent: the server may take its time before it answers, but not a window long.
            m_waiting = true;
            startWindow();
        }
    });
    connect(&socket, &QTcpSocket::readyRead, this, [&] { readReply(&socket); });
    // Bytes still buffered are parsed first. After that, a close is the regular end only for a
    // plain body without a length. A chunked body also has m_length -1 but is in another stage, so
    // cutting it short is an error. If the reply was already complete, finish does nothing.
    connect(&socket, &QTcpSocket::disconnected, this, [&] {
        readReply(&socket);
        if (m_stage == Stage::Body && m_length < 0)
            finish(QString());
        else
            finish(tr("Connection closed"));
    });
    connect(&socket, &QTcpSocket::errorOccurred, this, [&](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;   // handled when disconnected
        qDebug("HTTP socket error %d", int(error));
        finish(socket.errorString());
    });

    // Started before connecting, so that a connection attempt which hangs runs into the limit as
    // well.
    startWindow();
    socket.connectToHost(target.host(), quint16(target.port(80)));
    // A connection can fail inside connectToHost. finish has then run with no loop to quit, and
    // entering the loop now would block with nothing left to end it.
    if (!m_ended) {
        QScopedValueRollback<QEventLoop*> running(m_loop, &loop);
        loop.exec();   // left by finish or cancel
    }
    // The handlers go first, since abort emits disconnected; then the members that point at locals
    // are cleared before those locals die.
    socket.disconnect(this);
    socket.abort();
    window.stop();
    m_window = nullptr;
    m_socket = nullptr;
    m_sink = nullptr;
    m_body.clear();
    m_pending.clear();
    return true;
}

// Alternates between reading and parsing until neither makes progress. A full m_pending cannot
// stall it: body stages consume what is there, and a line stage ends the transfer once 8 KiB pass
// without a line end.
void HttpClient::readReply(QTcpSocket* socket)
{
    while (!m_ended) {
        // Never more than one piece waits here; the socket itself holds at most one more.
        const QByteArray more = m_pending.size() < kPiece ? socket->read(kPiece - m_pending.size()) : QByteArray();
        if (!more.isEmpty()) {
            // The first byte opens the reply phase with a fresh window; startWindow clears the
            // counters, so this read is added after it.
            if (!m_replying) {
                m_replying = true;
                m_waiting = false;
                startWindow();
            }
            m_windowBytes += more.size();
            m_movedInPhase = true;
        }
        m_pending += more;
        if (!parseStep() && more.isEmpty())
            break;
    }
}

// Body stages consume whatever is at hand; the other stages need one complete line and leave
// m_pending alone until its end has come. False also means that the transfer has ended.
bool HttpClient::parseStep()
{
    if (m_ended)
        return false;
    switch (m_stage) {
    case Stage::Body:
    case Stage::ChunkData: {
        // Limits the step to the current chunk or declared length. With m_length 100 and 90
        // received, 10 of 30 waiting bytes are taken. Without a length all are.
        qint64 n = m_pending.size();
        if (m_stage == Stage::ChunkData)
            n = qMin(n, m_chunkLeft);
        else if (m_length >= 0)
            n = qMin(n, m_length - m_received);
        if (n <= 0)
            return false;
        // This can end the transfer, through the cap, a failed write or a slot that calls cancel.
        // m_stage is then Done, so the stage is tested anew below and a further finish has no
        // effect.
        takeBody(m_pending.left(int(n)));
        m_pending.remove(0, int(n));
        if (m_stage == Stage::ChunkData) {
            m_chunkLeft -= n;
            if (m_chunkLeft == 0)
                m_stage = Stage::ChunkEnd;
        } else if (m_length >= 0 && m_received >= m_length) {
            finish(QString());   // bytes past the declared length are ignored
        }
        return true;
    }
    case Stage::Done:
        return false;
    default:
        break;
    }

    const int end = m_pending.indexOf('\n');
    if (end < 0) {
        if (m_pending.size() > kMaxLine)
            finish(tr("Invalid reply."));
        return false;
    }
    QByteArray line = m_pending.left(end);
    m_pending.remove(0, end + 1);
    // A line ended by a bare LF is accepted too.
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.size() > kMaxLine) {
        finish(tr("Invalid reply."));
        return false;
    }

    switch (m_stage) {
    case Stage::Head:
        m_headBytes += end + 1;
        if (m_headBytes > kMaxHead) {
            finish(tr("Invalid reply."));
            return false;
        }
        return headLine(line);
    case Stage::ChunkSize: {
        // Anything after a semicolon is an extension and is dropped: "1a;x=y" is a chunk of 26
        // bytes.
        QByteArray size = line;
        const int extension = size.indexOf(';');
        if (extension >= 0)
            size.truncate(extension);
        size = size.trimmed();
        bool ok = !size.isEmpty();
        // Rules out signs and a 0x prefix, which the number conversion could let through.
        for (const char c : size)
            ok = ok && std::isxdigit(static_cast<unsigned char>(c));
        if (!ok) {
            finish(tr("Invalid reply."));
            return false;
        }
        // Leading zeros go so that the digit count below reflects the value; one zero stays, as it
        // marks the last chunk. Fifteen hex digits fit a qint64.
        while (size.size() > 1 && size.startsWith('0'))
            size.remove(0, 1);
        // More digits than the cap can have means a chunk above it.
        const qint64 chunk = size.size() > 15 ? std::numeric_limits<qint64>::max() : size.toLongLong(nullptr, 16);
        if (chunk == 0) {
            // The comparison subtracts on the cap's side because adding the chunk to m_received
            // could overflow when chunk is the qint64 maximum.
            m_stage = Stage::Trailer;
        } else if (chunk > m_maxReplySize - m_received) {
            finish(tr("Data too large."));
            return false;
        } else {
            m_chunkLeft = chunk;
            m_stage = Stage::ChunkData;
        }
        return true;
    }
    // The data of a chunk is followed by an empty line; text here means that the announced size
    // was wrong.
    case Stage::ChunkEnd:
        if (!line.isEmpty()) {
            finish(tr("Invalid reply."));
            return false;
        }
        m_stage = Stage::ChunkSize;
        return true;
    // Trailer fields are read and discarded, and the blank line after them completes the reply.
    case Stage::Trailer:
        m_headBytes += end + 1;
        if (m_headBytes > kMaxHead) {
            finish(tr("Invalid reply."));
            return false;
        }
        if (line.isEmpty())
            finish(QString());
        return true;
    default:
        return false;
    }
}

// Takes one line of the head: the status line while m_status is 0, then header fields, then the
// blank line that leads to startBody.
bool HttpClient::headLine(const QByteArray& line)
{
    if (m_status == 0) {
        // "HTTP/1.x 200 OK"
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 2 || !parts.at(0).startsWith("HTTP/1.") || parts.at(1).size() != 3
            || !allDigits(parts.at(1))) {
            finish(tr("Invalid reply."));
            return false;
        }
        m_status = parts.at(1).toInt();
        // The 5 covers a space, three digits and a space: for "HTTP/1.1 200 OK" the reason starts
        // at 8 + 5 = 13. With no reason the result is empty.
        m_reason = line.mid(parts.at(0).size() + 5).trimmed();
        return true;
    }
    if (!line.isEmpty()) {
        const int colon = line.indexOf(':');
        if (colon <= 0) {
            finish(tr("Invalid reply."));
            return false;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            // A repeated length is accepted if it agrees with the first; two different ones leave
            // the body's end undefined.
            if (!allDigits(value) || (m_length >= 0 && value.toLongLong() != m_length)) {
                finish(tr("Invalid reply."));
                return false;
            }
            // More digits than the cap can have means a body above it.
            m_length = value.size() > 15 ? std::numeric_limits<qint64>::max() : value.toLongLong();
        } else if (name == "transfer-encoding") {
            // Only a chunked body is read; any other coding (gzip) would arrive as its raw bytes.
            if (value.toLower() != "chunked") {
                finish(tr("Invalid reply."));
                return false;
            }
            m_chunked = true;
        }
        return true;
    }
    // The end of the head. An interim answer (100 Continue) is followed by the real one.
    if (m_status >= 100 && m_status < 200) {
        // Clears what the interim head declared, so that none of it applies to the real answer.
        // m_headBytes runs on, which bounds a stream of interim answers.
        m_status = 0;
        m_reason.clear();
        m_length = -1;
        m_chunked = false;
        return true;
    }
    return startBody();
}

bool HttpClient::startBody()
{
    // Only a 2xx answer brings the reply; a redirect's body is not it.
    if (m_status < 200 || m_status > 299) {
        QString status = QString("%1").arg(m_status, 3, 10, QChar('0'));
        if (!m_reason.isEmpty())
            status += ' ' + QString::fromLatin1(m_reason);
        finish(tr("Error transferring %1 - server replied: %2").arg(m_url, status));
        return false;
    }
    // Must end here: the body stage acts only on arriving bytes, so with a length of 0 it would
    // wait until the connection closes and then report an error.
    if (m_status == 204 || (!m_chunked && m_length == 0)) {
        finish(QString());
        return false;
    }
    // Chunking overrides a declared length, which is forgotten; progress then has no total.
    if (m_chunked) {
        m_length = -1;
        m_stage = Stage::ChunkSize;
        return true;
    }
    // Refuses by the declared length before any content is taken; bodies without one are measured
    // in takeBody as they grow.
    if (m_length > m_maxReplySize) {
        finish(tr("Data too large."));
        return false;
    }
    m_stage = Stage::Body;
    return true;
}

void HttpClient::takeBody(const QByteArray& bytes)
{
    // Counted and checked before storing, so neither the memory nor the file receives the piece
    // that crosses the cap.
    m_received += bytes.size();
    if (m_received > m_maxReplySize) {
        finish(tr("Data too large."));
        return;
    }
    if (!m_sink)
        m_body.append(bytes);
    else if (m_sink->write(bytes) != bytes.size()) {
        finish(tr("file write failed"));
        return;
    }
    // An upload's percentage is its request's; the short answer after it moves nothing.
    if (!m_isUpload)
        downloadProgress(m_received, m_length);
}

// Later calls are ignored, so the first outcome stands. The signal is emitted before the loop
// quits, which is why results arrive during the blocking call.
void HttpClient::finish(const QString& error)
{
    if (m_ended)
        return;
    // Set before the abort below, which emits disconnected; that handler calls finish again and
    // must find the transfer ended.
    m_ended = true;
    m_stage = Stage::Done;
    // Not a byte more is taken; the server learns at once that the client is gone.
    if (m_socket)
        m_socket->abort();
    QString failure = error;
    // The file holds every byte before anyone hears that the reply has ended.
    if (auto* file = qobject_cast<QFileDevice*>(m_sink); file && failure.isEmpty() && !file->flush())
        failure = tr("file write failed");
    if (!failure.isEmpty()) {
        // Nothing of a failed download stays behind.
        if (auto* file = qobject_cast<QFileDevice*>(m_sink))
            file->resize(0);
        m_body.clear();
        emit signalsReplyErrorString(failure);
    } else if (m_sink) {
        emit signalsReplyFinished(QByteArray());
    } else {
        emit signalsReplyFinished(m_body);
    }
    // Null when the connection failed before the loop was entered.
    if (m_loop)
        m_loop->quit();
}

// Meant for slots that run during the blocking call. Once finish has run it changes nothing, so a
// completed file is not emptied.
void HttpClient::cancel()
{
    if (!m_busy || m_ended)
        return;
    m_ended = true;
    m_stage = Stage::Done;
    if (m_socket)
        m_socket->abort();
    if (auto* file = qobject_cast<QFileDevice*>(m_sink))
        file->resize(0);
    m_body.clear();
    m_pending.clear();
    if (m_loop)
        m_loop->quit();
}

// Begins a new phase: restarting the timer discards the time already used. With a timeout of 0 it
// is not started.
void HttpClient::startWindow()
{
    m_windowBytes = 0;
    m_movedInPhase = false;
    if (m_window && m_transferTimeout > 0)
        m_window->start(m_transferTimeout);
}

void HttpClient::windowEnded()
{
    // The timer repeats, so a window that moved enough only resets the count. By default that is
    // 1024 bytes in 30 seconds.
    if (m_windowBytes >= m_minimumTransfer) {
        m_windowBytes = 0;
        return;
    }
    // The flag covers the whole phase, not just this window: a transfer that moved data earlier
    // and then stopped is reported as too slow.
    finish(m_movedInPhase ? tr("Transfer too slow.") : tr("Transfer timed out."));
}

// An unknown total arrives as -1 and gives 100, as does an empty transfer. Fractions are cut off:
// 1 of 3 gives 33.
int HttpClient::percentOf(qlonglong done, qlonglong total)
{
    if (done <= 0 || total <= 0)
        return 100;
    return int(float(done * 100) / float(total));
}

void HttpClient::loadProgress(qlonglong bytesSent, qlonglong bytesTotal)
{
    emit signalsReplyPercent(percentOf(bytesSent, bytesTotal));
}

void HttpClient::downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    emit signalsReplyPercent(percentOf(bytesReceived, bytesTotal));
}
