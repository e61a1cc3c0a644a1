#include "material/QtMaterialDateTimeEdit.h"

#include <QCalendarWidget>

QtMaterialDateTimeEdit::QtMaterialDateTimeEdit(QWidget *parent)
    : QDateTimeEdit(parent), m_fontType(Material::FontBody1)
{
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
