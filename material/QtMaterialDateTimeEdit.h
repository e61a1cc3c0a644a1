#ifndef QTMATERIALDATETIMEEDIT_H
#define QTMATERIALDATETIMEEDIT_H

#include <QDateTimeEdit>

#include "material/QtMaterialStyle.h"

class QLineEdit;

// A date-time edit in the dark form look with a styled calendar pop-up. A digit typed into a
// full field (all its digits there) replaces the field; a field being typed fills up.
class QtMaterialDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit QtMaterialDateTimeEdit(QWidget *parent = nullptr);
    ~QtMaterialDateTimeEdit() override;

    void setFontType(Material::FontType type);
    Material::FontType fontType() const { return m_fontType; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Material::FontType m_fontType;
    QLineEdit *m_line;
};

#endif // QTMATERIALDATETIMEEDIT_H
