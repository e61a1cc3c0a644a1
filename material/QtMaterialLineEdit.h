#ifndef QTMATERIALLINEEDIT_H
#define QTMATERIALLINEEDIT_H

#include <QLineEdit>

#include "material/QtMaterialStyle.h"

// A line edit in the dark form look (#263440, light border, #557FA3 under the mouse).
class QtMaterialLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit QtMaterialLineEdit(QWidget *parent = nullptr);
    explicit QtMaterialLineEdit(const QString &text, QWidget *parent = nullptr);
    ~QtMaterialLineEdit() override;

    void setFontType(Material::FontType type);
    Material::FontType fontType() const { return m_fontType; }

private:
    void init();

    Material::FontType m_fontType;
};

#endif // QTMATERIALLINEEDIT_H
