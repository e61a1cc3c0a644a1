#ifndef QTMATERIALCHECKABLE_P_H
#define QTMATERIALCHECKABLE_P_H

#include <QColor>
#include <QPointer>

#include "material/QtMaterialCheckable.h"
#include "platform/QtMaterialRippleOverlay.h"

class QtMaterialCheckableIcon;
class QStateMachine;
class QState;
class QSignalTransition;

class QtMaterialCheckablePrivate
{
    Q_DISABLE_COPY(QtMaterialCheckablePrivate)
    Q_DECLARE_PUBLIC(QtMaterialCheckable)

public:
    explicit QtMaterialCheckablePrivate(QtMaterialCheckable *q);
    virtual ~QtMaterialCheckablePrivate();

    void init();

    // Puts the look of the state matching the button on the icons at once; used while
    // the machine has not started yet, so a state set right after construction shows.
    virtual void applyLook();
    QState *stateFor(bool checked, bool enabled) const;
    void followButtonBeforeStart();

    QRect overlayRect() const;

    QtMaterialCheckable *const q_ptr;
    // Lives in the checkable's parent; guarded because that parent may delete it first.
    QPointer<QtMaterialRippleOverlay> rippleOverlay;
    QtMaterialCheckableIcon *checkedIcon;
    QtMaterialCheckableIcon *uncheckedIcon;
    QStateMachine *stateMachine;
    QState *uncheckedState;
    QState *checkedState;
    QState *disabledUncheckedState;
    QState *disabledCheckedState;
    QSignalTransition *uncheckedTransition;
    QSignalTransition *checkedTransition;
    QtMaterialCheckable::LabelPosition labelPosition;
    QColor checkedColor;
    QColor uncheckedColor;
    QColor textColor;
    QColor disabledColor;
    bool useThemeColors;
};

#endif // QTMATERIALCHECKABLE_P_H
