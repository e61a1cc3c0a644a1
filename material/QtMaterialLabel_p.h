/*
 * Holds the label's font type, colour settings and ripple overlay pointer apart from the public
 * class, with init() and the apply methods as the places where they are put to use.
 */
#ifndef QTMATERIALLABEL_P_H
#define QTMATERIALLABEL_P_H

#include <QColor>
#include <QPointer>

#include "material/QtMaterialStyle.h"
#include "platform/QtMaterialRippleOverlay.h"

class QtMaterialLabel;

class QtMaterialLabelPrivate
{
    Q_DISABLE_COPY(QtMaterialLabelPrivate)
    Q_DECLARE_PUBLIC(QtMaterialLabel)

public:
    explicit QtMaterialLabelPrivate(QtMaterialLabel *q);
    virtual ~QtMaterialLabelPrivate();

    void init();
    void applyColors();
    void applyFont();
    void updateOverlayGeometry();

    Material::FontType fontType;
    bool useThemeColors;
    QColor color;
    // Lives in the label's parent; guarded because that parent may delete it first.
    QPointer<QtMaterialRippleOverlay> rippleOverlay;
    // Back pointer to the label, which owns this object through its d_ptr.
    QtMaterialLabel *const q_ptr;
};

#endif // QTMATERIALLABEL_P_H
