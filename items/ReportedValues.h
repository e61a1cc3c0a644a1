#pragma once

// The stored values of devices that a frame reported to the program (a light row's level, a
// floor-heating channel's room temperature or set point), kept while the project is open, so
// that a tile built later (a page shown again) knows what frames reported to the device's
// earlier tiles. An event tells a value no frame reported as unknown.
//
// Closing the project (signalsProjectClosing of gl_socket) forgets them.

#include <QString>

namespace ReportedValues
{
void report(const QString& value);
bool reported(const QString& value);
// Forgets them all (the project closed; a test's fresh start).
void clear();
} // namespace ReportedValues
