#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QString>

class QEventLoop;

// Posts a project archive to the project server or to another computer, and fetches an
// archive from the project server by its code. Each call blocks its caller in a local event
// loop until the reply has finished; the results arrive as signals during the call.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    explicit HttpClient(QObject* parent = nullptr);

    // Both return true when a request was sent and its reply has ended (with or without an
    // error); false when nothing was sent (empty argument, unreadable file, or a transfer of
    // this client still running).
    bool upload(QString url, QString filePath, int deviceType);
    bool download(QString url, QString token);

    bool isBusy() const { return m_busy; }

    // The project server: one address for the whole process, port 6001 unless set otherwise.
    static void setProjectServer(const QString& host, quint16 port = 6001);
    static QString projectServerHost();
    static quint16 projectServerPort();
    // "http://<host>:<port><path>", e.g. projectServerUrl("/v1/dbUpload").
    static QString projectServerUrl(const QString& path);

    // A reply that moves no byte for this long ends with a time-out error (0: no limit).
    void setTransferTimeout(int ms) { m_transferTimeout = ms; }
    // A reply body above this size ends the transfer with an error (256 MiB unless set otherwise).
    void setMaxReplySize(qint64 bytes) { m_maxReplySize = bytes; }

signals:
    void signalsReplyPercent(int percent);
    void signalsReplyFinished(QByteArray data);
    void signalsReplyErrorString(QString errorString);

private slots:
    void replyFinished(QNetworkReply* reply);
    void upLoadError(QNetworkReply::NetworkError errorcode);
    void loadProgress(qlonglong bytesSent, qlonglong bytesTotal);
    void downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);

private:
    bool post(const QString& url, const QByteArray& contentType, const QByteArray& deviceType,
              const QByteArray& body, bool isUpload);
    static int percentOf(qlonglong done, qlonglong total);

    bool m_busy = false;
    int m_transferTimeout = 30000;
    qint64 m_maxReplySize = qint64(256) * 1024 * 1024;
    bool m_tooLarge = false;
};
