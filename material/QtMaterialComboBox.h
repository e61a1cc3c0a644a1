#ifndef QTMATERIALCOMBOBOX_H
#define QTMATERIALCOMBOBOX_H

#include <QComboBox>

#include "material/QtMaterialStyle.h"

// A combo box in the dark form look, with 30-pixel drop-down rows on #1F2933.
class QtMaterialComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QtMaterialComboBox(QWidget *parent = nullptr);
    ~QtMaterialComboBox() override;

    void setFontType(Material::FontType type);
    Material::FontType fontType() const { return m_fontType; }

private:
    Material::FontType m_fontType;
};

#endif // QTMATERIALCOMBOBOX_H
