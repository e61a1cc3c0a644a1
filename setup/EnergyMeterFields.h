#pragma once

#include <QString>

// A price of the energy meter row with at most four decimals, trailing zeros dropped but one
// kept: 1.0, 0.25, 0.1234.
QString formatPrice(double price);
