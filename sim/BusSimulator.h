#pragma once

// A gateway with bus devices on loopback. It receives datagrams, records every
// frame, and answers command frames addressed to its devices (or to FF FF)
// with a reply frame sent back to the datagram's sender. It can misbehave on
// demand. Usable inside a test (start(0), then port()) or from rur-sim.

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <memory>

#include "sim/SimDevice.h"
#include "sim/SimFrame.h"

class QUdpSocket;

class BusSimulator : public QObject
{
    Q_OBJECT
public:
    enum Fault {
        NoFault = 0,
        Silence = 0x01,     // answer nothing
        BadCrc = 0x02,      // corrupt the CRC of every reply
        WrongDevice = 0x04, // reply from another bus address (device id + 1)
        WrongSource = 0x08, // reply from another loopback address (127.0.0.2)
        Truncated = 0x10,   // cut the last 3 bytes of every reply
        Oversized = 0x20,   // send an 8193-byte datagram before every reply
        Empty = 0x40,       // send a 0-byte datagram before every reply
        Duplicate = 0x80,   // send every reply twice
        WrongTarget = 0x100 // reply to another bus address than the requester
    };
    Q_DECLARE_FLAGS(Faults, Fault)

    explicit BusSimulator(QObject* parent = nullptr);
    ~BusSimulator() override;

    // Binds 127.0.0.1:port (0 picks a free port).
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const;
    QHostAddress address() const { return QHostAddress(QHostAddress::LocalHost); }

    SimDevice& addDevice(quint8 subnet, quint8 device, quint16 deviceType = 0x0000);
    SimDevice* device(quint8 subnet, quint8 device);
    // Shortcut: the device (created if missing) answers opcode with opcode + 1 and content.
    void setReply(quint8 subnet, quint8 device, quint16 opcode, const QByteArray& content);

    void setFaults(Faults faults) { m_faults = faults; }
    Faults faults() const { return m_faults; }
    void setDelay(int ms) { m_delayMs = ms; }
    // Loses the next `count` command frames of `opcode` on their way to the devices, as a
    // gateway away for a moment would: they are recorded but reach no device and get no answer.
    void dropNext(quint16 opcode, int count = 1)
    {
        m_dropOpcode = opcode;
        m_dropsLeft = count;
    }
    // Frames still to be lost.
    int dropsLeft() const { return m_dropsLeft; }
    // Holds back the replies to the next `count` command frames of `opcode` (the devices take
    // the frames) until releaseHeld() sends them, in order.
    void holdNext(quint16 opcode, int count = 1)
    {
        m_holdOpcode = opcode;
        m_holdsLeft = count;
    }
    int releaseHeld();
    // Takes the replies kept by holdNext or holdReplies without sending them, in order: the
    // caller sends them (sendRaw) when and as often as it likes, or loses them.
    QList<QByteArray> takeHeld();
    int repliesHeld() const { return m_held.size(); }
    // Sends the replies to the next `count` command frames of `opcode` `ms` after the frame came,
    // as a device slow to answer (they count among repliesWaiting()).
    void delayNext(quint16 opcode, int ms, int count = 1)
    {
        m_delayOpcode = opcode;
        m_delayNextMs = ms;
        m_delaysLeft = count;
    }
    // The next `count` replies of `replyOpcode`, whenever they go out (at once, delayed or held),
    // reach the program twice, as a network that delivers a datagram twice.
    void deliverTwice(quint16 replyOpcode, int count = 1)
    {
        m_twiceOpcode = replyOpcode;
        m_twiceLeft = count;
    }
    int twiceLeft() const { return m_twiceLeft; }

    // Every frame received, in order, each with its arrival time (SimFrame::arrivedMs).
    QList<SimFrame> received() const { return m_received; }
    int receivedCount() const { return m_received.size(); }
    // How many of them carry the opcode.
    int receivedCount(quint16 opcode) const
    {
        int count = 0;
        for (const SimFrame& frame : m_received)
            count += frame.opcode == opcode ? 1 : 0;
        return count;
    }
    void clearReceived() { m_received.clear(); }
    int repliesSent() const { return m_repliesSent; }
    // Datagrams read from a loopback sender's port, and datagrams sent to a loopback port from
    // any socket of the simulator (faults and raw sends included), since it was made. A datagram
    // sent to a port that no socket held then is lost and not counted: a socket bound to that
    // port later is owed only what was sent while it was there.
    int datagramsFrom(quint16 port) const { return m_readFrom.value(port); }
    int datagramsTo(quint16 port) const { return m_sentTo.value(port); }
    // Where its datagrams come from: the gateway's socket, and the other source once a
    // WrongSource reply went out.
    QList<QPair<QHostAddress, quint16>> sources() const;
    // Replies held back by setDelay, not sent yet (those kept by holdNext or holdReplies are
    // repliesHeld()).
    int repliesWaiting() const { return m_repliesWaiting; }
    // Keeps every reply from now on until releaseReplies(), which sends them (and those kept by
    // holdNext) in order.
    void holdReplies() { m_holding = true; }
    void releaseReplies();
    bool hasPendingDatagrams() const;
    // Spins the event loop until count frames were received or the time is up.
    bool waitForFrames(int count, int timeoutMs = 3000);

    // Replies (whole frames, no faults) that the devices give to one datagram.
    QList<QByteArray> answer(const QByteArray& datagram);
    // Sends raw bytes from the gateway's socket (loopback destinations only).
    bool sendRaw(const QByteArray& bytes, const QHostAddress& to, quint16 port);
    // Sends a frame that a bus device raises on its own to the controller port and to every
    // other program the gateway has heard from (the newest few, a relay's gateway side among
    // them); returns how many it reached.
    int announce(const QByteArray& frame);
    // The port on 127.0.0.1 where programs listen for what the bus raises on its own, whether
    // they have spoken to the gateway or not, as a real gateway's broadcasts reach them (0, the
    // default: none).
    void setControllerPort(quint16 port) { m_controllerPort = port; }
    quint16 controllerPort() const { return m_controllerPort; }

signals:
    void frameReceived(const SimFrame& frame);
    // A reply as it leaves (after any fault was applied), or a frame announced.
    void replySent(const QByteArray& bytes, const QHostAddress& to, quint16 port);

private slots:
    void readPending();

private:
    void deliver(const QByteArray& reply, const QHostAddress& to, quint16 port);
    qint64 write(QUdpSocket* socket, const QByteArray& bytes, const QHostAddress& to, quint16 port);

    QUdpSocket* m_socket = nullptr;
    QUdpSocket* m_otherSource = nullptr;
    QMap<quint16, std::shared_ptr<SimDevice>> m_devices;
    QList<SimFrame> m_received;
    Faults m_faults = NoFault;
    int m_delayMs = 0;
    int m_repliesSent = 0;
    quint16 m_dropOpcode = 0;
    int m_dropsLeft = 0;
    int m_repliesWaiting = 0;
    quint16 m_holdOpcode = 0;
    int m_holdsLeft = 0;
    quint16 m_delayOpcode = 0;
    int m_delayNextMs = 0;
    int m_delaysLeft = 0;
    quint16 m_twiceOpcode = 0;
    int m_twiceLeft = 0;
    struct Held
    {
        QByteArray reply;
        QHostAddress to;
        quint16 port = 0;
    };
    QList<Held> m_held;
    QHash<quint16, int> m_readFrom;
    QHash<quint16, int> m_sentTo;
    QList<QPair<QHostAddress, quint16>> m_peers; // newest last
    quint16 m_controllerPort = 0;
    QElapsedTimer m_clock;
    bool m_holding = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BusSimulator::Faults)
