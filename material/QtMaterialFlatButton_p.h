/*
 * Holds the data behind a flat button: its ripple overlay, two state machines, shadow effect,
 * colours and shape settings. q_ptr leads back to the public button, and a subclass can add fields
 * of its own, as the floating action button does.
 */
#ifndef QTMATERIALFLATBUTTON_P_H
#define QTMATERIALFLATBUTTON_P_H

#include <QColor>
#include <QtGlobal>

#include "material/QtMaterialStyle.h"

class QtMaterialFlatButton;
class QtMaterialRippleOverlay;
class QtMaterialFlatButtonStateMachine;
class QStateMachine;
class QState;
class QGraphicsDropShadowEffect;

class QtMaterialFlatButtonPrivate
{
    Q_DISABLE_COPY(QtMaterialFlatButtonPrivate)
    Q_DECLARE_PUBLIC(QtMaterialFlatButton)

public:
    explicit QtMaterialFlatButtonPrivate(QtMaterialFlatButton *q);
    // Virtual so that a derived private object is destroyed in full when deleted through a pointer
    // to this class.
    virtual ~QtMaterialFlatButtonPrivate();

    void init();

    // Flat and outlined buttons have no filled background.
    bool isTranparent() const;

    void buildRaiseEffect();
    void removeRaiseEffect();

    QtMaterialFlatButton *const q_ptr;
    QtMaterialRippleOverlay *rippleOverlay;
    QtMaterialFlatButtonStateMachine *stateMachine;
    QStateMachine *raiseEffectMachine;
    // The floating action button writes its shadow offset and blur into these two states, and
    // leaves them alone while either state or the effect is null.
    QState *raiseNormalState;
    QState *raisePressedState;
    QGraphicsDropShadowEffect *effect;
    Material::Role role;
    Material::ButtonType type;
    Material::RippleStyle rippleStyle;
    Material::ButtonIconPlacement iconPlacement;
    Material::OverlayStyle overlayStyle;
    Qt::Alignment textAlignment;
    QColor backgroundColor;
    QColor foregroundColor;
    QColor overlayColor;
    QColor disabledColor;
    QColor disabledBackgroundColor;
    qreal fixedRippleRadius;
    qreal cornerRadius;
    qreal baseOpacity;
    qreal fontSize;
    bool useThemeColors;
    bool useFixedRippleRadius;
    bool haloVisible;
};

#endif // QTMATERIALFLATBUTTON_P_H
