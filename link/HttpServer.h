#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;
class QTimer;

// Receives one project archive posted by another computer. The owner listens while its
// dialog waits. Connections are served side by side: the transfer goes to the first one
// that sends a whole, valid request header; the body is capped, and the answer comes once
// the whole body has arrived, after which the server stops listening. A connection that
// stays silent is closed after the idle time-out; a bad request gets its error answer. After
// any such failure the server goes on waiting for the real sender until its owner closes it.
class HttpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    // The port the receiver listens on (8080 unless set otherwise; 0 picks a free port).
    static quint16 listenPort();
    static void setListenPort(quint16 port);

    // Bodies above this size are refused (256 MiB unless set otherwise).
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }
    qint64 maxBodySize() const { return m_maxBodySize; }
    // A connection that sends nothing for this long is closed (10000 ms unless set otherwise).
    void setIdleTimeout(int ms) { m_idleTimeout = ms; }
    int idleTimeout() const { return m_idleTimeout; }
    // A transfer that brings fewer than the minimum bytes in a window of this length is
    // dropped ("Transfer too slow."), and the wait goes on (30000 ms and 1 KiB unless set
    // otherwise; a window of 0: no limit).
    void setTransferWindow(int ms) { m_transferWindow = ms; }
    int transferWindow() const { return m_transferWindow; }
    void setMinimumTransfer(qint64 bytes) { m_minimumTransfer = bytes; }
    qint64 minimumTransfer() const { return m_minimumTransfer; }

signals:
    void signalsDownloadData(QByteArray downloadData);
    void signalsReplyPercent(int percent);
    void signalsReplyFinished();
    // A notice: the server keeps waiting after it.
    void signalsReplyErrorString(QString errorString);
    // A transfer that had begun was lost: what signalsDownloadData brought so far is void.
    void signalsTransferRestarted();

private slots:
    void socketNewConnection();
    void socketReadyRead();
    void socketDisconnected();

private:
    struct Client {
        QByteArray header;   // request bytes until the blank line
        QTimer* idle = nullptr;
    };

    void takeHeader(QTcpSocket* socket, const QByteArray& header, const QByteArray& rest);
    void takeBody(QTcpSocket* socket, const QByteArray& bytes);
    void refuse(QTcpSocket* socket, const QByteArray& answer, const QString& text);
    void drop(QTcpSocket* socket);
    void idleTimedOut(QTcpSocket* socket);
    void loseTransfer(const QString& text);
    void windowEnded();

    qint64 expectedLength = 0;   // Content-Length of the current upload, 0 when none
    qint64 receivedCount = 0;    // body bytes received so far

    QHash<QTcpSocket*, Client> m_clients;
    QPointer<QTcpSocket> m_transfer;   // the connection that holds the transfer
    bool m_ended = false;
    qint64 m_maxBodySize = qint64(256) * 1024 * 1024;
    int m_idleTimeout = 10000;
    int m_transferWindow = 30000;
    qint64 m_minimumTransfer = 1024;
    qint64 m_windowBytes = 0;   // body bytes of the transfer in the present window
    QTimer* m_window;
};
