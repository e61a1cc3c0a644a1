#pragma once

// The state reads of the device items and the commands that went out after them, shared by
// every tile of a device (one built after the read went out too, as when a page is shown again).
//
// A device answers a read with its state at the moment the read reached it, and the reply names
// no read: a reply that comes once a command for a channel went out may tell the state from
// before that command. A tile takes such a reply only for what the command did not touch, and
// reads again for the rest; so an older read never undoes what a newer command's confirmation set.
//
// A device answers its reads in the order they came. A read not answered within the window of
// PendingCommands::lateWindow() counts as lost; its reply may still come up to a window later
// and answers it then. A reply answers the oldest read of its kind not answered yet. One that
// answers none (another program's read, a reply later still) was read at a moment nobody
// knows: it is older than every command sent within the window. The same bytes again within
// the window (a datagram the network delivers twice, or a state told twice) tell a state no newer
// than the read the first copy answered.
//
// Closing the project (signalsProjectClosing of gl_socket) forgets everything.

#include <QByteArray>
#include <QtGlobal>

#include "link/PendingCommands.h"

namespace StateReads
{
// The read a reply answers when it answers none of ours.
constexpr quint64 kNoRead = 0;

// The reads that a reply of `replyOpcode` from subnet/device answers; `unit` tells apart the
// reads of one device whose replies name their unit (a climate channel), 0 where a reply tells
// every channel of the module (a light module).
quint64 source(int subnet, int device, quint16 replyOpcode, int unit = 0);
// A read of `source` goes out now.
void readSent(quint64 source);
// A frame of a command for `target` goes out now.
void commandSent(const CommandTarget& target);
// The read that a reply of `source` with `content` answers, in the link's frame number `frame`:
// every tile that takes the same frame gets the same read. kNoRead when it answers none.
quint64 readAnswered(quint64 source, quint64 frame, const QByteArray& content);
// A command for `target` went out after `read` (for kNoRead: within the window): a reply to it
// may tell the state from before.
bool olderThanCommand(quint64 read, const CommandTarget& target);
// Forgets every read and command (the project closed; a test's fresh start).
void clear();
} // namespace StateReads
