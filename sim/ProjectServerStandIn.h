#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A stand-in for the project server: an HTTP server on loopback that keeps uploaded project
// archives under a code and hands them back for that code.
//
//   POST /v1/dbUpload    Content-Type application/zip, header deviceType (decimal), body the
//                        archive -> 200 {"code":0,"data":{"token":"<six digits>"}};
//                        a wrong content type, a missing deviceType or an empty body
//                        -> 200 {"code":1,"msg":"..."}.
//   POST /v1/dbDownload  Content-Type application/json, body {"token":"<code>"}
//                        -> 200 application/zip with the archive; an unknown code -> 404.
// Other paths answer 404, other methods 405, bodies over the cap 413.
class ProjectServerStandIn : public QObject
{
    Q_OBJECT

public:
    explicit ProjectServerStandIn(QObject* parent = nullptr);
    ~ProjectServerStandIn() override;

    // Listens on the address and port (0: a free port). Only loopback addresses are accepted.
    bool start(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    void stop();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const { return m_error; }

    QStringList tokens() const { return m_archives.keys(); }
    QByteArray archive(const QString& token) const { return m_archives.value(token); }
    // Keeps an archive under a chosen code, as if it had been uploaded.
    void addArchive(const QString& token, const QByteArray& data) { m_archives.insert(token, data); }

    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }

signals:
    void archiveUploaded(QString token, qint64 size);
    void archiveDownloaded(QString token);

private slots:
    void onNewConnection();
    void onReadyRead();

private:
    struct Request {
        QByteArray buffer;
        bool headerDone = false;
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        qint64 length = 0;
    };

    void handle(QTcpSocket* socket, const Request& request, const QByteArray& body);
    void answer(QTcpSocket* socket, int status, const QByteArray& contentType,
                const QByteArray& body);
    QByteArray upload(const Request& request, const QByteArray& body);
    QString newToken() const;

    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, Request> m_requests;
    QHash<QString, QByteArray> m_archives;
    QString m_error;
    qint64 m_maxBodySize = qint64(256) * 1024 * 1024;
};
