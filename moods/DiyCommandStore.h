#pragma once

// The free commands of one mood in tbl_mood_command, and the frame each command sends.

#include <QByteArray>
#include <QList>

#include "store/Records.h"

// Fills list with the commands of (mood, room) in ascending command_id; false when the query failed.
bool loadDiyCommands(QList<diyCommand>& list, int moodId, int roomId);
// Replaces the commands of (mood, room) by list in one transaction; on failure the old rows stay.
bool rewriteDiyCommands(const QList<diyCommand>& list, int moodId, int roomId);
// The statements of that rewrite without a transaction of their own, for a caller that holds one.
bool writeDiyCommands(const QList<diyCommand>& list, int moodId, int roomId);

// The frame a command sends: opcode and data; false for a type that sends nothing.
bool diyCommandFrame(const diyCommand& command, quint16& opcode, QByteArray& data);
