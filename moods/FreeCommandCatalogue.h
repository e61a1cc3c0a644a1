#pragma once

// The free-command types the editor offers, and how an editor's number becomes parameter
// bytes and back. Pure: no database, no widgets.

#include <QString>
#include <QVector>

#include "store/FreeCommandTypes.h"
#include "store/Records.h"

// Where the number of one editor goes in the parameter bytes.
struct FreeCommandSlot
{
    enum Kind {
        Byte,     // one byte: the number up to max, low 8 bits
        Wide,     // two bytes high first, the number held to 0..max
        Time,     // total seconds (0..3599), two bytes high first
        Fixed255  // no entry: the byte is 255
    };
    Kind kind = Byte;
    int byte = 0; // first parameter byte it fills (0 = prm1)
    int max = 255;
};

namespace FreeCommandCatalogue
{
// The rows the type selector offers (17), in [index] order.
QVector<FreeCommandType> offeredTypes();
// Row of a stored command: the broadcast row for 85/89 with prm1 255, its twin otherwise;
// -1 when no offered row carries the type (such a command is shown read-only and kept).
int typeIndexOf(const diyCommand& command);
// [index] of the type whose selector text is item; 0 when none.
int typeIndexOfItem(const QString& item);
// Stored value of the type whose selector text is item; 0 when none.
int typeValueOfItem(const QString& item);
// Selector text of the first row carrying value; empty when none.
QString typeItemOf(int value);
// Writes an editor's number into the bytes of its slot.
void encode(diyCommand& command, const FreeCommandSlot& slot, int number);
// The number an editor shows for the bytes of its slot (before the editor's own limit).
int decode(const diyCommand& command, const FreeCommandSlot& slot);
// "m:s" of a time in seconds, and back ("%d:%d"; a part that cannot be read counts 0).
QString timeText(int seconds);
int timeSeconds(const QString& text);
} // namespace FreeCommandCatalogue
