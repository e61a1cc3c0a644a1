#pragma once

// The free-command types and how the numbers of their editors become parameter bytes and
// back. Pure: no database, no widgets.

#include <QString>
#include <QVector>

#include "store/Records.h"

struct FreeCommandType
{
    int index;        // [index] in tbl_fnt_type, policy 1
    int flag;         // 1: the broadcast form of its value
    int value;        // the stored command_type
    const char* item; // text of the type selector
    bool offered;     // false for "Dim Up" and "Dim Down"
};

// One number an editor holds, and the bytes it fills.
struct FreeCommandSlot
{
    enum Kind {
        Byte,     // one byte, 0..max
        Wide,     // two bytes high first, 0..max
        Time,     // total seconds (minutes and seconds 0-59 each), two bytes high first
        Fixed255  // no entry: the byte is 255
    };
    Kind kind;
    int max;
};

namespace FreeCommandCatalogue
{
// The 19 type rows in [index] order.
const QVector<FreeCommandType>& types();
// The rows the type selector offers (17).
QVector<FreeCommandType> offeredTypes();
// Row of a stored command: the broadcast row for 85/89 with prm1 255, its twin otherwise;
// -1 when no offered row carries the type (such a command is shown read-only and kept).
int typeIndexOf(const diyCommand& command);
// The editor numbers of a type, in byte order; Panel Control, Audio Player and UPB Scene
// depend on the bytes chosen before (command).
QVector<FreeCommandSlot> slotsOf(int typeIndex, const diyCommand& command = diyCommand{});
// The largest number a slot takes (maximum of its editor).
int limit(const FreeCommandSlot& slot);
// Editor numbers -> bytes: each number is cut to 0..its limit; command_type set from the row.
diyCommand encode(int typeIndex, const QVector<int>& numbers, diyCommand base = diyCommand{});
// Bytes -> editor numbers (each shown at most at its limit).
QVector<int> decode(int typeIndex, const diyCommand& command);
// "m:s" of a time in seconds, and back ("%d:%d"; a part that cannot be read counts 0).
QString timeText(int seconds);
int timeSeconds(const QString& text);
} // namespace FreeCommandCatalogue
