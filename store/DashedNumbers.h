#pragma once

#include <QList>
#include <QString>

// Reads up to count numbers separated by "-" from the start of text, as the C format
// "%d-%d-%d" (or "%f-%f-%f-%f" with decimals) would: a number may follow white space and carry
// a sign; the scan stops at the first part that does not parse, and numbers it does not
// reach are 0. "1-2x-3" gives 1, 2, 0.
QList<double> scanDashedNumbers(const QString& text, int count, bool decimals);
