/*
 * Converts schedule records to and from the byte layouts of device messages and applies
 * acknowledged writes to record lists. The air-conditioner writers copy raw bytes out of the
 * schedule struct, so its field order and sizes are part of the message format, while the light
 * forms go field by field. The list functions find a record through sameKey() and change at most
 * one.
 */
#include "ScheduleCodec.h"

#include <cstring>

namespace ScheduleCodec {

// The high byte comes first: bytes 1 and 194 give 256 + 194 = 450, which timeText() shows as
// "07:30".
int minutes(const schedule& s)
{
    return (s.minutes[0] << 8) | s.minutes[1];
}

// Keeps the low 16 bits of value; anything above them is lost.
void setMinutes(schedule& s, int value)
{
    s.minutes[0] = static_cast<unsigned char>((value >> 8) & 0xFF);
    s.minutes[1] = static_cast<unsigned char>(value & 0xFF);
}

QString timeText(const schedule& s)
{
    const int m = minutes(s);
    return QString::asprintf("%02d:%02d", m / 60, m % 60);
}

QString dayList(unsigned char weekDays, const QStringList& dayNames)
{
    QString text;
    // A list shorter than seven names drops the days it lacks instead of reading past its end. Bit
    // 7 is ignored.
    for (int bit = 0; bit < 7 && bit < dayNames.size(); ++bit) {
        if (weekDays & (1 << bit))
            text += dayNames.at(bit);
    }
    return text;
}

// Times, days and state do not count, so an edited entry still matches its older copy.
bool sameKey(const schedule& a, const schedule& b)
{
    return a.subnet_id == b.subnet_id && a.device_id == b.device_id && a.channel == b.channel
        && a.schedule_no == b.schedule_no;
}

int mergeInto(QList<schedule>& list, const schedule& s)
{
    for (int i = 0; i < list.size(); ++i) {
        if (sameKey(list[i], s)) {
            list[i] = s;
            return i;
        }
    }
    list.append(s);
    return list.size() - 1;
}

bool replaceIn(QList<schedule>& list, const schedule& s)
{
    for (schedule& r : list) {
        if (sameKey(r, s)) {
            r = s;
            return true;
        }
    }
    return false;
}

// A delete for an unknown key and any action besides delete and save leave the list as it is.
void applyWrite(QList<schedule>& list, const schedule& written)
{
    if (written.action == kActionDelete) {
        for (int i = 0; i < list.size(); ++i) {
            if (sameKey(list[i], written)) {
                list.removeAt(i);
                return;
            }
        }
    } else if (written.action == kActionSave) {
        mergeInto(list, written);
    }
}

schedule fromAcEntry(unsigned char subnet, unsigned char device, const unsigned char* p)
{
    // A light entry followed by the temperature.
    schedule s = fromLightEntry(subnet, device, 0, p);
    s.temperature = p[9];
    return s;
}

QByteArray toAcEntry(const schedule& s)
{
    const unsigned char* r = reinterpret_cast<const unsigned char*>(&s);
    // Skips the subnet and device bytes, then takes channel to temperature straight from the
    // struct.
    return QByteArray(reinterpret_cast<const char*>(r + 2), kAcEntrySize);
}

void toAcBlock(const schedule& s, unsigned char kind, unsigned char channel, unsigned char* block)
{
    const unsigned char* r = reinterpret_cast<const unsigned char*>(&s);
    block[0] = kind;
    block[1] = 0x00;
    block[2] = 0x01;
    block[3] = 0x01;
    block[4] = channel;
    // Copies schedule number to temperature into block bytes 5 to 13. The channel before them is
    // the argument, not the record's own, and block must have room for 14 bytes.
    std::memcpy(block + 5, r + 3, 9);
}

QByteArray toAcBlock(const schedule& s, unsigned char kind, unsigned char channel)
{
    unsigned char block[kAcBlockSize];
    toAcBlock(s, kind, channel, block);
    return QByteArray(reinterpret_cast<const char*>(block), kAcBlockSize);
}

schedule fromAcBlock(unsigned char subnet, unsigned char device, const unsigned char* block)
{
    // The entry starts at the channel byte, so the result carries the channel as sent in the
    // block.
    return fromAcEntry(subnet, device, block + 4);
}

int lightEntrySize(int lightType)
{
    return lightType == 6 ? 10 : 9;
}

// p must hold lightEntrySize(lightType) bytes. Type 6 has no action byte, so its later fields sit
// one place earlier, hue and saturation follow, and action stays 0.
schedule fromLightEntry(unsigned char subnet, unsigned char device, int lightType, const unsigned char* p)
{
    schedule s{};
    s.subnet_id = subnet;
    s.device_id = device;
    s.channel = p[0];
    s.schedule_no = p[1];
    if (lightType == 6) {
        s.time_type = p[2];
        s.time_relation = p[3];
        s.minutes[0] = p[4];
        s.minutes[1] = p[5];
        s.week_days = p[6];
        s.state = p[7];
        s.hue = p[8];
        s.saturation = p[9];
    } else {
        s.action = p[2];
        s.time_type = p[3];
        s.time_relation = p[4];
        s.minutes[0] = p[5];
        s.minutes[1] = p[6];
        s.week_days = p[7];
        s.state = p[8];
    }
    return s;
}

QByteArray toLightEntry(const schedule& s, int lightType)
{
    QByteArray e;
    e.append(char(s.channel)).append(char(s.schedule_no));
    if (lightType != 6)
        e.append(char(s.action));
    e.append(char(s.time_type)).append(char(s.time_relation));
    e.append(char(s.minutes[0])).append(char(s.minutes[1]));
    e.append(char(s.week_days)).append(char(s.state));
    if (lightType == 6)
        e.append(char(s.hue)).append(char(s.saturation));
    return e;
}

// The channel goes out as the record holds it, unlike in toAcBlock(), where the caller passes it.
QByteArray toLightBlock(const schedule& s, int lightType)
{
    QByteArray block;
    block.append(char(kWriteLight)).append(char(0x00)).append(char(0x01)).append(char(0x01));
    block.append(toLightEntry(s, lightType));
    return block;
}

// Works on a copy, so first stays unchanged for the next channel; type 0 selects the nine-byte
// form.
QByteArray lightGroupEntry(const schedule& first, unsigned char channel, unsigned char level)
{
    schedule s = first;
    s.channel = channel;
    s.state = level;
    return toLightEntry(s, 0);
}

} // namespace ScheduleCodec
