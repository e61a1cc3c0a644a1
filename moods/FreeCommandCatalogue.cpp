#include "moods/FreeCommandCatalogue.h"

#include <QStringList>
#include <algorithm>

namespace FreeCommandCatalogue
{

namespace {

uint8_t* byteAt(diyCommand& c, int i)
{
    switch (i) {
    case 0: return &c.prm1;
    case 1: return &c.prm2;
    case 2: return &c.prm3;
    default: return &c.prm4;
    }
}

int byteOf(const diyCommand& c, int i)
{
    return *byteAt(const_cast<diyCommand&>(c), i);
}

int width(const FreeCommandSlot& s)
{
    return (s.kind == FreeCommandSlot::Wide || s.kind == FreeCommandSlot::Time) ? 2 : 1;
}

constexpr FreeCommandSlot B(int max) { return {FreeCommandSlot::Byte, max}; }
constexpr FreeCommandSlot W(int max) { return {FreeCommandSlot::Wide, max}; }
constexpr FreeCommandSlot T() { return {FreeCommandSlot::Time, 3599}; }
constexpr FreeCommandSlot F() { return {FreeCommandSlot::Fixed255, 255}; }

} // namespace

const QVector<FreeCommandType>& types()
{
    static const QVector<FreeCommandType> rows = {
        {0, 0, 0, "Invalid Switch", true},        {1, 0, 85, "Scene Switch", true},
        {2, 0, 86, "Sequence Switch", true},      {3, 0, 88, "Universal Switch", true},
        {4, 0, 89, "Single Channel Lighting", true}, {5, 0, 92, "Curtain Switch", true},
        {6, 0, 94, "SMS Control", true},          {7, 0, 95, "Panel Control", true},
        {8, 1, 85, "Broadcast Scene", true},      {9, 1, 89, "Broadcast Channel", true},
        {10, 0, 102, "Security Module", true},    {11, 0, 103, "Audio Player", true},
        {12, 0, 112, "UPB Channel", true},        {13, 0, 113, "UPB Scene", true},
        {14, 0, 115, "Modbus Coil", true},        {15, 0, 116, "Modbus Register", true},
        {16, 0, 117, "Dim Up", false},            {17, 0, 118, "Dim Down", false},
        {18, 0, 121, "Zigbee Channel", true},
    };
    return rows;
}

QVector<FreeCommandType> offeredTypes()
{
    QVector<FreeCommandType> offered;
    for (const FreeCommandType& t : types())
        if (t.offered)
            offered.append(t);
    return offered;
}

int typeIndexOf(const diyCommand& command)
{
    for (const FreeCommandType& t : types()) {
        if (!t.offered || t.value != command.command_type)
            continue;
        if (t.value == 85 || t.value == 89) {
            const bool broadcast = command.prm1 == 255;
            if ((t.flag == 1) != broadcast)
                continue;
        }
        return t.index;
    }
    return -1;
}

QVector<FreeCommandSlot> slotsOf(int typeIndex, const diyCommand& c)
{
    switch (typeIndex) {
    case 0: return {B(255), B(255)};
    case 1: return {B(48), B(255)};
    case 2: return {B(48), B(99)};
    case 3: return {B(255), B(255), B(60)};
    case 4: return {B(240), B(100), T()};
    case 5: return {B(99), B(255)};
    case 6: return {B(255), B(24)};
    case 7: // panel function, then what it needs
        switch (c.prm1) {
        case 0: return {B(255)};
        case 9:
        case 10: return {B(255), B(5)};
        case 14: return {B(255), B(100)};
        case 22: return {B(255), B(30)};
        case 15: case 16: case 17: case 18: return {B(255), B(255), B(1)};
        default: return {B(255), B(255), B(255), B(255)};
        }
    case 8: return {F(), B(255)};
    case 9: return {F(), B(100), T()};
    case 10: return {B(255), B(255)};
    case 11: // audio function
        if (c.prm1 == 6)
            return {B(255), B(255), W(999)};
        return {B(255), B(255), B(255), B(255)};
    case 12: return {B(250), B(255), B(100), B(15)};
    case 13: return {B(250), B(1), B(c.prm2 ? 100 : 1), B(15)};
    case 14: return {W(9999), B(1)};
    case 15: return {W(9999), W(65535)};
    case 16:
    case 17: return {B(255), B(100)};
    case 18: return {B(255), B(255), B(255), B(255)};
    default: return {};
    }
}

int limit(const FreeCommandSlot& slot)
{
    return slot.max;
}

diyCommand encode(int typeIndex, const QVector<int>& numbers, diyCommand base)
{
    diyCommand c{};
    c.command_id = base.command_id;
    c.subnet_id = base.subnet_id;
    c.device_id = base.device_id;
    if (typeIndex < 0 || typeIndex >= types().size())
        return c;
    c.command_type = static_cast<uint8_t>(types().at(typeIndex).value);
    // the slots may depend on bytes written before them: fill byte by byte
    int byte = 0;
    for (int i = 0; byte < 4; ++i) {
        const QVector<FreeCommandSlot> all = slotsOf(typeIndex, c);
        if (i >= all.size())
            break;
        const FreeCommandSlot s = all.at(i);
        const int n = std::clamp(i < numbers.size() ? numbers.at(i) : 0, 0, s.max);
        if (s.kind == FreeCommandSlot::Fixed255) {
            *byteAt(c, byte) = 255;
        } else if (width(s) == 2) {
            *byteAt(c, byte) = static_cast<uint8_t>(n / 256);
            if (byte + 1 < 4)
                *byteAt(c, byte + 1) = static_cast<uint8_t>(n % 256);
        } else {
            *byteAt(c, byte) = static_cast<uint8_t>(n);
        }
        byte += width(s);
    }
    return c;
}

QVector<int> decode(int typeIndex, const diyCommand& command)
{
    QVector<int> numbers;
    int byte = 0;
    for (const FreeCommandSlot& s : slotsOf(typeIndex, command)) {
        if (byte >= 4)
            break;
        int n = 0;
        if (s.kind == FreeCommandSlot::Fixed255)
            n = 255;
        else if (width(s) == 2)
            n = byteOf(command, byte) * 256 + (byte + 1 < 4 ? byteOf(command, byte + 1) : 0);
        else
            n = byteOf(command, byte);
        numbers.append(std::min(n, s.max));
        byte += width(s);
    }
    return numbers;
}

QString timeText(int seconds)
{
    return QString::asprintf("%d:%d", seconds / 60, seconds % 60);
}

int timeSeconds(const QString& text)
{
    const QStringList parts = text.split(':');
    bool ok = false;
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
