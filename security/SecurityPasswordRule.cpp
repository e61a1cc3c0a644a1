/*
 * Masks a password input and limits it to digits.
 */
#include "security/SecurityPasswordRule.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void applySecurityPasswordRule(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // The edit is the validator's parent and deletes it; empty text still passes the pattern.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
}
