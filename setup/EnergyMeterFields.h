#pragma once

#include <QList>
#include <QString>

// Texts of the energy meter row: the "a-b-c" lists of addresses, tiers and prices.

// Reads up to count numbers separated by "-" from the start of text, as the C format
// "%d-%d-%d" (or "%f-%f-%f-%f" with decimals) would; numbers the scan does not reach are 0.
QList<double> scanDashedNumbers(const QString& text, int count, bool decimals);
// A price with at most four decimals, trailing zeros dropped but one kept: 1.0, 0.25, 0.1234.
QString formatPrice(double price);
