#pragma once

// Byte forms of a schedule entry: read entries of the device replies, write blocks of the
// requests, and the list rules (key, merge, acknowledged write). Pure functions, no bus.

#include <QByteArray>
#include <QList>
#include <QString>

#include "store/Records.h"

namespace ScheduleCodec {

constexpr unsigned char kActionSave = 0x80;
constexpr unsigned char kActionDelete = 0xFF;
constexpr unsigned char kStatusOk = 0xF8;

// Sub-commands of opcode 0x2024 (replies 0x2025).
constexpr unsigned char kReadLight = 0x22;
constexpr unsigned char kWriteLight = 0x23;
constexpr unsigned char kReadAc = 0x28;
constexpr unsigned char kWriteAc = 0x29;
constexpr unsigned char kReadFloorHeat = 0x2A;
constexpr unsigned char kWriteFloorHeat = 0x2B;

constexpr int kAcEntrySize = 10;
constexpr int kAcBlockSize = 14;

int minutes(const schedule& s);
void setMinutes(schedule& s, int minutes);
// "%02d:%02d" of the minutes.
QString timeText(const schedule& s);
// "Sun;" .. "Sat;" of the set bits 0..6, as given (already translated) day names.
QString dayList(unsigned char weekDays, const QStringList& dayNames);

bool sameKey(const schedule& a, const schedule& b);
// Overwrites the record with the same key, or appends it; returns the index.
int mergeInto(QList<schedule>& list, const schedule& s);
// Overwrites the record with the same key; returns false (and drops it) when there is none.
bool replaceIn(QList<schedule>& list, const schedule& s);
// An acknowledged air-conditioner/floor-heating write: delete removes, save replaces or appends.
void applyWrite(QList<schedule>& list, const schedule& written);

// Air-conditioner and floor-heating read entry (10 bytes at p).
schedule fromAcEntry(unsigned char subnet, unsigned char device, const unsigned char* p);
QByteArray toAcEntry(const schedule& s);
// The 14-byte write block; kind is kWriteAc or kWriteFloorHeat, channel the bus channel (0-based).
void toAcBlock(const schedule& s, unsigned char kind, unsigned char channel, unsigned char* block);
QByteArray toAcBlock(const schedule& s, unsigned char kind, unsigned char channel);
// The record a write block stands for (bytes 2..11 from block bytes 4..13).
schedule fromAcBlock(unsigned char subnet, unsigned char device, const unsigned char* block);

// Light read entries: 10 bytes for light type 6, 9 bytes for every other type.
int lightEntrySize(int lightType);
schedule fromLightEntry(unsigned char subnet, unsigned char device, int lightType, const unsigned char* p);
QByteArray toLightEntry(const schedule& s, int lightType);
// Write block of one entry (light types other than 2): 14 bytes for type 6, else 13.
QByteArray toLightBlock(const schedule& s, int lightType);
// 9-byte entry of a light write block for one channel row of a colour light: the row's
// channel, row 0's number, flag, times and days, and the row's own level.
QByteArray lightGroupEntry(const schedule& first, unsigned char channel, unsigned char level);

} // namespace ScheduleCodec
