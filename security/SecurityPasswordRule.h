#pragma once

class QLineEdit;

// Area passwords are digits only: every input that sets or tests one takes this rule,
// so a password that can be set can always be typed.
void applySecurityPasswordRule(QLineEdit* edit);
