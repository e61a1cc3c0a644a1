#include "setup/DecimalText.h"

QString decimalText(double value, int maxDecimals)
{
    QString text = QString::number(value, 'f', maxDecimals < 1 ? 1 : maxDecimals);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text;
}
