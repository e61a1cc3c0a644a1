/*
 * Formats, restricts and parses unsigned decimals, independent of the locale.
 */
#include "setup/DecimalText.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

QString decimalText(double value, int maxDecimals)
{
    // With four decimals, 4 gives "4.0000" and is cut to "4.0", while 0.25 gives "0.2500" and is
    // cut to "0.25". At least one decimal is requested because the loop relies on a point to stop
    // at.
    QString text = QString::number(value, 'f', maxDecimals < 1 ? 1 : maxDecimals);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text;
}

void makeDecimalField(QLineEdit* edit, int maxDecimals)
{
    const QString pattern = maxDecimals > 0 ? QStringLiteral("[0-9]{0,9}(\\.[0-9]{0,%1})?").arg(maxDecimals)
                                            : QStringLiteral("[0-9]{0,9}");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

bool readDecimal(const QString& text, double& value)
{
    static const QRegularExpression number(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!number.match(text).hasMatch())
        return false;
    value = text.toDouble();
    return true;
}
