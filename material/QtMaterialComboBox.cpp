/*
 * Builds a combo box with a fixed dark style sheet and replaces its editor and drop-down view with
 * ones in the theme's body font. The constructor does nearly all the work; later only the box's
 * own font type can be switched.
 */
#include "material/QtMaterialComboBox.h"

#include <QLineEdit>
#include <QListView>

QtMaterialComboBox::QtMaterialComboBox(QWidget *parent)
    : QComboBox(parent), m_fontType(Material::FontBody1)
{
    setStyleSheet(QStringLiteral(
        "QComboBox{background-color: #263440;border: 1px solid #ffffff;height:30px;border-radius: 5px;"
        "color: white;outline:none;}QComboBox:hover{background-color: #557FA3;}"
        "QComboBox QAbstractScrollArea QScrollBar:vertical {width: 10px;background-color: #263440;}"
        "QComboBox QAbstractItemView{background-color: #263440;selection-background-color: #557FA3;"
        "border: 1px solid #ffffff;border-radius: 5px;color: #ffffff;outline:none;}"
        "QComboBox QAbstractItemView::item{background-color: #1F2933;color: #ffffff;height: 30px;"
        "border-radius: 5px;outline:none;}"
        "QComboBox QAbstractItemView::item:selected{background-color: #557FA3;color:#ffffff;}"
        "QComboBox QAbstractItemView::item:hover{background-color: #557FA3;color:#ffffff;}"));

    // The same font is set separately on the box, the editor and the list, so that the typed text
    // and the drop-down rows match the closed box.
    const QFont &body = QtMaterialStyle::instance().themeFont(Material::FontBody1);
    setFont(body);

    // setLineEdit makes the box editable; callers choose with setEditable afterwards.
    QLineEdit *edit = new QLineEdit;
    edit->setFont(body);
    // The combo box takes ownership of the editor, and of the view set below, so neither is
    // deleted here.
    setLineEdit(edit);

    QListView *list = new QListView;
    list->setFont(body);
    setView(list);
}

QtMaterialComboBox::~QtMaterialComboBox()
{
}

void QtMaterialComboBox::setFontType(Material::FontType type)
{
    // Remembered beside the font because fontType() reports the type, which cannot be read back
    // from a QFont.
    m_fontType = type;
    setFont(QtMaterialStyle::instance().themeFont(type));
}
