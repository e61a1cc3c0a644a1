#include "material/QtMaterialLineEdit.h"

QtMaterialLineEdit::QtMaterialLineEdit(QWidget *parent)
    : QLineEdit(parent), m_fontType(Material::FontBody1)
{
    init();
}

QtMaterialLineEdit::QtMaterialLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent), m_fontType(Material::FontBody1)
{
    init();
}

QtMaterialLineEdit::~QtMaterialLineEdit()
{
}

void QtMaterialLineEdit::init()
{
    setStyleSheet(QStringLiteral("QLineEdit{background-color: #263440;border: 1px solid lightGray;height:30px;"
                                 "border-radius: 5px;color: white;}"
                                 "QLineEdit:hover{background-color: #557FA3;}"
                                 "QLineEdit:focus{background-color: #263440;}"));
    setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    // A hint, not typed text: the placeholder is a dim grey.
    QPalette hint = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        hint.setColor(group, QPalette::PlaceholderText, QColor(255, 255, 255, 110));
    setPalette(hint);
}

void QtMaterialLineEdit::setFontType(Material::FontType type)
{
    m_fontType = type;
    setFont(QtMaterialStyle::instance().themeFont(type));
}
