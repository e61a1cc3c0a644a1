#ifndef QTMATERIALDATETIMEEDIT_H
#define QTMATERIALDATETIMEEDIT_H

#include <QDateTimeEdit>

#include "material/QtMaterialStyle.h"

// A date-time edit in the dark form look with a styled calendar pop-up.
class QtMaterialDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit QtMaterialDateTimeEdit(QWidget *parent = nullptr);
    ~QtMaterialDateTimeEdit() override;

    void setFontType(Material::FontType type);
    Material::FontType fontType() const { return m_fontType; }

private:
    Material::FontType m_fontType;
};

#endif // QTMATERIALDATETIMEEDIT_H
