#include "link/FrameAssembler.h"

#include "link/Frames.h"

#include <QElapsedTimer>

namespace
{

// False as soon as an available byte differs from the tag at offset 4.
bool mayHoldTag(const unsigned char* data, int n)
{
    static const char tag[] = "DADUVORAVA";
    for (int i = 4; i < 14 && i < n; ++i) {
        if (data[i] != static_cast<unsigned char>(tag[i - 4]))
            return false;
    }
    return true;
}

} // namespace

int FrameAssembler::frameSize(const unsigned char* data, int n)
{
    if (n < 2)
        return 0;
    int size = 0;
    int crcFrom = 0;
    if (data[0] == 0xCC && data[1] == 0xCC) {
        if (n < 4)
            return 0;
        size = (data[2] << 8) | data[3];
        if (size < Frame::kRelayMin || size > Frame::kRelayMax)
            return -1;
        crcFrom = 0;
    } else {
        if (!mayHoldTag(data, n))
            return -1;
        if (n < 16)
            return 0;
        if (data[14] == 0xAA && data[15] == 0xAA) {
            if (n < 17)
                return 0;
            const int len = data[16];
            if (len < 11)
                return -1;
            size = 16 + len;
        } else if (data[14] == 0xBB && data[15] == 0xBB) {
            if (n < 18)
                return 0;
            const int len = (data[16] << 8) | data[17];
            if (len < Frame::kLongMin - 16 || 16 + len > Frame::kBufferSize)
                return -1;
            size = 16 + len;
        } else {
            return -1;
        }
        crcFrom = 16;
    }
    if (n < size)
        return 0;
    if (!checkCrc(data + crcFrom, static_cast<unsigned short>(size - crcFrom - 2)))
        return -1;
    return size;
}

// The first position after pos at which a whole, valid frame starts; -1 when none.
static int nextWholeFrame(const unsigned char* data, int pos, int total)
{
    for (int p = pos + 1; p + Frame::kRelayMin <= total; ++p) {
        if (FrameAssembler::frameSize(data + p, total - p) > 0)
            return p;
    }
    return -1;
}

FrameAssembler::FrameAssembler()
{
    m_clock = [] {
        static const QElapsedTimer monotonic = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return monotonic.elapsed();
    };
}

void FrameAssembler::clear()
{
    m_pending.clear();
    m_waitingSince = -1;
}

qint64 FrameAssembler::remainingWait() const
{
    if (m_waitingSince < 0 || m_pending.isEmpty())
        return -1;
    return qMax<qint64>(0, m_waitingSince + m_partialWait - m_clock());
}

QList<QByteArray> FrameAssembler::feed(const QByteArray& bytes)
{
    QList<QByteArray> frames;
    m_pending.append(bytes);
    int pos = 0;
    const int total = m_pending.size();
    const auto* data = reinterpret_cast<const unsigned char*>(m_pending.constData());
    const qint64 now = m_clock();
    while (pos < total) {
        const int size = frameSize(data + pos, total - pos);
        if (size > 0) {
            frames.append(m_pending.mid(pos, size));
            pos += size;
            m_waitingSince = -1;
        } else if (size == 0) {
            // A frame that is not whole yet holds back nothing that is: a whole frame
            // behind its start means the start was not a frame. A relay frame is left to
            // finish, as it carries a whole command frame inside, but only for the fixed
            // wait: a header that asks for bytes that never come must not stall the stream.
            const bool relay = total - pos >= 2 && data[pos] == 0xCC && data[pos + 1] == 0xCC;
            const int next = relay ? -1 : nextWholeFrame(data, pos, total);
            if (next >= 0) {
                pos = next;
                m_waitingSince = -1;
                continue;
            }
            if (m_waitingSince < 0)
                m_waitingSince = now;
            if (now - m_waitingSince < m_partialWait)
                break;
            ++pos; // waited long enough: no frame starts here
            m_waitingSince = -1;
        } else {
            ++pos; // resynchronise on the next byte
            m_waitingSince = -1;
        }
    }
    m_pending.remove(0, pos);
    if (m_pending.isEmpty())
        m_waitingSince = -1;
    return frames;
}
