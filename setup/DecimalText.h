#pragma once

#include <QString>

// A decimal number as the setup forms show it: at least one decimal, at most maxDecimals,
// trailing zeros dropped: 4 -> "4.0", 0.25 -> "0.25".
QString decimalText(double value, int maxDecimals);
