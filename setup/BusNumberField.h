#pragma once

#include <QString>

class QLineEdit;

// Bus numbers (subnet, device, channel) typed into a line edit: digits only, no sign, and
// a number above 255 becomes "255" as soon as the edit holds it.

// Lets the edit take digits only (at most three).
void makeBusNumberField(QLineEdit* edit);
// The cap: called with the edit's new text; "255" replaces a number above 255.
void capBusNumber(QLineEdit* edit, const QString& text);
// The edit's text as a base-10 number; 0 when empty or not a number.
int busNumber(const QLineEdit* edit);
