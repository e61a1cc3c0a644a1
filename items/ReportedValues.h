#pragma once

// The stored values of devices that a frame reported to the program (a light row's level, a
// floor-heating channel's room temperature or set point), kept while the project is open, so
// that a tile built later (a page shown again) knows what frames reported to the device's
// earlier tiles. An event tells a value no frame reported as unknown.
//
// A mark is keyed as its value is stored: by the table row. Once that row is rewritten (moved
// to another address, deleted, added again), the mark is forgotten, whoever writes it.
//
// Closing the project (signalsProjectClosing of gl_socket) forgets them.

#include <QString>

namespace ReportedValues
{
// A light's level in its tbl_light row (`rgb` tells the rows of a colour light apart).
QString lightRow(int roomId, int lightId, int rgb);
// A climate device's value (`what`) in its tbl_air_conditioner row.
QString climateRow(int roomId, int number, const char* what);

// A frame reported the value now stored.
void report(const QString& value);
bool reported(const QString& value);
// Forgets them all (the project closed; a test's fresh start).
void clear();
} // namespace ReportedValues
