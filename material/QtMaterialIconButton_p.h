#ifndef QTMATERIALICONBUTTON_P_H
#define QTMATERIALICONBUTTON_P_H

#include <QColor>
#include <QPointer>

#include "platform/QtMaterialRippleOverlay.h"

class QtMaterialIconButton;

class QtMaterialIconButtonPrivate
{
    Q_DISABLE_COPY(QtMaterialIconButtonPrivate)
    Q_DECLARE_PUBLIC(QtMaterialIconButton)

public:
    explicit QtMaterialIconButtonPrivate(QtMaterialIconButton *q);
    virtual ~QtMaterialIconButtonPrivate();

    void init();
    void updateRipple();

    bool useThemeColors;
    QColor color;
    QColor disabledColor;
    // Lives in the button's parent; guarded because that parent may delete it first.
    QPointer<QtMaterialRippleOverlay> rippleOverlay;
    QtMaterialIconButton *const q_ptr;
};

#endif // QTMATERIALICONBUTTON_P_H
