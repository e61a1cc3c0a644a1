/*
 * Limits a line edit to three digits, which still admits 256 to 999, so capBusNumber() has to be
 * called on each text change to bring the value down to 255.
 */
#include "setup/BusNumberField.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

void makeBusNumberField(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edit));
}

void capBusNumber(QLineEdit* edit, const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return;
    if (value > 255)
        edit->setText("255");
    else if (value < 0)
        edit->setText("0");
}

int busNumber(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok, 10);
    return ok ? value : 0;
}
