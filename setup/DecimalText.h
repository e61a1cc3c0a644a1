#pragma once

#include <QString>

class QLineEdit;

// A decimal number as the setup forms show it: at least one decimal, at most maxDecimals,
// trailing zeros dropped: 4 -> "4.0", 0.25 -> "0.25".
QString decimalText(double value, int maxDecimals);

// Lets the edit take only a number without sign: digits, then a point and at most
// maxDecimals digits (none when maxDecimals is 0).
void makeDecimalField(QLineEdit* edit, int maxDecimals);
// A number without sign in C notation ("12", "0.25", ".5"); false for anything else.
bool readDecimal(const QString& text, double& value);
