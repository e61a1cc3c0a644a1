/*
 * Rounds a price to four decimals, so 0.12346 becomes "0.1235".
 */
#include "setup/EnergyMeterFields.h"

#include "setup/DecimalText.h"

QString formatPrice(double price)
{
    return decimalText(price, 4);
}
