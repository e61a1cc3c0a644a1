/*
 * Holds the group box's font type and colour choice, and the two steps that copy them into the
 * widget.
 */
#ifndef QTMATERIALGROUPBOX_P_H
#define QTMATERIALGROUPBOX_P_H

#include <QColor>

#include "material/QtMaterialStyle.h"

class QtMaterialGroupBox;

class QtMaterialGroupBoxPrivate
{
    Q_DISABLE_COPY(QtMaterialGroupBoxPrivate)
    Q_DECLARE_PUBLIC(QtMaterialGroupBox)

public:
    explicit QtMaterialGroupBoxPrivate(QtMaterialGroupBox *q);
    virtual ~QtMaterialGroupBoxPrivate();

    void init();
    void applyColors();
    void applyFont();

    Material::FontType fontType;
    bool useThemeColors;
    // Read only while useThemeColors is false, and ignored if invalid.
    QColor color;
    QtMaterialGroupBox *const q_ptr;
};

#endif // QTMATERIALGROUPBOX_P_H
