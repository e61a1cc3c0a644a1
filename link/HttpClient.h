#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QEventLoop;
class QIODevice;
class QTcpSocket;
class QTimer;

// Posts a project archive to the project server or to another computer, and fetches an
// archive from the project server by its code. Each call blocks its caller in a local event
// loop until the reply has finished; the results arrive as signals during the call.
// The client speaks HTTP/1.1 over a socket of its own and takes from it only what it can
// use, so a reply never brings more than the cap (and a few MiB in buffers) into the process.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    explicit HttpClient(QObject* parent = nullptr);

    // Both return true when a request was sent and its reply has ended (with or without an
    // error) or the transfer was cancelled; false when nothing was sent (empty argument,
    // unreadable file, or a transfer of this client still running).
    bool upload(QString url, QString filePath, int deviceType);
    bool download(QString url, QString token);
    // The same, writing the reply body into the file at filePath as it arrives (the file is
    // made anew); signalsReplyFinished then carries no bytes. On any failure the file is
    // left empty.
    bool download(QString url, QString token, QString filePath);

    bool isBusy() const { return m_busy; }
    // Ends the transfer in flight at once, without a signal: the call that runs it returns,
    // nothing more is read or sent, and a file being written is left empty.
    void cancel();

    // The project server: one address for the whole process, port 6001 unless set otherwise.
    static void setProjectServer(const QString& host, quint16 port = 6001);
    static QString projectServerHost();
    static quint16 projectServerPort();
    // "http://<host>:<port><path>", e.g. projectServerUrl("/v1/dbUpload").
    static QString projectServerUrl(const QString& path);

    // A transfer that moves fewer than the minimum bytes (sent and received together) in a
    // window of this length ends with an error: "Transfer timed out." when nothing came since
    // the request was sent, else "Transfer too slow.". 30000 ms and 1 KiB unless set
    // otherwise (a window of 0: no limit).
    void setTransferTimeout(int ms) { m_transferTimeout = ms; }
    int transferTimeout() const { return m_transferTimeout; }
    void setMinimumTransfer(qint64 bytes) { m_minimumTransfer = bytes; }
    qint64 minimumTransfer() const { return m_minimumTransfer; }
    // A reply body above this size is refused ("Data too large."); 256 MiB unless set otherwise.
    void setMaxReplySize(qint64 bytes) { m_maxReplySize = bytes; }
    qint64 maxReplySize() const { return m_maxReplySize; }

signals:
    void signalsReplyPercent(int percent);
    void signalsReplyFinished(QByteArray data);
    void signalsReplyErrorString(QString errorString);

private slots:
    void loadProgress(qlonglong bytesSent, qlonglong bytesTotal);
    void downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);

private:
    // Where the reply is: its head, a body of known or unknown length, or the parts of a
    // chunked body.
    enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    bool post(const QString& url, const QByteArray& contentType, const QByteArray& deviceType,
              const QByteArray& body, bool isUpload, QIODevice* sink = nullptr);
    // Takes from the socket only what the reply in its present stage can use.
    void readReply(QTcpSocket* socket);
    // One step on m_pending; false when it needs more bytes.
    bool parseStep();
    bool headLine(const QByteArray& line);
    bool startBody();
    // Moves body bytes into the sink or the body, refusing a body above the cap.
    void takeBody(const QByteArray& bytes);
    // Ends the transfer once: an empty text is success.
    void finish(const QString& error);
    // The rate check's window: started anew, and at its end.
    void startWindow();
    void windowEnded();
    static int percentOf(qlonglong done, qlonglong total);

    bool m_busy = false;
    int m_transferTimeout = 30000;
    qint64 m_minimumTransfer = 1024;
    // Bytes moved in the present window, and whether any has moved since the request was
    // sent or, before that, since the connection was asked for.
    qint64 m_windowBytes = 0;
    bool m_movedInPhase = false;
    bool m_waiting = false;   // the whole request is sent, no byte of the reply has come
    bool m_replying = false;  // a byte of the reply has come
    qint64 m_maxReplySize = qint64(256) * 1024 * 1024;
    // The reply in flight: where its body goes and how much has come.
    QIODevice* m_sink = nullptr;
    bool m_isUpload = false;
    QByteArray m_body;
    qint64 m_received = 0;
    QString m_url;
    QByteArray m_pending;     // read from the socket, not parsed yet (at most one piece)
    Stage m_stage = Stage::Head;
    int m_status = 0;
    QByteArray m_reason;
    qint64 m_headBytes = 0;
    qint64 m_length = -1;     // Content-Length; -1 without one
    bool m_chunked = false;
    qint64 m_chunkLeft = 0;
    bool m_ended = false;
    QEventLoop* m_loop = nullptr;
    QTcpSocket* m_socket = nullptr;
    QTimer* m_window = nullptr;
};
