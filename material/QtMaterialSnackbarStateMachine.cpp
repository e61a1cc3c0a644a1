/*
 * Takes each snackbar message through a visible and a final state, with a hidden state for when
 * the queue is empty. Each state assigns a target offset, the default animation moves the property
 * there, and propertiesAssigned() reports that the movement is done. For visible that starts the
 * timer, whose timeout posts the hide event; for final it calls dequeue(), which posts wait or
 * next. With the default durations a message takes 300 ms to slide in, rests for 500 and slides
 * out in 300.
 */
#include "material/QtMaterialSnackbarStateMachine.h"

#include "material/QtMaterialSnackbar.h"
#include "platform/QtMaterialStateTransition.h"

#include <QPropertyAnimation>
#include <QState>

QtMaterialSnackbarStateMachine::QtMaterialSnackbarStateMachine(QtMaterialSnackbar *parent)
    : QStateMachine(parent), m_snackbar(parent), m_animation(nullptr), m_offset(0)
{
    m_timer.setSingleShot(true);

    QState *hiddenState = new QState;
    QState *visibleState = new QState;
    QState *finalState = new QState;

    addState(hiddenState);
    addState(visibleState);
    addState(finalState);
    setInitialState(hiddenState);

    QtMaterialStateTransition *transition;

    transition = new QtMaterialStateTransition(SnackbarShowTransition);
    transition->setTargetState(visibleState);
    hiddenState->addTransition(transition);

    // addInstantMessage() on an empty queue posts just this event, through progress(), so the
    // hidden state has to show the message on it.
    transition = new QtMaterialStateTransition(SnackbarHideTransition);
    transition->setTargetState(visibleState);
    hiddenState->addTransition(transition);

    transition = new QtMaterialStateTransition(SnackbarHideTransition);
    transition->setTargetState(finalState);
    visibleState->addTransition(transition);

    transition = new QtMaterialStateTransition(SnackbarWaitTransition);
    transition->setTargetState(hiddenState);
    finalState->addTransition(transition);

    transition = new QtMaterialStateTransition(SnackbarNextTransition);
    transition->setTargetState(visibleState);
    finalState->addTransition(transition);

    hiddenState->assignProperty(this, "offset", 1);
    visibleState->assignProperty(this, "offset", 0);
    finalState->assignProperty(this, "offset", 1);

    m_animation = new QPropertyAnimation(this, "offset", this);
    m_animation->setDuration(300);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Not for the first state: a machine that starts moves nothing on screen.
    connect(this, &QStateMachine::started, this, [this]() { addDefaultAnimation(m_animation); });

    // Sent when the slide has finished, not when the state is entered, so the timer counts only
    // the time at rest.
    connect(visibleState, SIGNAL(propertiesAssigned()), this, SLOT(snackbarShown()));
    // The string form matters here: dequeue() is protected in the snackbar, and a member pointer
    // to it could not be named in this class.
    connect(finalState, SIGNAL(propertiesAssigned()), m_snackbar, SLOT(dequeue()));
    connect(&m_timer, SIGNAL(timeout()), this, SLOT(progress()));

    m_snackbar->installEventFilter(this);

    // Events posted before the machine runs are dropped when it starts: show what was queued.
    connect(this, &QStateMachine::started, this, [this]() {
        if (!m_snackbar->messages().isEmpty())
            postEvent(new QtMaterialStateTransitionEvent(SnackbarShowTransition));
    });
}

QtMaterialSnackbarStateMachine::~QtMaterialSnackbarStateMachine()
{
}

void QtMaterialSnackbarStateMachine::setOffset(qreal offset)
{
    m_offset = offset;
    // The animation writes the offset step by step; the repaint turns each step into movement.
    m_snackbar->update();
}

void QtMaterialSnackbarStateMachine::setTransitionDuration(int duration)
{
    m_animation->setDuration(duration);
}

int QtMaterialSnackbarStateMachine::transitionDuration() const
{
    return m_animation->duration();
}

void QtMaterialSnackbarStateMachine::progress()
{
    // A click or an instant message can come before the timeout, which could otherwise hide the
    // following message too early.
    m_timer.stop();
    postEvent(new QtMaterialStateTransitionEvent(SnackbarHideTransition));
    if (m_snackbar->clickToDismissMode())
        m_snackbar->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void QtMaterialSnackbarStateMachine::snackbarShown()
{
    m_timer.start(m_snackbar->autoHideDuration());
    if (m_snackbar->clickToDismissMode())
        m_snackbar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

bool QtMaterialSnackbarStateMachine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && m_snackbar->clickToDismissMode())
        progress();
    // The base class uses this filter for its own event transitions, so the call has to stay.
    return QStateMachine::eventFilter(watched, event);
}
