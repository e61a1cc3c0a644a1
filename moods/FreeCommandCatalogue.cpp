/*
 * Looks up free-command types in the table from freeCommandTypes() and converts between editor
 * numbers and the four parameter bytes. encode and decode follow the same slot description, so
 * both must change together when a kind is added or altered. Nothing here keeps state; encode
 * changes only the command it is given.
 */
#include "moods/FreeCommandCatalogue.h"

#include <QStringList>
#include <algorithm>

namespace FreeCommandCatalogue
{

namespace {

int byteOf(const diyCommand& c, int i)
{
    switch (i) {
    case 0: return c.prm1;
    case 1: return c.prm2;
    case 2: return c.prm3;
    case 3: return c.prm4;
    default: return 0;
    }
}

void setByte(diyCommand& c, int i, int value)
{
    const auto b = static_cast<uint8_t>(value & 0xFF);
    switch (i) {
    case 0: c.prm1 = b; break;
    case 1: c.prm2 = b; break;
    case 2: c.prm3 = b; break;
    case 3: c.prm4 = b; break;
    default: break;
    }
}

} // namespace

QVector<FreeCommandType> offeredTypes()
{
    QVector<FreeCommandType> offered;
    for (const FreeCommandType& t : freeCommandTypes())
        if (t.offered)
            offered.append(t);
    return offered;
}

int typeIndexOf(const diyCommand& command)
{
    for (const FreeCommandType& t : freeCommandTypes()) {
        if (!t.offered || t.value != command.command_type)
            continue;
        if (t.value == 85 || t.value == 89) {
            // Types 85 and 89 need more than their value to find a row: flag 1 marks the broadcast
            // row, and it matches only when prm1 is 255. With prm1 at 5 the search passes over it
            // to a row whose flag is not 1.
            const bool broadcast = command.prm1 == 255;
            if ((t.flag == 1) != broadcast)
                continue;
        }
        return t.index;
    }
    return -1;
}

int typeIndexOfItem(const QString& item)
{
    for (const FreeCommandType& t : freeCommandTypes())
        if (item == QLatin1String(t.item))
            return t.index;
    return 0;
}

int typeValueOfItem(const QString& item)
{
    for (const FreeCommandType& t : freeCommandTypes())
        if (item == QLatin1String(t.item))
            return t.value;
    return 0;
}

QString typeItemOf(int value)
{
    // Where several rows share a value, the first in table order gives the text; prm1 is not
    // looked at here, unlike in typeIndexOf.
    for (const FreeCommandType& t : freeCommandTypes())
        if (t.value == value)
            return QString::fromLatin1(t.item);
    return QString();
}

void encode(diyCommand& command, const FreeCommandSlot& slot, int number)
{
    switch (slot.kind) {
    case FreeCommandSlot::Byte:
        setByte(command, slot.byte, std::min(number, slot.max));
        break;
    case FreeCommandSlot::Wide:
    case FreeCommandSlot::Time: {
        // A Time slot ignores its max and stops at 3599, which is 59:59. For example, 4000 is held
        // to 3599 and stored as 14 and 15, since 14 * 256 + 15 = 3599.
        const int n = std::clamp(number, 0, slot.kind == FreeCommandSlot::Time ? 3599 : slot.max);
        setByte(command, slot.byte, n / 256);
        setByte(command, slot.byte + 1, n % 256);
        break;
    }
    case FreeCommandSlot::Fixed255:
        setByte(command, slot.byte, 255);
        break;
    }
}

int decode(const diyCommand& command, const FreeCommandSlot& slot)
{
    switch (slot.kind) {
    case FreeCommandSlot::Byte: return byteOf(command, slot.byte);
    case FreeCommandSlot::Wide:
    case FreeCommandSlot::Time: return byteOf(command, slot.byte) * 256 + byteOf(command, slot.byte + 1);
    case FreeCommandSlot::Fixed255: return 255;
    }
    return 0;
}

QString timeText(int seconds)
{
    // Seconds are not padded: 125 gives "2:5", which timeSeconds reads back as 125.
    return QString::asprintf("%d:%d", seconds / 60, seconds % 60);
}

int timeSeconds(const QString& text)
{
    const QStringList parts = text.split(':');
    bool ok = false;
    // value() gives an empty string for a missing part, which then counts as 0: "5" is 300
    // seconds. Each part is clamped by itself without carrying over, so "2:75" becomes 2:59, or
    // 179 seconds.
    int minutes = parts.value(0).trimmed().toInt(&ok);
    if (!ok)
        minutes = 0;
    int seconds = parts.value(1).trimmed().toInt(&ok);
    if (!ok)
        seconds = 0;
    minutes = std::clamp(minutes, 0, 59);
    seconds = std::clamp(seconds, 0, 59);
    return minutes * 60 + seconds;
}

} // namespace FreeCommandCatalogue
