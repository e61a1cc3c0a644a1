#include "items/StateReads.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include "link/BroadcastSocket.h"

namespace
{
struct SentAt
{
    quint64 seq = 0;
    qint64 at = 0;
};

// The newest reply of a source: a copy of it the network delivers answers the same read.
struct LastReply
{
    QByteArray content;
    quint64 read = StateReads::kNoRead;
    qint64 at = 0;
};

struct Reads
{
    // Reads and command frames in the order they went out.
    quint64 seq = 0;
    // Per source: the reads not answered yet, oldest first.
    QHash<quint64, QList<SentAt>> open;
    // Per command target: the newest frame sent.
    QHash<quint64, SentAt> commands;
    QHash<quint64, LastReply> last;
    // The frame being handed to the tiles and the reads its replies answer.
    quint64 frame = 0;
    QHash<quint64, quint64> answered;
    QElapsedTimer clock;
};

// A reply comes within the window or, late, within another; a read older than both never is.
void forgetUnanswerable(QList<SentAt>& list, qint64 now)
{
    while (!list.isEmpty() && now - list.first().at >= 2 * qint64(PendingCommands::lateWindow()))
        list.removeFirst();
}

Reads& reads()
{
    static Reads r;
    static const bool connected = [] {
        r.clock.start();
        QObject::connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, &gl_socket, [] { StateReads::clear(); },
                         Qt::DirectConnection);
        return true;
    }();
    Q_UNUSED(connected);
    return r;
}
} // namespace

namespace StateReads
{
quint64 source(int subnet, int device, quint16 replyOpcode, int unit)
{
    return (quint64(quint8(subnet)) << 56) | (quint64(quint8(device)) << 48) | (quint64(replyOpcode) << 32)
           | quint32(unit);
}

void readSent(quint64 source)
{
    Reads& r = reads();
    const quint64 seq = ++r.seq;
    const qint64 now = r.clock.elapsed();
    QList<SentAt>& list = r.open[source];
    forgetUnanswerable(list, now);
    list.append(SentAt{seq, now});
}

void commandSent(const CommandTarget& target)
{
    Reads& r = reads();
    r.commands.insert(target.key(), SentAt{++r.seq, r.clock.elapsed()});
}

quint64 readAnswered(quint64 source, quint64 frame, const QByteArray& content)
{
    Reads& r = reads();
    if (frame != r.frame) {
        r.frame = frame;
        r.answered.clear();
    }
    const auto done = r.answered.constFind(source);
    if (done != r.answered.constEnd())
        return *done;
    const qint64 now = r.clock.elapsed();
    LastReply& last = r.last[source];
    quint64 read = kNoRead;
    auto it = r.open.find(source);
    if (it != r.open.end()) {
        forgetUnanswerable(*it, now);
        if (!it->isEmpty())
            read = it->takeFirst().seq;
        if (it->isEmpty())
            r.open.erase(it);
    }
    // The same bytes again within the window may be the last reply delivered twice: the state
    // it tells is no newer than that reply's read.
    const bool again =
        !content.isEmpty() && last.content == content && now - last.at < PendingCommands::lateWindow();
    if (again && read == kNoRead) {
        read = last.read;
    } else {
        const quint64 earlier = last.read;
        last = LastReply{content, read, now};
        if (again)
            read = qMin(read, earlier);
    }
    r.answered.insert(source, read);
    return read;
}

bool olderThanCommand(quint64 read, const CommandTarget& target)
{
    Reads& r = reads();
    const auto it = r.commands.constFind(target.key());
    if (it == r.commands.constEnd())
        return false;
    if (read == kNoRead)
        return r.clock.elapsed() - it->at < PendingCommands::lateWindow();
    return read < it->seq;
}

void clear()
{
    Reads& r = reads();
    r.open.clear();
    r.commands.clear();
    r.last.clear();
    r.answered.clear();
    r.frame = 0;
}
} // namespace StateReads
