#pragma once

// The state replies of the device items and the commands for their channels, shared by every
// tile of a device (one built after a reply or command went out too, as when a page is shown
// again).
//
// A device answers a read with its state at the moment the read reached it, and the reply names
// no read. A read not answered within the window of PendingCommands::lateWindow() counts as
// lost; its reply may still come up to a window later. So for two windows after a command's
// newest frame, a reply may tell the state from before that command, whichever read it answers
// (the network may deliver an older reply late or twice, and another program's reads are
// answered too): a reply telling another value than the command sets is not taken for its target
// then, and the tile reads again once that time has passed. A reply telling the value the newest
// command sets undoes nothing and is taken.
//
// A reply with the same bytes as one before the newest of its source within two windows may be
// a copy of that older reply: it tells a state nobody knows the age of, and is taken for nothing
// a frame told otherwise since, even with no command given (a device switched back to a state it
// told shortly before is taken once the tile reads it again).
//
// Closing the project (signalsProjectClosing of gl_socket) forgets everything.

#include <QByteArray>
#include <QtGlobal>

#include "link/PendingCommands.h"

namespace StateReads
{
// The replies that a reply of `replyOpcode` from subnet/device follows: those telling the same
// thing. `unit` tells apart the replies of one device that tell one unit each (a climate channel,
// a colour light's channel), 0 where a reply tells every channel of the module (a light module).
quint64 source(int subnet, int device, quint16 replyOpcode, int unit = 0);
// A reply of `source` with `content` came, in the link's frame number `frame` (every tile that
// takes the same frame gets the same answer): true when it may be a copy of an older reply.
bool mayBeCopy(quint64 source, quint64 frame, const QByteArray& content);
// A frame of a command setting `value` for `target` goes out now.
void commandSent(const CommandTarget& target, quint64 value);
// A state reply telling `value` for `target` (`copy`: mayBeCopy) may tell the state from before
// the newest command there, and is not taken for it.
bool olderThanCommand(bool copy, const CommandTarget& target, quint64 value);
// A confirmation of `value` for `target` may answer an earlier command there, not the newest: it
// sets that value, and went out within two windows.
bool answersEarlierCommand(const CommandTarget& target, quint64 value);
// How long after a command's newest frame a reply may still tell the state from before it (two
// late windows).
qint64 unsureSpan();
// Forgets every reply and command (the project closed; a test's fresh start).
void clear();
} // namespace StateReads
