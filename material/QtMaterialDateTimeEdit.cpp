/*
 * Styles a date-time edit and its calendar, and changes how typed digits land in a field. Key
 * presses are inspected first and then go on to the base class, which does the editing.
 */
#include "material/QtMaterialDateTimeEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

QtMaterialDateTimeEdit::QtMaterialDateTimeEdit(QWidget *parent)
    : QDateTimeEdit(parent), m_fontType(Material::FontBody1), m_line(lineEdit())
{
    // Must come before calendarWidget(), which returns null while the pop-up is off. It is also
    // null when the display format has no date fields, hence the check.
    setCalendarPopup(true);
    setStyleSheet(QStringLiteral("QDateTimeEdit{background-color: #263440;border: 1px solid lightGray;"
                                 "height:30px;border-radius: 5px;color: white;}"));
    setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    if (QCalendarWidget *calendar = calendarWidget()) {
        calendar->setStyleSheet(QStringLiteral(
            "QCalendarWidget{background-color:#263440;border: 1px solid lightGray;}"
            "QCalendarWidget QAbstractItemView:enabled{color:#ABD265;background-color:#263440;"
            "selection-color: white;selection-background-color:#263440;}"));
    }
}

QtMaterialDateTimeEdit::~QtMaterialDateTimeEdit()
{
}

void QtMaterialDateTimeEdit::setFontType(Material::FontType type)
{
    m_fontType = type;
    setFont(QtMaterialStyle::instance().themeFont(type));
}

void QtMaterialDateTimeEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const Section section = currentSection();
    if (text.size() == 1 && text.at(0).isDigit() && section != NoSection && !m_line->hasSelectedText()) {
        // Digits that make a field full: 4 for the year, 3 for milliseconds, 2 for the others.
        const int full = section == YearSection ? 4 : section == MSecSection ? 3 : 2;
        // Selecting the field makes the base class overwrite it. With the day at "05", typing 2
        // starts a new day; with the year at "20", the digit is added instead.
        if (sectionText(section).size() >= full)
            setSelectedSection(section);
    }
    QDateTimeEdit::keyPressEvent(event);
}
