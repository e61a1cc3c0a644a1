#ifndef QTMATERIALSTATETRANSITIONEVENT_H
#define QTMATERIALSTATETRANSITIONEVENT_H

#include <QEvent>

// Transition types posted to the state machines of the widget layer.
// The numbers are fixed: widgets post them by value.
enum QtMaterialStateTransitionType {
    SnackbarShowTransition = 1,
    SnackbarHideTransition = 2,
    SnackbarWaitTransition = 3,
    SnackbarNextTransition = 4,
    FlatButtonPressedTransition = 5,
    FlatButtonCheckedTransition = 6,
    FlatButtonUncheckedTransition = 7,
    SliderReachedMinimumTransition = 10,
    SliderLeftMinimumTransition = 11,
    SliderHoverEnterTransition = 12,
    SliderHoverLeaveTransition = 13,
    ScrollBarMovedTransition = 16
};

// A posted event that carries one transition type (event type QEvent::User + 1).
class QtMaterialStateTransitionEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(QEvent::User + 1);

    explicit QtMaterialStateTransitionEvent(QtMaterialStateTransitionType type)
        : QEvent(EventType), transitionType(type)
    {
    }

    QtMaterialStateTransitionType transitionType;
};

#endif // QTMATERIALSTATETRANSITIONEVENT_H
