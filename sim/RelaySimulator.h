#pragma once

// Relay-server stand-in on loopback. TCP (the cloud style's port 6010) and UDP
// (the domain style's router port): answers the cloud login (0x00A2 -> 0x00A3)
// and the router login (0x00A5 -> 0x00A4), passes plain command frames to the
// gateway and its replies back, and unwraps relayed commands (0x00B2), whose
// replies it wraps as 0x00B3.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

#include "sim/SimFrame.h"

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

class RelaySimulator : public QObject
{
    Q_OBJECT
public:
    explicit RelaySimulator(QObject* parent = nullptr);
    ~RelaySimulator() override;

    // Listens on 127.0.0.1: TCP tcpPort and UDP udpPort (0 picks free ports). Another
    // loopback address (such as 127.0.0.2) puts the relay on a host of its own.
    bool start(quint16 tcpPort = 0, quint16 udpPort = 0,
               const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    QHostAddress address() const { return m_address; }
    void stop();
    quint16 tcpPort() const;
    quint16 udpPort() const;

    // Where frames are relayed to (a loopback gateway, e.g. a BusSimulator).
    bool setGateway(const QHostAddress& address, quint16 port);
    // The gateway's password (first four characters) and MAC text that logins
    // and relayed commands must carry.
    void setCredentials(const QString& password, const QString& mac);
    // Any password and MAC pass (logins succeed, relayed commands are passed on), as a
    // relay that knows every gateway would.
    void setAcceptAnyCredentials(bool any) { m_anyCredentials = any; }
    // Fixed result code for every login reply (-1: computed from the credentials).
    void setLoginResult(int code) { m_loginResult = code; }
    // Fixed result code for every relayed command 0x00B2 (-1: computed from the credentials).
    void setRelayResult(int code) { m_relayResult = code; }
    // Plain frames are relayed only after a successful login when set.
    void setRequireLogin(bool require) { m_requireLogin = require; }
    // Write every TCP reply in two pieces, the second after splitDelayMs.
    void setSplitReplies(bool split, int splitDelayMs = 30);
    // Answer nothing at all.
    void setSilent(bool silent) { m_silent = silent; }

    // Frames received from clients (TCP and UDP), in order.
    QList<SimFrame> received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    bool waitForFrames(int count, int timeoutMs = 3000);
    int clientCount() const;
    bool waitForClients(int count, int timeoutMs = 3000);
    // Closes every TCP connection (the relay drops its clients).
    void dropClients();
    // Writes raw bytes to every TCP client.
    void writeToClients(const QByteArray& bytes);

signals:
    void frameReceived(const SimFrame& frame);

private slots:
    void newConnection();
    void readTcp();
    void readUdp();
    void readGateway();

private:
    struct Origin {
        QPointer<QTcpSocket> tcp;
        QHostAddress address;
        quint16 port = 0;
        bool wrapped = false;
        bool valid = false;
    };

    void handle(const QByteArray& bytes, const Origin& origin);
    void reply(const QByteArray& bytes, const Origin& origin);
    void forward(const QByteArray& frame, const Origin& origin);
    int loginCode(bool cloud, const QByteArray& password, const QByteArray& mac) const;

    QTcpServer* m_server = nullptr;
    QUdpSocket* m_udp = nullptr;
    QUdpSocket* m_gatewaySide = nullptr;
    QList<QPointer<QTcpSocket>> m_clients;
    QHash<QTcpSocket*, QByteArray> m_streams;
    QHostAddress m_gateway;
    quint16 m_gatewayPort = 0;
    QByteArray m_password = QByteArray(4, '\0');
    QByteArray m_mac = QByteArray(8, '\0');
    int m_loginResult = -1;
    bool m_anyCredentials = false;
    int m_relayResult = -1;
    QHostAddress m_address;
    bool m_requireLogin = false;
    bool m_loggedIn = false;
    bool m_split = false;
    int m_splitDelay = 30;
    bool m_silent = false;
    Origin m_last;
    QList<SimFrame> m_received;
};
