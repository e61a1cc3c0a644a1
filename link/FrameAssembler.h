#pragma once

// Cuts a TCP byte stream into whole frames (command, long and relay frames).
// Bytes that cannot start a frame, and frames whose CRC fails, are skipped.

#include <QByteArray>
#include <QList>

class FrameAssembler
{
public:
    // Appends received bytes and returns every frame completed by them.
    QList<QByteArray> feed(const QByteArray& bytes);
    void clear() { m_pending.clear(); }
    int pendingSize() const { return m_pending.size(); }

    // Size of the frame at the start of data: > 0 a whole frame of that size,
    // 0 more bytes needed, -1 no frame starts here.
    static int frameSize(const unsigned char* data, int n);

private:
    QByteArray m_pending;
};
