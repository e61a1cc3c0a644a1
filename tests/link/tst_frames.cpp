// Frames, CRC, send buffer, receive checks, stream reassembly and the small
// address helpers of the link.

#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "link/FrameAssembler.h"
#include "link/Frames.h"
#include "link/LocalAddress.h"
#include "link/MachineInfo.h"
#include "link/Opcodes.h"
#include "store/StoreGlobals.h"

namespace
{

// Builds frames byte by byte and holds the link code against them, both for what it writes into
// its send buffer and for what it accepts. The helpers build on each other: bytes makes raw bytes,
// prefix the 16-byte start of command and long frames, withCrc the ending, and reply a whole
// command frame. Relay frames have no such start, so their CRC counts from byte 0 instead of 16.
// Host address and network style are globals that init resets, and a FrameAssembler keeps
// unfinished bytes between feeds, so the order of feeds in a case matters.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// Four host bytes, ten letters and the marker twice make 16 bytes, so the length field starts at
// index 16.
QByteArray prefix(std::initializer_list<int> host, int marker)
{
    QByteArray b = bytes(host);
    b.append("DADUVORAVA");
    b.append(char(marker));
    b.append(char(marker));
    return b;
}

// The two zero bytes are appended first, because packCrc writes the CRC into them. The count
// leaves them out: a 27-byte frame with from = 16 has 27 - 16 - 2 = 9 bytes under the CRC.
QByteArray withCrc(QByteArray b, int from)
{
    b.append(2, '\0');
    packCrc(reinterpret_cast<unsigned char*>(b.data()) + from, quint16(b.size() - from - 2));
    return b;
}

// A command frame from 1/2 to the given target, own address of the tests 1/254.
QByteArray reply(int targetSubnet, int targetDevice, const QByteArray& content = QByteArray())
{
    QByteArray b = prefix({127, 0, 0, 1}, 0xAA);
    // The length byte counts itself, the eight header bytes after it, the content and the CRC,
    // hence 11 plus the content. Three content bytes give 14, and 16 + 14 makes a frame of 30
    // bytes.
    b += bytes({11 + content.size(), 1, 2, 0x00, 0x10, 0xEF, 0xFE, targetSubnet, targetDevice});
    b += content;
    return withCrc(b, 16);
}

const uchar* u(const QByteArray& b)
{
    return reinterpret_cast<const uchar*>(b.constData());
}

// Sent frame = the first usedLength + 2 bytes of the send buffer.
QByteArray sentFrame(const BroadcastSocket& link)
{
    // Works after send() or sendCommand(), which put the CRC behind the used part without counting
    // it: 25 bytes used give a frame of 27.
    return QByteArray(reinterpret_cast<const char*>(link.sendBuffer()), int(link.usedLength() + 2));
}

} // namespace

class TestFrames : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each case and each data row, so a host address set by one case does not reach
    // the next.
    void init()
    {
        gl_host_ip = "192.168.1.10";
        gl_net_style = 0;
    }

    void crcCheckValue()
    {
        const QByteArray text("123456789");
        // 0x31C3 is the published check value of CRC-16/XMODEM for these nine digits. No bytes at
        // all leave the start value 0.
        QCOMPARE(crc16(u(text), 9), quint16(0x31C3));
        QCOMPARE(crc16(u(text), 0), quint16(0));
        QByteArray b = text + QByteArray(2, '\0');
        packCrc(reinterpret_cast<uchar*>(b.data()), 9);
        QCOMPARE(b.right(2), bytes({0x31, 0xC3}));
        QVERIFY(checkCrc(u(b), 9));
        b[3] = 'x';
        QVERIFY(!checkCrc(u(b), 9));
    }

    void workedExample()
    {
        BroadcastSocket link;
        link.setId(1, 254);
        link.initProtocal();
        QVERIFY(link.setSendBuff(11, Opcode::readFirmwareVersion, 1, 2, nullptr, 0));
        link.send(); // no socket: only the CRC is appended
        QByteArray expected = bytes({0xC0, 0xA8, 0x01, 0x0A});
        expected += "DADUVORAVA";
        // 0x0B is 11, the length without content; 0x01 0xFE is the sender 1/254 and 0x01 0x02 the
        // target. The CRC D4 B5 covers the nine bytes from 0x0B to 0x02.
        expected += bytes({0xAA, 0xAA, 0x0B, 0x01, 0xFE, 0xCC, 0xC3, 0xEF, 0xFD, 0x01, 0x02, 0xD4, 0xB5});
        QCOMPARE(expected.size(), 27);
        QCOMPARE(sentFrame(link), expected);
    }

    void commandFrame()
    {
        // Has to be set before initProtocal, which writes the host address into the first four
        // bytes.
        gl_host_ip = "10.0.0.7";
        BroadcastSocket link;
        link.setId(3, 4);
        link.initProtocal();
        const uchar content[] = {1, 100, 0, 0};
        link.sendCommand(15, Opcode::setChannelLevel, 1, 2, content, 4);
        QByteArray expected = prefix({10, 0, 0, 7}, 0xAA);
        expected += bytes({0x0F, 3, 4, 0xCC, 0xC3, 0x00, 0x31, 1, 2, 1, 100, 0, 0, 0xF8, 0x25});
        QCOMPARE(sentFrame(link), expected);
    }

    void prefixFromHostText_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("first4");
        QTest::newRow("full") << "192.168.1.10" << bytes({192, 168, 1, 10});
        // Parts that the text does not have become 0.
        QTest::newRow("short") << "10.1" << bytes({10, 1, 0, 0});
        // A part above 255 is neither refused nor capped: 300 & 0xFF is 44.
        QTest::newRow("low byte kept") << "300.1.2.3" << bytes({300 & 0xFF, 1, 2, 3});
        QTest::newRow("empty") << "" << bytes({0, 0, 0, 0});
    }
    void prefixFromHostText()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, first4);
        gl_host_ip = host;
        BroadcastSocket link;
        link.initProtocal();
        const QByteArray head(reinterpret_cast<const char*>(link.sendBuffer()), 16);
        QCOMPARE(head.left(4), first4);
        QCOMPARE(head.mid(4, 10), QByteArray("DADUVORAVA"));
        QCOMPARE(head.right(2), bytes({0xAA, 0xAA}));
        QCOMPARE(link.usedLength(), qint64(16));
    }

    void contentLimits()
    {
        BroadcastSocket link;
        link.initProtocal();
        QByteArray content(245, 'x');
        // 11 + 245 is 256, which no longer fits the length byte and wraps to 0. That makes 244 the
        // largest content, with a length byte of 255.
        QVERIFY(!link.setSendBuff(uchar(11 + 245), Opcode::extendedCommand, 1, 2, u(content), 245));
        QCOMPARE(link.usedLength(), qint64(16)); // nothing built
        QVERIFY(link.setSendBuff(uchar(11 + 244), Opcode::extendedCommand, 1, 2, u(content), 244));
        QCOMPARE(link.usedLength(), qint64(25 + 244));
        QCOMPARE(int(link.sendBuffer()[16]), 255);
        // A length byte that does not match the content is refused.
        QVERIFY(!link.setSendBuff(12, Opcode::extendedCommand, 1, 2, u(content), 2));
    }

    void bufferHelpers()
    {
        BroadcastSocket link;
        link.setId(5, 6);
        link.initProtocal();
        QVERIFY(link.push(0x42));
        QCOMPARE(link.usedLength(), qint64(17));
        link.resetSendBuff();
        QCOMPARE(link.usedLength(), qint64(16));
        // The byte pushed before is cleared as well, not just left outside the used length.
        QCOMPARE(int(link.sendBuffer()[16]), 0);
        const QByteArray p = bytes({0x11, 0x21, 0x22, 0x23, 0x24, 0x31});
        QVERIFY(link.setTxBuffs(u(p), p.size()));
        const QByteArray got(reinterpret_cast<const char*>(link.sendBuffer()) + 16,
                             int(link.usedLength() - 16));
        // Own subnet and device and then 0xFF 0xFE are put in after the first byte, so six bytes
        // given become ten in the buffer.
        QCOMPARE(got, bytes({0x11, 5, 6, 0xFF, 0xFE, 0x21, 0x22, 0x23, 0x24, 0x31}));
        // Sized to end at 8200 bytes together with what is already used, which is more than the
        // buffer takes.
        QByteArray big(8200 - int(link.usedLength()), 'z');
        QVERIFY(!link.setTxBuffs(u(big), big.size()));
        while (link.push(1)) {
        }
        QCOMPARE(link.usedLength(), qint64(8191));
    }

    void longAndRelayFrames()
    {
        // Long frame from known inputs: 37 bytes, CRC A4 1C.
        QByteArray lf = prefix({10, 0, 0, 7}, 0xBB);
        // The long length field has two bytes, high byte first, and counts from itself to the CRC:
        // 2 + 8 header bytes + 9 content bytes + 2 = 21. With the 16-byte prefix that makes 37.
        lf += bytes({0x00, 21, 3, 4, 0xFD, 0xFB, 0xA1, 0x56, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        lf = withCrc(lf, 16);
        QCOMPARE(lf.size(), 37);
        QCOMPARE(lf.right(2), bytes({0xA4, 0x1C}));
        BroadcastSocket link;
        QVERIFY(link.checkRecvBuff_0xBBBB(u(lf), lf.size()));
        // Router login relay frame: 23 bytes, CRC 8A 3A.
        QByteArray rf = bytes({0xCC, 0xCC, 0x00, 0x17, 0x00, 0xA5, 0x00});
        rf += "1234";
        rf += bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x00, 0x00});
        // The CRC of a relay frame starts at its marker, and its length field, 0x0017 = 23, is the
        // size of the whole frame.
        rf = withCrc(rf, 0);
        QCOMPARE(rf.size(), 23);
        QCOMPARE(rf.right(2), bytes({0x8A, 0x3A}));
        QVERIFY(link.checkRecvBuff_0xCCCC(u(rf), rf.size()));
    }

    void receiveChecks_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("check"); // 0 AAAA, 1 BBBB, 2 CCCC
        QTest::addColumn<bool>("accepted");

        const QByteArray good = reply(1, 254, bytes({0x41}));
        QTest::newRow("command to us") << good << 0 << true;
        QTest::newRow("command to FF FF") << reply(0xFF, 0xFF) << 0 << true;
        QTest::newRow("command to another device") << reply(1, 253) << 0 << false;
        // FF alone as the device is not a broadcast; subnet and device must both be FF.
        QTest::newRow("command to FF of our subnet") << reply(1, 0xFF) << 0 << false;
        QTest::newRow("26 bytes") << reply(1, 254).left(26) << 0 << false;
        QByteArray badCrc = good;
        badCrc[badCrc.size() - 1] = char(badCrc[badCrc.size() - 1] ^ 1);
        QTest::newRow("bad CRC") << badCrc << 0 << false;
        QByteArray wrongMarker = good;
        wrongMarker[15] = char(0xAB);
        QTest::newRow("wrong marker") << wrongMarker << 0 << false;
        QByteArray longLen = good;
        // A length of 40 would need 16 + 40 = 56 bytes, but the datagram has 28.
        longLen[16] = char(40);
        QTest::newRow("length byte beyond datagram") << longLen << 0 << false;
        // One byte short of its length byte, with a CRC that ends in 0: the receiver's zero
        // padding would complete it.
        QByteArray cut;
        // Tries two-byte contents until the CRC ends in a zero byte, then cuts that byte off. In
        // the padded copy the CRC matches again, so it takes the comparison of length and datagram
        // size to refuse the frame: 16 + 13 = 29 against 28 bytes received.
        for (int v = 0; v < 0x10000 && cut.isEmpty(); ++v) {
            const QByteArray whole = reply(1, 254, bytes({v >> 8, v & 0xFF}));
            if (whole.endsWith('\0'))
                cut = whole.left(whole.size() - 1);
        }
        QVERIFY(!cut.isEmpty());
        QTest::newRow("length byte one past datagram") << cut << 0 << false;
        QByteArray tinyLen = good;
        tinyLen[16] = char(1);
        QTest::newRow("length byte below 11") << tinyLen << 0 << false;
        // Bytes after a complete command frame are tolerated, whereas a relay frame with one byte
        // too many is refused further down.
        QTest::newRow("two frames joined") << good + reply(1, 254) << 0 << true;
        QTest::newRow("first half only") << good.left(good.size() / 2 + 10) << 0 << false;
        QTest::newRow("0 bytes") << QByteArray() << 0 << false;
        // A valid frame followed by zeros, so that the size alone decides: 8193 bytes are refused,
        // 8192 accepted.
        QByteArray huge = good + QByteArray(8193 - good.size(), '\0');
        QTest::newRow("8193 bytes") << huge << 0 << false;
        QTest::newRow("8192 bytes") << huge.left(8192) << 0 << true;

        QByteArray lf = prefix({10, 0, 0, 7}, 0xBB);
        lf += bytes({0x00, 21, 3, 4, 0xFD, 0xFB, 0xA1, 0x56, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        lf = withCrc(lf, 16);
        QTest::newRow("long frame") << lf << 1 << true;
        QByteArray lf35 = prefix({10, 0, 0, 7}, 0xBB);
        // Complete and with a matching CRC, but its 16 + 19 = 35 bytes are one below the smallest
        // long frame accepted.
        lf35 += bytes({0x00, 19, 3, 4, 0xFD, 0xFB, 0xA1, 0x56, 1, 2, 1, 2, 3, 4, 5, 6, 7});
        lf35 = withCrc(lf35, 16);
        QTest::newRow("long frame of 35 bytes") << lf35 << 1 << false;
        QByteArray lfBig = lf;
        lfBig[17] = char(200);
        QTest::newRow("long length beyond datagram") << lfBig << 1 << false;
        QByteArray lfCrc = lf;
        lfCrc[30] = char(lfCrc[30] ^ 0x10);
        QTest::newRow("long bad CRC") << lfCrc << 1 << false;
        QTest::newRow("long check on command frame") << good << 1 << false;

        const QByteArray rf = withCrc(bytes({0xCC, 0xCC, 0x00, 0x0A, 0x00, 0xA4, 0, 0}), 0);
        QTest::newRow("relay frame") << rf << 2 << true;
        QTest::newRow("relay 8 bytes") << rf.left(8) << 2 << false;
        QTest::newRow("relay with trailing bytes") << rf + bytes({0x55}) << 2 << false;
        QByteArray rfBad = rf;
        rfBad[5] = char(0xA3);
        QTest::newRow("relay bad CRC") << rfBad << 2 << false;
        QTest::newRow("relay 8193 bytes")
            << withCrc(bytes({0xCC, 0xCC}) + QByteArray(8189, '\1'), 0) << 2 << false;
    }
    void receiveChecks()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(int, check);
        QFETCH(bool, accepted);
        BroadcastSocket link;
        link.setId(1, 254);
        // Receivers look at a zero-filled 8192-byte copy.
        QByteArray copy = datagram;
        if (copy.size() < 8192)
            copy.append(QByteArray(8192 - copy.size(), '\0'));
        // The size is that of the datagram, not of the padded copy. The checks must go by it, or
        // the zeros behind the datagram would pass as received bytes.
        const qlonglong n = datagram.size();
        bool result = false;
        if (check == 0)
            result = link.checkRecvBuff_0xAAAA(u(copy), n);
        else if (check == 1)
            result = link.checkRecvBuff_0xBBBB(u(copy), n);
        else
            result = link.checkRecvBuff_0xCCCC(u(copy), n);
        QCOMPARE(result, accepted);
    }

    void letterFilterCases()
    {
        uchar dst[8] = {};
        const uchar empty[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        // With the last argument true, 0xFF ends the text like a zero byte does. Here it comes
        // first, so nothing is copied.
        QCOMPARE(letterFilter(dst, empty, 4, true), 0);
        QCOMPARE(dst[0], uchar(0));
        const uchar text[4] = {0x41, 0x42, 0x00, 0x43};
        // Stops at the zero byte at index 2 and returns that index; the 0x43 behind it is not
        // copied.
        QCOMPARE(letterFilter(dst, text, 4, true), 2);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(dst), 4), bytes({0x41, 0x42, 0, 0}));
        uchar all[8] = {};
        // With false nothing ends the copy: all four bytes arrive, the zero included, and the
        // result is 0.
        QCOMPARE(letterFilter(all, text, 4, false), 0);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(all), 4), bytes({0x41, 0x42, 0x00, 0x43}));
        QCOMPARE(letterFilter(all, text, 0, true), 0);
    }

    void assembler()
    {
        const QByteArray a = reply(1, 254, bytes({1, 2, 3}));
        const QByteArray r = withCrc(bytes({0xCC, 0xCC, 0x00, 0x0A, 0x00, 0xA3, 0, 0}), 0);
        FrameAssembler s;
        // The first cut, at 10 bytes, falls inside the ten letters of the prefix, so a start that
        // is only partly there must be kept.
        QVERIFY(s.feed(a.left(10)).isEmpty());
        QVERIFY(s.feed(a.mid(10, 10)).isEmpty());
        QCOMPARE(s.feed(a.mid(20)), QList<QByteArray>{a});
        QCOMPARE(s.pendingSize(), 0);
        // Two frames in one read, and garbage before a frame.
        QCOMPARE(s.feed(a + r), (QList<QByteArray>{a, r}));
        QCOMPARE(s.feed(bytes({0x00, 0x13, 0x37}) + a), QList<QByteArray>{a});
        // A frame with a bad CRC is skipped, the next one still comes out.
        QByteArray bad = a;
        bad[bad.size() - 1] = char(bad[bad.size() - 1] ^ 0xFF);
        QCOMPARE(s.feed(bad + r), QList<QByteArray>{r});
        // A relay header announcing more than 8192 bytes is no frame start.
        QCOMPARE(s.feed(bytes({0xCC, 0xCC, 0xFF, 0xFF}) + r), QList<QByteArray>{r});
        QCOMPARE(s.pendingSize(), 0);
    }

    void assemblerResynchronisesAtOnce_data()
    {
        QTest::addColumn<QByteArray>("garbage");
        // A long-frame header with a valid tag announcing 8000 bytes, then nothing of it.
        QByteArray longHeader = prefix({127, 0, 0, 1}, 0xBB);
        // 0x1F40 is 8000, within the 8192-byte limit, so the size alone does not rule this header
        // out.
        longHeader += bytes({0x1F, 0x40, 1, 2});
        QTest::newRow("implausible long frame") << longHeader;
        // A command-frame header whose frame never completes.
        QByteArray commandHeader = prefix({127, 0, 0, 1}, 0xAA);
        commandHeader += bytes({200, 1, 2, 0x00, 0x10});
        QTest::newRow("unfinished command frame") << commandHeader;
        // Relay frames cannot be longer than a relay header, a command frame and a CRC.
        QTest::newRow("relay frame too long") << bytes({0xCC, 0xCC, 0x01, 0x25, 0x00, 0xB3});
        QTest::newRow("relay frame far too long") << bytes({0xCC, 0xCC, 0x20, 0x00});
        // Five bytes could not even hold the marker, the length field and the CRC, which take six.
        QTest::newRow("relay frame too short") << bytes({0xCC, 0xCC, 0x00, 0x05});
    }
    // A command or long header does not hold back a whole frame found behind it. A relay header
    // with a possible length does, as the cases below show, because a relay frame may carry a
    // whole command frame inside.
    void assemblerResynchronisesAtOnce()
    {
        QFETCH(QByteArray, garbage);
        const QByteArray a = reply(1, 254, bytes({1, 2, 3}));
        const QByteArray r = withCrc(bytes({0xCC, 0xCC, 0x00, 0x0A, 0x00, 0xA3, 0, 0}), 0);
        FrameAssembler s;
        // The valid frames behind it come out as soon as they are whole.
        QCOMPARE(s.feed(garbage + a), QList<QByteArray>{a});
        QCOMPARE(s.feed(r), QList<QByteArray>{r});
        QCOMPARE(s.pendingSize(), 0);
        // Also when they arrive in pieces.
        FrameAssembler t;
        QVERIFY(t.feed(garbage + a.left(20)).isEmpty());
        QCOMPARE(t.feed(a.mid(20)), QList<QByteArray>{a});
    }

    // A frame that is not whole holds back the frames behind it for the fixed wait only,
    // however many bytes its header still asks for.
    void assemblerGivesUpAPartialFrameAfterItsWait_data()
    {
        QTest::addColumn<QByteArray>("stuck");
        QTest::newRow("relay header asking for 256 bytes") << bytes({0xCC, 0xCC, 0x01, 0x00});
        // The length is completed by the first byte of the login frame behind it: 0x00 0xCC is
        // 204, a possible length that the bytes fed here do not fill.
        QTest::newRow("relay header cut after its marker") << bytes({0xCC, 0xCC, 0x00});
        // 0x0124 is 292, the largest relay frame: 19 bytes of relay header, a command frame of at
        // most 16 + 255 = 271, and 2 for the CRC.
        QTest::newRow("relay header asking for the most") << bytes({0xCC, 0xCC, 0x01, 0x24});
    }
    void assemblerGivesUpAPartialFrameAfterItsWait()
    {
        QFETCH(QByteArray, stuck);
        // The clock lambda holds a reference to this variable, so adding to it moves the
        // assembler's time without a real wait.
        qint64 now = 1000;
        FrameAssembler s;
        s.setClock([&now] { return now; });
        s.setPartialWait(300);
        // A relay login reply behind the header, and a trickle of 30-byte frames.
        const QByteArray login = withCrc(bytes({0xCC, 0xCC, 0x00, 0x0D, 0x00, 0xA3, 0, 0, 0, 0, 0}), 0);
        const QByteArray a = reply(1, 254, bytes({1, 2, 3}));
        QCOMPARE(a.size(), 30);
        QVERIFY(s.feed(stuck).isEmpty());
        // The wait runs from the first feed that leaves a partial frame, here at 1000.
        QCOMPARE(s.remainingWait(), qint64(300));
        now += 100;
        QVERIFY(s.feed(login).isEmpty());
        QCOMPARE(s.remainingWait(), qint64(200)); // more bytes do not lengthen the wait
        now += 100;
        QVERIFY(s.feed(a).isEmpty());
        now += 99;
        QVERIFY(s.feed(QByteArray()).isEmpty());
        QCOMPARE(s.remainingWait(), qint64(1));
        now += 1;
        // Reaching zero releases nothing by itself. The next feed does, even an empty one, so a
        // caller has to feed again when the wait is over.
        QCOMPARE(s.remainingWait(), qint64(0));
        QCOMPARE(s.feed(QByteArray()), (QList<QByteArray>{login, a}));
        QCOMPARE(s.pendingSize(), 0);
        // -1 means that nothing is pending, as opposed to 0 for a wait that has run out.
        QCOMPARE(s.remainingWait(), qint64(-1));
        // The frames that follow come out as they arrive.
        QCOMPARE(s.feed(a), QList<QByteArray>{a});
        // A frame split across reads within the wait is still whole.
        QVERIFY(s.feed(login.left(5)).isEmpty());
        // One less than the wait of 300, which has started afresh for this frame.
        now += 299;
        QCOMPARE(s.feed(login.mid(5)), QList<QByteArray>{login});
    }

    // Without a wait of its own, a partial frame holds back what follows for half a second.
    void assemblerWaitsHalfASecondByDefault()
    {
        qint64 now = 1000;
        FrameAssembler s;
        s.setClock([&now] { return now; });
        const QByteArray a = reply(1, 254, bytes({1, 2, 3}));
        QVERIFY(s.feed(bytes({0xCC, 0xCC, 0x01, 0x00}) + a).isEmpty());
        QCOMPARE(s.remainingWait(), qint64(500));
        now += 499;
        QVERIFY(s.feed(QByteArray()).isEmpty());
        now += 1;
        // At 500 the header is dropped and the frame fed along with it at the start comes out.
        QCOMPARE(s.feed(QByteArray()), QList<QByteArray>{a});
    }

    void assemblerWaitsForAWholeRelayFrame()
    {
        // A relay frame carries a whole command frame: it is not cut at its inner frame.
        const QByteArray inner = reply(1, 254, bytes({7}));
        // 7 bytes here, 12 zeros and 2 for the CRC make the 21 added to the inner frame: 21 + 28 =
        // 49.
        QByteArray relay = bytes({0xCC, 0xCC, 0x00, char(21 + inner.size()), 0x00, 0xB3, 0x00});
        relay += QByteArray(12, '\0');
        relay += inner;
        relay = withCrc(relay, 0);
        FrameAssembler s;
        // The inner frame is already complete at this point, yet nothing may come out until the
        // last byte of the relay frame is there.
        QVERIFY(s.feed(relay.left(relay.size() - 1)).isEmpty());
        QCOMPARE(s.feed(relay.right(1)), QList<QByteArray>{relay});
        // A long frame that is legitimately large arrives whole.
        QByteArray big = prefix({127, 0, 0, 1}, 0xBB);
        const QByteArray content(2000, '\x5A');
        // Two length bytes, eight header bytes and the CRC make 12, so the length is 2012 and the
        // frame 2028 bytes long. The first 1000 bytes hold no smaller frame that could come out
        // early.
        const int length = 12 + content.size();
        big += bytes({length >> 8, length & 0xFF, 1, 2, 0x00, 0x10, 0xA1, 0x57, 1, 254});
        big += content;
        big = withCrc(big, 16);
        QVERIFY(s.feed(big.left(1000)).isEmpty());
        QCOMPARE(s.feed(big.mid(1000)), QList<QByteArray>{big});
    }

    void firstIPv4_data()
    {
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("IPv6 first") << QStringList{"::1", "127.0.0.1"} << "127.0.0.1";
        QTest::newRow("IPv4 first") << QStringList{"10.0.0.1", "::1"} << "10.0.0.1";
        // An IPv4-mapped address counts as IPv4 and is turned into the plain form; the IPv6
        // address before it is passed over.
        QTest::newRow("mapped") << QStringList{"2001:db8::1", "::ffff:10.1.2.3"} << "10.1.2.3";
        QTest::newRow("IPv6 only") << QStringList{"::1"} << "";
        QTest::newRow("none") << QStringList{} << "";
    }
    void firstIPv4()
    {
        QFETCH(QStringList, answer);
        QFETCH(QString, expected);
        QList<QHostAddress> addresses;
        for (const QString& text : answer)
            addresses.append(QHostAddress(text));
        const QHostAddress found = firstIPv4Address(addresses);
        QCOMPARE(found.isNull() ? QString() : found.toString(), expected);
        // The text alone would not show this: a mapped address must come back as a real IPv4
        // address, not as IPv6.
        if (!found.isNull())
            QCOMPARE(found.protocol(), QAbstractSocket::IPv4Protocol);
    }

    void macText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Valid are exactly eight pieces between dashes, each of one or two hex digits in either
        // case.
        QTest::newRow("eight pairs") << "00-11-22-33-44-55-66-77" << true;
        QTest::newRow("single digits, upper case") << "0-A-b-3-4-5-6-F" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("six pieces") << "00-11-22-33-44-55" << false;
        QTest::newRow("nine pieces") << "00-11-22-33-44-55-66-77-88" << false;
        QTest::newRow("empty piece") << "00--11-22-33-44-55-66-77" << false;
        QTest::newRow("not hex") << "a-b-c-d-e-f-g-h" << false;
        QTest::newRow("three digits") << "000-11-22-33-44-55-66-77" << false;
        // The dash at the end opens an empty ninth piece.
        QTest::newRow("trailing dash") << "00-11-22-33-44-55-66-77-" << false;
    }
    void macText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidIpMacAddress(text), valid);
    }

    void hostAddressChoice()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        gl_sqlite3db.setDbName(dir.filePath("t.db3"));
        gl_sqlite3db.open();
        QVERIFY(gl_sqlite3db.execDML("create table tbl_network(id integer primary key, host_ip text)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_network(host_ip) values('1.1.1.1')"));
        // A second row, so that the test can tell an update of all rows from one of the first row.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_network(host_ip) values('2.2.2.2')"));
        const QList<QHostAddress> list{QHostAddress("127.0.0.1"), QHostAddress("10.0.0.7"),
                                       QHostAddress("192.168.1.5")};
        // Kept when it still belongs to the machine, even when not first.
        gl_host_ip = "192.168.1.5";
        getHostIP(list);
        QCOMPARE(gl_host_ip, QString("192.168.1.5"));
        // Keeping the address also means that the table is not written.
        QCOMPARE(hostRows(), QStringList({"1.1.1.1", "2.2.2.2"}));
        // Foreign: the first usable address, written to every row.
        gl_host_ip = "172.16.0.1";
        getHostIP(list);
        QCOMPARE(gl_host_ip, QString("10.0.0.7"));
        QCOMPARE(hostRows(), QStringList({"10.0.0.7", "10.0.0.7"}));
        // Only loopback and IPv6: unchanged.
        gl_host_ip = "";
        getHostIP({QHostAddress("127.0.0.1"), QHostAddress("::1")});
        QCOMPARE(gl_host_ip, QString());
        // Closed before dir goes out of scope, since an open database file can keep the directory
        // from being removed on some systems.
        gl_sqlite3db.close();
    }

    void broadcastFallback()
    {
        gl_host_ip = "203.0.113.99"; // on no interface of this machine
        QCOMPARE(getBroadcastIp(), QHostAddress(QHostAddress::Broadcast));
    }

    void broadcastOfInterface()
    {
        // The entry carrying gl_host_ip gives its broadcast address.
        for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
            for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
                // Passes over entries that cannot serve as the example: IPv6, loopback, and those
                // without a broadcast address, where the fallback would apply.
                if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.ip().isLoopback() ||
                    entry.broadcast().isNull())
                    continue;
                gl_host_ip = entry.ip().toString();
                QCOMPARE(getBroadcastIp(), entry.broadcast());
                // One matching entry is enough; the skip below is reached when there is none.
                return;
            }
        }
        QSKIP("no IPv4 interface with a broadcast address");
    }

    void broadcastOfEntries_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("broadcast");   // of the entry carrying 10.0.0.7
        QTest::addColumn<QString>("expected");
        QTest::newRow("entry broadcast") << "10.0.0.7" << "10.0.0.255" << "10.0.0.255";
        // A point-to-point or /32 entry has none: never a null target.
        QTest::newRow("entry without broadcast") << "10.0.0.7" << "" << "255.255.255.255";
        QTest::newRow("no entry") << "192.0.2.1" << "10.0.0.255" << "255.255.255.255";
        QTest::newRow("loopback") << "127.0.0.1" << "10.0.0.255" << "255.255.255.255";
    }
    void broadcastOfEntries()
    {
        QFETCH(QString, host);
        QFETCH(QString, broadcast);
        QFETCH(QString, expected);
        QNetworkAddressEntry loopback;
        loopback.setIp(QHostAddress("127.0.0.1"));
        loopback.setBroadcast(QHostAddress("127.255.255.255"));
        QNetworkAddressEntry entry;
        entry.setIp(QHostAddress("10.0.0.7"));
        // An empty column stands for no broadcast address and is passed on as a null QHostAddress.
        entry.setBroadcast(broadcast.isEmpty() ? QHostAddress() : QHostAddress(broadcast));
        gl_host_ip = host;
        QCOMPARE(getBroadcastIp({loopback, entry}), QHostAddress(expected));
    }

    void localStyleTarget()
    {
        // Without the override the local style aims at the broadcast address
        // (nothing is sent here).
        gl_host_ip = "203.0.113.99";
        gl_net_style = 0;
        BroadcastSocket link;
        // Port 0 lets the system pick a free one, so the test does not clash with another program.
        link.setUdpBindPort(0);
        QVERIFY(link.createSocket());
        QCOMPARE(link.targetAddress(), QHostAddress(QHostAddress::Broadcast));
        // Finds the timer through the object tree, so it has to stay a child of the link and the
        // first QTimer there.
        QTimer* safety = link.findChild<QTimer*>();
        QVERIFY(safety && safety->isActive());
        QCOMPARE(safety->interval(), 1000);
        // The prefix carries the host address of the opening.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(link.sendBuffer()), 4), bytes({203, 0, 113, 99}));
    }

    void machineId()
    {
        // The explicit length of 7 keeps the zero byte and the letters behind it in the array; the
        // id must still end at the zero.
        QCOMPARE(MachineInfo::fromRawId(QByteArray("abc\0def", 7)), QString("abc"));
        QCOMPARE(MachineInfo::fromRawId(QByteArray()), QString());
        QCOMPARE(MachineInfo::machineUniqueId(), MachineInfo::fromRawId(QSysInfo::machineUniqueId()));
        MachineInfo info;
        QCOMPARE(MachineInfo::getOsName(), QSysInfo::prettyProductName());
    }

    void identity()
    {
        {
            BroadcastSocket link;
            // Building a BroadcastSocket makes it the current bus identity, and destroying it at
            // the end of this block hands the role back to gl_socket. The cast gives both pointers
            // the same type for QCOMPARE.
            QCOMPARE(busIdentity(), static_cast<BusIdentity*>(&link));
            busIdentity()->setId(7, 9);
            unsigned char s = 0, d = 0;
            link.getId(s, d);
            QCOMPARE(int(s), 7);
            QCOMPARE(int(d), 9);
        }
        // Gone: the process-wide link holds the identity again.
        QCOMPARE(busIdentity(), static_cast<BusIdentity*>(&gl_socket));
    }

private:
    // Ordered by id, so the list follows the order of insertion. It is not a slot, otherwise
    // QtTest would consider it as a case.
    static QStringList hostRows()
    {
        QStringList rows;
        QSqlQuery q = gl_sqlite3db.execQuery("select host_ip from tbl_network order by id");
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }
};

// A core application is enough here: sockets and timers need an event loop, but there are no
// widgets and no display is required.
QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
