#pragma once

// One frame as the simulator sees it, with builders for the frames it sends.
// The simulator keeps its own (bitwise) CRC so it does not trust the link's.

#include <QByteArray>
#include <QHostAddress>

class SimFrame
{
public:
    enum Kind { Unknown, Command, Long, Relay };

    Kind kind = Unknown;
    QByteArray raw;    // the datagram or stream frame as received
    QHostAddress from; // its sender
    quint16 fromPort = 0;
    qint64 arrivedMs = 0; // arrival on the simulator's monotonic clock (ms)
    bool crcOk = false;
    QByteArray host;   // 4 prefix bytes (command and long frames)
    quint8 subnet = 0; // sender bus address
    quint8 device = 0;
    quint16 deviceType = 0;
    quint16 opcode = 0; // command/long frames; relay command for relay frames
    quint8 targetSubnet = 0;
    quint8 targetDevice = 0;
    QByteArray content; // command/long content, relay body (bytes 6 .. T-3)

    static SimFrame parse(const QByteArray& bytes);

    // Command frame with prefix, length byte, CRC.
    static QByteArray command(const QByteArray& host, quint8 subnet, quint8 device, quint16 deviceType,
                              quint16 opcode, quint8 targetSubnet, quint8 targetDevice,
                              const QByteArray& content);
    // Long frame with prefix, 16-bit length, CRC.
    static QByteArray longFrame(const QByteArray& host, quint8 subnet, quint8 device, quint16 deviceType,
                                quint16 opcode, quint8 targetSubnet, quint8 targetDevice,
                                const QByteArray& content);
    // Relay frame: CC CC, total length, command, body, CRC.
    static QByteArray relay(quint16 command, const QByteArray& body);

    // Size of the frame at the start of a stream: > 0 whole, 0 need more, -1 not a frame start.
    static int streamFrameSize(const QByteArray& bytes);

    static quint16 crc(const char* data, int n);
    static QByteArray hostBytes(const QHostAddress& address);
    // "%02x-...": eight bytes of a MAC text; missing pieces are 0.
    static QByteArray macBytes(const QString& text);
    // First four characters of a password; missing ones are 0.
    static QByteArray passwordBytes(const QString& text);
};
