/*
 * Watches the key presses of a date-time edit and of the line edit inside it. When a digit is
 * about to reach a section that is already full, that section is selected first, so the digit,
 * which is still passed on, replaces the old value.
 */
#include "messages/DateTypingFilter.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

DateTypingFilter::DateTypingFilter(QDateTimeEdit* edit)
    : QObject(edit)
    , m_edit(edit)
{
    edit->installEventFilter(this);
    if (QLineEdit* line = edit->findChild<QLineEdit*>())
        line->installEventFilter(this);
}

bool DateTypingFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().size() != 1 || !key->text().at(0).isDigit())
        return false;
    const QDateTimeEdit::Section section = m_edit->currentSection();
    if (section == QDateTimeEdit::NoSection)
        return false;
    QLineEdit* line = m_edit->findChild<QLineEdit*>();
    if (line && line->hasSelectedText())
        return false;
    // A year showing "202" is shorter than 4 and goes on filling; "2024" is full, so it gets
    // selected and the next digit starts it anew.
    const int full = section == QDateTimeEdit::YearSection ? 4 : section == QDateTimeEdit::MSecSection ? 3 : 2;
    if (m_edit->sectionText(section).size() >= full)
        m_edit->setSelectedSection(section);
    return false;
}
