#pragma once

// Cuts a TCP byte stream into whole frames (command, long and relay frames).
// Bytes that cannot start a frame, and frames whose CRC fails, are skipped at once. A frame
// that is not whole yet holds back the bytes behind it for a fixed wait only: then the
// assembler moves on by one byte, however many bytes the frame's header still asks for.

#include <QByteArray>
#include <QList>

#include <functional>

class FrameAssembler
{
public:
    using Clock = std::function<qint64()>; // milliseconds, never going back

    static constexpr int kPartialWaitMs = 500;

    FrameAssembler();

    // Appends received bytes and returns every frame completed by them, or freed by a
    // partial frame whose wait has run out (an empty feed only does the latter).
    QList<QByteArray> feed(const QByteArray& bytes);
    void clear();
    int pendingSize() const { return m_pending.size(); }

    // Milliseconds until the partial frame at the head runs out of time (0 when it has);
    // -1 when nothing waits.
    qint64 remainingWait() const;

    // Seams: the clock and the wait of a partial frame (kPartialWaitMs).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setPartialWait(int ms) { m_partialWait = ms > 0 ? ms : kPartialWaitMs; }

    // Size of the frame at the start of data: > 0 a whole frame of that size,
    // 0 more bytes needed, -1 no frame starts here.
    static int frameSize(const unsigned char* data, int n);

private:
    QByteArray m_pending;
    Clock m_clock;
    int m_partialWait = kPartialWaitMs;
    qint64 m_waitingSince = -1; // when the partial frame at the head began to wait
};
