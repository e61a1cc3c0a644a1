/*
 * Scans with an anchored pattern at a moving position and writes into a list prefilled with zeros,
 * so stopping early still leaves one entry per requested number.
 */
#include "store/DashedNumbers.h"

#include <QLocale>
#include <QRegularExpression>

QList<double> scanDashedNumbers(const QString& text, int count, bool decimals)
{
    static const QRegularExpression integer(QStringLiteral("\\s*([+-]?\\d+)"));
    static const QRegularExpression decimal(
        QStringLiteral("\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpression& number = decimals ? decimal : integer;

    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(0);
    int pos = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // The separator is consumed before a number's own sign: "1--2" gives 1, -2, while "1
            // -2" stops after 1.
            if (pos >= text.size() || text.at(pos) != QLatin1Char('-'))
                break;
            ++pos;
        }
        const QRegularExpressionMatch match =
            number.match(text, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
        if (!match.hasMatch())
            break;
        bool ok = false;
        const double value = decimals ? QLocale::c().toDouble(match.captured(1), &ok)
                                      : QLocale::c().toInt(match.captured(1), &ok);
        // Digits beyond the int range match but fail to convert, which ends the scan.
        if (!ok)
            break;
        values[i] = value;
        pos = match.capturedEnd(0);
    }
    return values;
}
