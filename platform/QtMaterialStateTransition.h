/*
 * Lets posted events drive a state machine: each transition holds one type, fixed at construction,
 * and eventTest() compares it with the type an event carries.
 */
#ifndef QTMATERIALSTATETRANSITION_H
#define QTMATERIALSTATETRANSITION_H

#include <QAbstractTransition>

#include "platform/QtMaterialStateTransitionEvent.h"

// Fires when its machine receives a QtMaterialStateTransitionEvent of the same type.
class QtMaterialStateTransition : public QAbstractTransition
{
    Q_OBJECT

public:
    explicit QtMaterialStateTransition(QtMaterialStateTransitionType type, QState *sourceState = nullptr);

    QtMaterialStateTransitionType transitionType() const { return m_type; }

protected:
    bool eventTest(QEvent *event) override;
    // Empty: taking the transition has no side effect here.
    void onTransition(QEvent *event) override;

private:
    QtMaterialStateTransitionType m_type;
};

#endif // QTMATERIALSTATETRANSITION_H
