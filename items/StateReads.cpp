#include "items/StateReads.h"

#include <QHash>
#include <QList>

#include "link/BroadcastSocket.h"

namespace
{
struct Command
{
    quint64 value = 0;
    qint64 at = 0; // its newest frame
};

// The commands of a target: the newest (none before the first frame went out), and the earlier
// ones of the last two windows.
struct Commands
{
    bool sent = false;
    Command newest;
    QList<Command> earlier;
};

// A reply as it came: a later one with the same bytes may be a copy of it.
struct Reply
{
    QByteArray content;
    qint64 at = 0;
};

struct Reads
{
    QHash<quint64, Commands> commands; // per command target
    QHash<quint64, QList<Reply>> replies; // per source: those of the last two windows, oldest first
    // The frame being handed to the tiles and what its replies were found to be.
    quint64 frame = 0;
    QHash<quint64, bool> copies;
};

// A reply comes within the window or, late, within another: nothing older than both matters.
qint64 span()
{
    return 2 * qint64(PendingCommands::lateWindow());
}

qint64 now()
{
    return PendingCommands::instance().now();
}

Reads& reads()
{
    static Reads r;
    static const bool connected = [] {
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

bool mayBeCopy(quint64 source, quint64 frame, const QByteArray& content)
{
    Reads& r = reads();
    if (frame != r.frame) {
        r.frame = frame;
        r.copies.clear();
    }
    const auto done = r.copies.constFind(source);
    if (done != r.copies.constEnd())
        return *done;
    const qint64 at = now();
    QList<Reply>& replies = r.replies[source];
    while (!replies.isEmpty() && at - replies.first().at >= span())
        replies.removeFirst();
    // The newest reply again tells what it told; an older one's bytes again may be its copy.
    bool copy = false;
    if (!content.isEmpty() && !replies.isEmpty() && replies.last().content != content) {
        for (const Reply& older : qAsConst(replies))
            copy = copy || older.content == content;
    }
    replies.append(Reply{content, at});
    r.copies.insert(source, copy);
    return copy;
}

void commandSent(const CommandTarget& target, quint64 value)
{
    Commands& c = reads().commands[target.key()];
    const qint64 at = now();
    if (c.sent && c.newest.value != value)
        c.earlier.append(c.newest);
    while (!c.earlier.isEmpty() && at - c.earlier.first().at >= span())
        c.earlier.removeFirst();
    c.sent = true;
    c.newest = Command{value, at};
}

bool olderThanCommand(bool copy, const CommandTarget& target, quint64 value)
{
    Reads& r = reads();
    const auto it = r.commands.constFind(target.key());
    const bool commanded = it != r.commands.constEnd();
    // What the newest command sets undoes nothing, whenever it was told.
    if (commanded && it->newest.value == value)
        return false;
    if (copy)
        return true;
    return commanded && now() - it->newest.at < span();
}

bool answersEarlierCommand(const CommandTarget& target, quint64 value)
{
    Reads& r = reads();
    const auto it = r.commands.constFind(target.key());
    if (it == r.commands.constEnd() || it->newest.value == value)
        return false;
    const qint64 at = now();
    for (const Command& c : it->earlier)
        if (c.value == value && at - c.at < span())
            return true;
    return false;
}

qint64 unsureSpan()
{
    return span();
}

void clear()
{
    Reads& r = reads();
    r.commands.clear();
    r.replies.clear();
    r.copies.clear();
    r.frame = 0;
}
} // namespace StateReads
