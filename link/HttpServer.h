#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// Receives one project archive posted by another computer. The owner listens while its
// dialog waits; the server takes one transfer, caps the body, answers once the whole body
// has arrived and then stops listening.
class HttpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit HttpServer(QObject* parent = nullptr);

    // The port the receiver listens on (8080 unless set otherwise; 0 picks a free port).
    static quint16 listenPort();
    static void setListenPort(quint16 port);

    // Bodies above this size are refused (256 MiB unless set otherwise).
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }
    qint64 maxBodySize() const { return m_maxBodySize; }

signals:
    void signalsDownloadData(QByteArray downloadData);
    void signalsReplyPercent(int percent);
    void signalsReplyFinished();
    void signalsReplyErrorString(QString errorString);

private slots:
    void socketNewConnection();
    void socketReadyRead();
    void socketDisconnected();

private:
    void takeHeader(QTcpSocket* socket);
    void takeBody(QTcpSocket* socket, const QByteArray& bytes);
    void fail(QTcpSocket* socket, const QByteArray& answer, const QString& text);
    void endTransfer();

    qint64 expectedLength = 0;   // Content-Length of the current upload, 0 when none
    qint64 receivedCount = 0;    // body bytes received so far

    QPointer<QTcpSocket> m_client; // the one transfer's connection
    QByteArray m_header;           // request bytes until the blank line
    bool m_headerDone = false;
    bool m_ended = false;
    qint64 m_maxBodySize = qint64(256) * 1024 * 1024;
};
