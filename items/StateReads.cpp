#include "items/StateReads.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include "link/BroadcastSocket.h"

namespace
{
struct OpenRead
{
    quint64 seq = 0;
    qint64 at = 0;
};

struct Reads
{
    // Reads and command frames in the order they went out.
    quint64 seq = 0;
    // Per source: the reads not answered yet, oldest first.
    QHash<quint64, QList<OpenRead>> open;
    // Per command target: the newest frame sent.
    QHash<quint64, quint64> commands;
    // The frame being handed to the tiles and the reads its replies answer.
    quint64 frame = 0;
    QHash<quint64, quint64> answered;
    QElapsedTimer clock;
};

// Reads not answered within the window never will be.
void forgetExpired(QList<OpenRead>& list, qint64 now)
{
    while (!list.isEmpty() && now - list.first().at >= PendingCommands::lateWindow())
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
    QList<OpenRead>& list = r.open[source];
    forgetExpired(list, now);
    list.append(OpenRead{seq, now});
}

void commandSent(const CommandTarget& target)
{
    Reads& r = reads();
    r.commands.insert(target.key(), ++r.seq);
}

quint64 readAnswered(quint64 source, quint64 frame)
{
    Reads& r = reads();
    if (frame != r.frame) {
        r.frame = frame;
        r.answered.clear();
    }
    const auto done = r.answered.constFind(source);
    if (done != r.answered.constEnd())
        return *done;
    // A reply to no read still open tells the state as it comes.
    quint64 read = r.seq;
    auto it = r.open.find(source);
    if (it != r.open.end()) {
        QList<OpenRead>& list = *it;
        forgetExpired(list, r.clock.elapsed());
        if (!list.isEmpty())
            read = list.takeFirst().seq;
        if (list.isEmpty())
            r.open.erase(it);
    }
    r.answered.insert(source, read);
    return read;
}

bool olderThanCommand(quint64 read, const CommandTarget& target)
{
    return read < reads().commands.value(target.key());
}

void clear()
{
    Reads& r = reads();
    r.open.clear();
    r.commands.clear();
    r.answered.clear();
    r.frame = 0;
}
} // namespace StateReads
