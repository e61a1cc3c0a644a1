#pragma once

#include <QObject>

class QDateTimeEdit;

// Lets digits typed into a date-time edit replace the field under the cursor. A full field
// (all its digits there) takes no more digits, so without this only the arrow keys would
// change it; a field being typed is left to fill up.
class DateTypingFilter : public QObject
{
public:
    explicit DateTypingFilter(QDateTimeEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTimeEdit* m_edit;
};
