/*
 * Matches posted events by event type first, then by transition type.
 */
#include "platform/QtMaterialStateTransition.h"

QtMaterialStateTransition::QtMaterialStateTransition(QtMaterialStateTransitionType type, QState *sourceState)
    : QAbstractTransition(sourceState), m_type(type)
{
}

bool QtMaterialStateTransition::eventTest(QEvent *event)
{
    if (event->type() != QtMaterialStateTransitionEvent::EventType)
        return false;
    // The cast is valid only after the type check above.
    return static_cast<QtMaterialStateTransitionEvent *>(event)->transitionType == m_type;
}

void QtMaterialStateTransition::onTransition(QEvent *)
{
}
