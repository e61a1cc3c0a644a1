/*
 * Builds and takes apart the three kinds of frame the simulator exchanges, with its own checksum.
 * For a stream, streamFrameSize finds where the first frame ends, and parse then reads exactly
 * that many bytes; a datagram can go to parse directly. Addressed frames carry a 16-byte lead of
 * host bytes, a fixed text and a marker, which neither their length field nor their CRC covers.
 * Relay frames have no such lead, and their length and CRC start at the first byte. Multi-byte
 * fields are big-endian.
 */
#include "sim/SimFrame.h"

#include <QStringList>

namespace
{

void put16(QByteArray& b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

// The caller must make sure that at + 1 is inside the array. The quint8 casts stop a byte such as
// 0xFF from being sign-extended over the high half.
quint16 get16(const QByteArray& b, int at)
{
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

void appendCrc(QByteArray& b, int from)
{
    // The checksum is computed before put16 appends to the array, so it does not cover itself.
    put16(b, SimFrame::crc(b.constData() + from, b.size() - from));
}

} // namespace

// CRC-16 with polynomial 0x1021, start value 0 and the highest bit first. The single byte 01
// becomes 0x0100, is shifted seven times to 0x8000, and the eighth step gives 0x1021. The text
// "123456789" gives 0x31C3.
quint16 SimFrame::crc(const char* data, int n)
{
    quint16 crc = 0;
    for (int i = 0; i < n; ++i) {
        crc ^= quint16(quint8(data[i]) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QByteArray SimFrame::hostBytes(const QHostAddress& address)
{
    const quint32 v = address.toIPv4Address();
    QByteArray b;
    b.append(char(v >> 24));
    b.append(char(v >> 16));
    b.append(char(v >> 8));
    b.append(char(v));
    return b;
}

QByteArray SimFrame::macBytes(const QString& text)
{
    // Starting from zeros means that a piece that is not hexadecimal just leaves its byte at 0:
    // "1a-zz-03" gives 1A 00 03 and five zeros.
    QByteArray b(8, '\0');
    const QStringList pieces = text.split('-');
    for (int i = 0; i < 8 && i < pieces.size(); ++i) {
        bool ok = false;
        const int v = pieces[i].toInt(&ok, 16);
        if (ok)
            b[i] = char(v);
    }
    return b;
}

QByteArray SimFrame::passwordBytes(const QString& text)
{
    QByteArray b(4, '\0');
    const QByteArray utf8 = text.toUtf8();
    // Counts UTF-8 bytes, so a character outside ASCII takes up two or more of the four.
    for (int i = 0; i < 4 && i < utf8.size(); ++i)
        b[i] = utf8[i];
    return b;
}

// Command (0xAAAA, one length byte) and long (0xBBBB, two length bytes) frames share
// their layout but for the marker and the length field.
static QByteArray addressedFrame(const QByteArray& host, bool isLong, quint8 subnet, quint8 device,
                                 quint16 deviceType, quint16 opcode, quint8 targetSubnet, quint8 targetDevice,
                                 const QByteArray& content)
{
    // host must supply four bytes, since the CRC start at 16 below relies on 4 + 10 + 2 bytes of
    // lead.
    QByteArray b = host.left(4);
    b.append(QByteArray("DADUVORAVA"));
    const char marker = char(isLong ? 0xBB : 0xAA);
    b.append(marker);
    b.append(marker);
    // The length counts itself, the 8 address, type and opcode bytes, the content and the CRC: 1 +
    // 8 + 2 = 11 in a command frame and 12 in a long one. A command frame therefore holds at most
    // 255 - 11 = 244 content bytes.
    if (isLong)
        put16(b, quint16(12 + content.size()));
    else
        b.append(char(11 + content.size()));
    b.append(char(subnet));
    b.append(char(device));
    put16(b, deviceType);
    put16(b, opcode);
    b.append(char(targetSubnet));
    b.append(char(targetDevice));
    b.append(content);
    appendCrc(b, 16);
    return b;
}

QByteArray SimFrame::command(const QByteArray& host, quint8 subnet, quint8 device, quint16 deviceType,
                             quint16 opcode, quint8 targetSubnet, quint8 targetDevice,
                             const QByteArray& content)
{
    return addressedFrame(host, false, subnet, device, deviceType, opcode, targetSubnet, targetDevice, content);
}

QByteArray SimFrame::longFrame(const QByteArray& host, quint8 subnet, quint8 device, quint16 deviceType,
                               quint16 opcode, quint8 targetSubnet, quint8 targetDevice,
                               const QByteArray& content)
{
    return addressedFrame(host, true, subnet, device, deviceType, opcode, targetSubnet, targetDevice, content);
}

QByteArray SimFrame::relay(quint16 command, const QByteArray& body)
{
    QByteArray b;
    b.append(char(0xCC));
    b.append(char(0xCC));
    // The 8 are marker, length, command and CRC, two bytes each; a body of 3 bytes gives a total
    // of 11.
    put16(b, quint16(8 + body.size()));
    put16(b, command);
    b.append(body);
    appendCrc(b, 0);
    return b;
}

// A frame that cannot be recognised, or is shorter than its length field says, keeps kind Unknown.
// A wrong CRC does not change the kind, so crcOk must be looked at separately. The sender and
// arrival fields keep their defaults, as the bytes do not carry them.
SimFrame SimFrame::parse(const QByteArray& bytes)
{
    SimFrame f;
    f.raw = bytes;
    const int n = bytes.size();
    if (n >= 8 && quint8(bytes[0]) == 0xCC && quint8(bytes[1]) == 0xCC) {
        f.kind = Relay;
        f.opcode = get16(bytes, 4);
        const int total = get16(bytes, 2);
        // The total must match exactly, so extra bytes after a relay frame make crcOk false;
        // addressed frames below tolerate them.
        f.crcOk = total == n && crc(bytes.constData(), n - 2) == get16(bytes, n - 2);
        f.content = bytes.mid(6, n - 8);
        return f;
    }
    if (n < 27 || bytes.mid(4, 10) != "DADUVORAVA")
        return f;
    f.host = bytes.left(4);
    if (quint8(bytes[14]) == 0xAA && quint8(bytes[15]) == 0xAA) {
        const int len = quint8(bytes[16]);
        if (len < 11 || 16 + len > n)
            return f;
        f.kind = Command;
        // The length starts at byte 16, so the CRC sits at 16 + len - 2. With no content len is
        // 11, the CRC is at bytes 25 and 26, and the frame has the minimum of 27 bytes.
        f.crcOk = crc(bytes.constData() + 16, len - 2) == get16(bytes, 14 + len);
        f.subnet = quint8(bytes[17]);
        f.device = quint8(bytes[18]);
        f.deviceType = get16(bytes, 19);
        f.opcode = get16(bytes, 21);
        f.targetSubnet = quint8(bytes[23]);
        f.targetDevice = quint8(bytes[24]);
        f.content = bytes.mid(25, len - 11);
    } else if (n >= 28 && quint8(bytes[14]) == 0xBB && quint8(bytes[15]) == 0xBB) {
        const int len = get16(bytes, 16);
        if (len < 12 || 16 + len > n)
            return f;
        f.kind = Long;
        f.crcOk = crc(bytes.constData() + 16, len - 2) == get16(bytes, 14 + len);
        f.subnet = quint8(bytes[18]);
        f.device = quint8(bytes[19]);
        f.deviceType = get16(bytes, 20);
        f.opcode = get16(bytes, 22);
        f.targetSubnet = quint8(bytes[24]);
        f.targetDevice = quint8(bytes[25]);
        f.content = bytes.mid(26, len - 12);
    }
    return f;
}

// Looks at marker and length only; the CRC is left to parse. Each length test comes before the
// bytes it protects are read, and too few bytes give 0 so that the caller can try again with more.
int SimFrame::streamFrameSize(const QByteArray& b)
{
    const int n = b.size();
    if (n < 2)
        return 0;
    if (quint8(b[0]) == 0xCC && quint8(b[1]) == 0xCC) {
        if (n < 4)
            return 0;
        const int total = get16(b, 2);
        // A length over 8192 is refused at once; otherwise a damaged field could keep the stream
        // waiting for up to 65535 bytes.
        if (total < 8 || total > 8192)
            return -1;
        return n >= total ? total : 0;
    }
    if (n < 16)
        return 0;
    if (b.mid(4, 10) != "DADUVORAVA")
        return -1;
    int size = 0;
    if (quint8(b[14]) == 0xAA && quint8(b[15]) == 0xAA) {
        if (n < 17)
            return 0;
        if (quint8(b[16]) < 11)
            return -1;
        size = 16 + quint8(b[16]);
    } else if (quint8(b[14]) == 0xBB && quint8(b[15]) == 0xBB) {
        if (n < 18)
            return 0;
        const int len = get16(b, 16);
        if (len < 12 || 16 + len > 8192)
            return -1;
        size = 16 + len;
    } else {
        return -1;
    }
    // A command frame with length byte 11 has size 27: 20 bytes in hand give 0, and 40 give 27,
    // with the other 13 belonging to what follows.
    return n >= size ? size : 0;
}
