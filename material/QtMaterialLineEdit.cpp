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
    // The text colour comes from the palette, so that the placeholder can differ from it.
    setStyleSheet(QStringLiteral("QLineEdit{background-color: #263440;border: 1px solid lightGray;height:30px;"
                                 "border-radius: 5px;}"
                                 "QLineEdit:hover{background-color: #557FA3;}"
                                 "QLineEdit:focus{background-color: #263440;}"));
    setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    // Typed text is white; the placeholder, a hint, is a dim grey.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Text, Qt::white);
        colours.setColor(group, QPalette::PlaceholderText, QColor(255, 255, 255, 110));
    }
    setPalette(colours);
}

void QtMaterialLineEdit::setFontType(Material::FontType type)
{
    m_fontType = type;
    setFont(QtMaterialStyle::instance().themeFont(type));
}
