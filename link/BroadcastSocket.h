#pragma once

// The gateway link: one object that opens the socket of the project's network
// style, builds and sends command frames, receives datagrams and hands every
// accepted one to all listeners (dataIsComming). It is also the application's
// signal bus for navigation, notices and messages.

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include "link/FrameAssembler.h"
#include "link/Frames.h"
#include "store/BusIdentity.h"
#include "store/Records.h"

class QTcpSocket;
class QTimer;
class QUdpSocket;

class BroadcastSocket : public QObject, public BusIdentity
{
    Q_OBJECT
public:
    explicit BroadcastSocket(QObject* parent = nullptr);
    ~BroadcastSocket() override;

    // Own bus address, sender of every command frame built from now on.
    void setId(unsigned char subnet, unsigned char device) override;
    void getId(unsigned char& subnet, unsigned char& device) const;

    // Opens the link in the style of gl_net_style; false after a reported failure.
    bool createSocket();
    void closeSocket();

    // Send buffer: prefix from gl_host_ip, command frame from byte 16 on.
    void initProtocal();
    // Builds a command frame without sending it. Refused (false, nothing built)
    // when n exceeds 244 or length is not 11 + n.
    bool setSendBuff(unsigned char length, unsigned short opcode, unsigned char subnet_id,
                     unsigned char device_id, const unsigned char* data, unsigned int n);
    // Builds the command frame as setSendBuff does, then sends it with its CRC.
    void sendCommand(unsigned char length, unsigned short opcode, unsigned char subnet_id,
                     unsigned char device_id, const unsigned char* data, unsigned int n);
    void resetSendBuff();
    bool push(unsigned char byte);
    bool setTxBuffs(const unsigned char* p, long long n);

    // Appends the CRC to the frame in the send buffer and transmits it.
    void send();
    // Transmits caller bytes unchanged on the current style's socket.
    void send(const unsigned char* data, long long n);
    // One UDP datagram to address:port through the UDP socket, whatever the style.
    void send(const unsigned char* data, long long n, QHostAddress address, unsigned short port);
    // A relay peer of its own (a weather station's relay server), in every style: one UDP
    // datagram to address:port from the link's peer socket. The relay frames an address sent
    // to this way sends back reach dataIsComming, with lastSender() set to it.
    void sendToPeer(const unsigned char* data, long long n, const QHostAddress& address, quint16 port);
    quint16 peerLocalPort() const; // the peer socket's port, 0 before the first sendToPeer

    bool parseHostName(QString name);
    // Sender filter for UDP datagrams.
    bool isValid(QHostAddress sender, const unsigned char* data, long long n) const;

    // Receive checks; each reads at most n bytes (n up to 8192).
    bool checkRecvBuff_0xAAAA(const quint8* buffer, qlonglong n) const;
    bool checkRecvBuff_0xBBBB(const quint8* buffer, qlonglong n) const;
    bool checkRecvBuff_0xCCCC(const quint8* buffer, qlonglong n) const;

    // State, read-only.
    const unsigned char* sendBuffer() const { return m_sendBuff; }
    qint64 usedLength() const { return m_used; }
    QHostAddress targetAddress() const { return m_target; }
    QString serverAddress() const { return m_serverIp; }
    QString routerAddress() const { return m_routerIp; }
    bool isConnected() const { return m_connected; }
    int openStyle() const { return m_style; }
    bool isSafetyCheckRunning() const;
    // Sender of the frame being handed to dataIsComming listeners (null outside that call).
    QHostAddress lastSender() const { return m_lastSender; }
    quint16 udpLocalPort() const; // bound UDP port, 0 when none

    // Datagrams since the link was made or the counts were last reset, by the local UDP port they
    // went through (the bus socket's or the peer socket's): those sent from it to address:port,
    // and those read on it from address:port and then handed on or dropped (what still waits on
    // a socket when it closes is read and dropped then). IPv4 only; no more than a few hundred
    // address pairs are kept apart.
    quint64 datagramsSent(quint16 localPort, const QHostAddress& to, quint16 toPort) const;
    quint64 datagramsRead(quint16 localPort, const QHostAddress& from, quint16 fromPort) const;
    // Starts both counts anew, for a new peer that may use an address pair an earlier one used.
    void resetDatagramCounts();

    // Destination seams (defaults give the production behaviour):
    // UDP port bound in styles 0 and 2 (6000; 0 picks a free port),
    void setUdpBindPort(quint16 port) { m_bindPort = port; }
    // UDP port bound in style 2 in place of the one above (-1, the default: the one above),
    void setRouterBindPort(int port) { m_routerBindPort = port; }
    // the UDP port is this program's alone, not shared with the others on the computer: where
    // another program holds it, a free port is bound instead (false: shared, as every
    // controller shares the bus port),
    void setUdpPortOwn(bool own) { m_ownPort = own; }
    // port of UDP sends in styles 0 and 2 (6000),
    void setUdpTargetPort(quint16 port) { m_udpTargetPort = port; }
    quint16 udpTargetPort() const { return m_udpTargetPort; }
    // TCP port of the relay server in style 1 (6010),
    void setRelayPort(quint16 port) { m_relayPort = port; }
    quint16 relayPort() const { return m_relayPort; }
    // style 0 destination in place of the interface's broadcast address (null: none),
    void setBroadcastOverride(const QHostAddress& address) { m_broadcastOverride = address; }
    // address the UDP socket binds to in styles 0 and 2 (any IPv4 address),
    void setUdpBindAddress(const QHostAddress& address) { m_bindAddress = address; }
    // UDP port of the router in style 2 (0: the port of setUdpTargetPort),
    void setRouterPort(quint16 port) { m_routerPort = port; }
    // a fixed relay server and router address for styles 1 and 2 in place of the project's
    // server and domain names; the project's names and gateway MAC are then not needed
    // (empty: none),
    void setFixedPeer(const QString& address) { m_fixedPeer = address; }
    QString fixedPeer() const { return m_fixedPeer; }
    // wait for the relay connection (3000 ms),
    void setConnectTimeout(int ms) { m_connectTimeout = ms; }
    // how long a relay-stream frame that is not whole holds back the bytes behind it (500 ms).
    void setStreamWait(int ms) { m_stream.setPartialWait(ms); }

signals:
    void dataIsComming(quint8* recvBuff, qlonglong recvLength);
    void signalsInformation(QString info);
    void signalsStopRefresh(bool delay);
    void signalsPageIdChanged(QString id, QString name, QString prm1 = QString(), QString prm2 = QString());
    void signalsPageCurrent(QString id, QString name, QString prm1 = QString(), QString prm2 = QString());
    void signalsPageBack(int room_id);
    void signalsPageEnter(QString prm1 = QString(), QString prm2 = QString());
    void signalsPageLeave(QString id);
    void signalsPageRemoveMoodsInformation();
    void signalsClosed();
    void signalsProjectStateChanged(QString projectName);
    // The open project is being left (another is opened, or its database is made anew): every
    // command, poll and exchange of it ends now, before anything of the next one is opened.
    void signalsProjectClosing();
    void signalsNetworkConnectState(bool loginSuccess, QString msg);
    void signalsNetworkStateChanged(bool loginSuccess);
    void signalsNetworkOpen();
    void signalsLightStatus(int brightness);
    void signalsScheduleStatus(schedule _schedule);
    void signalsScheduleChanged(int schedule_no);
    void signalsACStatus(int status);
    void signalsAppendMessage(universalSwitchMessage _msg);
    void signalsRemoveMessage(int value, int type);
    void signalsUpdateMessage(messageRecord _messageRecord);

private slots:
    void slotsSafetyCheck();
    void readyRead();
    void readPeers();
    void disconnected();

private:
    void reportFailure(const QString& text);
    bool bindUdp(quint16 port);
    void readDatagrams();
    // Reads the datagrams waiting on the socket `which` names, while it stays that socket, and
    // hands on those `accepts` lets through; a flood goes in slices of a few milliseconds.
    using DatagramFilter = bool (BroadcastSocket::*)(const QHostAddress& from, const char* data, qint64 n) const;
    void readSocket(QUdpSocket* BroadcastSocket::*which, bool BroadcastSocket::*scheduled, DatagramFilter accepts);
    // Reads and drops, counted, the datagrams still waiting on a socket about to close.
    void dropWaiting(QUdpSocket* socket);
    bool fromBus(const QHostAddress& from, const char* data, qint64 n) const;
    bool fromPeer(const QHostAddress& from, const char* data, qint64 n) const;
    void readStream();
    void armStreamWait();
    void emitFrame(const char* data, int n);
    void writeUdp(const unsigned char* data, long long n, const QHostAddress& address, quint16 port);
    void writeTcp(const unsigned char* data, long long n);
    static void count(QHash<quint64, quint64>& counts, quint16 localPort, const QHostAddress& peer, quint16 peerPort);

    QHostAddress m_target;
    unsigned char m_subnetId = 0;
    unsigned char m_deviceId = 0;
    qint64 m_used = 0;
    unsigned char m_sendBuff[Frame::kBufferSize];
    QUdpSocket* m_udp = nullptr;
    QTcpSocket* m_tcp = nullptr;
    QUdpSocket* m_peerUdp = nullptr;
    QList<QHostAddress> m_peers; // addresses sent to through m_peerUdp
    QTimer* m_safetyTimer = nullptr;
    QTimer* m_streamWaitTimer = nullptr; // ends the wait of a partial relay-stream frame
    QString m_serverIp;
    QString m_routerIp;
    bool m_connected = false;

    int m_style = -1;
    FrameAssembler m_stream;
    quint16 m_bindPort = Frame::kUdpPort;
    int m_routerBindPort = -1;
    bool m_ownPort = false;
    quint16 m_udpTargetPort = Frame::kUdpPort;
    quint16 m_relayPort = Frame::kRelayPort;
    QHostAddress m_broadcastOverride;
    QHostAddress m_bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    quint16 m_routerPort = 0;
    QString m_fixedPeer;
    QHostAddress m_lastSender;
    int m_connectTimeout = 3000;
    bool m_readScheduled = false;   // a continuation of readDatagrams is queued
    bool m_peerReadScheduled = false; // a continuation of readPeers is queued
    QHash<quint64, quint64> m_sentCounts; // datagramsSent, by local port, address and port
    QHash<quint64, quint64> m_readCounts; // datagramsRead, the same way
};

// The one link of the process.
extern BroadcastSocket gl_socket;
