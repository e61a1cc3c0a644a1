/*
 * Decides how visible the scroll bar is with three states: hidden, hovered, and moved for a
 * limited time. Each state assigns a target to this object's opacity property, an animation
 * carries it there, and setOpacity() repaints the bar at each step.
 */
#include "material/QtMaterialScrollBarStateMachine.h"

#include "material/QtMaterialScrollBar.h"
#include "platform/QtMaterialStateTransition.h"

#include <QEventTransition>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>
#include <QTimer>

QtMaterialScrollBarStateMachine::QtMaterialScrollBarStateMachine(QtMaterialScrollBar *parent)
    : QStateMachine(parent),
      m_scrollBar(parent),
      m_focusState(new QState),
      m_movedState(new QState),
      m_hiddenState(new QState),
      m_timer(new QTimer(this)),
      m_opacity(0),
      m_hideDelay(1000)
{
    Q_ASSERT(parent);

    // addState() takes ownership of the states, which were created without a parent.
    addState(m_focusState);
    addState(m_movedState);
    addState(m_hiddenState);
    setInitialState(m_hiddenState);

    m_timer->setSingleShot(true);

    QEventTransition *transition;

    transition = new QEventTransition(parent, QEvent::Enter);
    transition->setTargetState(m_focusState);
    m_hiddenState->addTransition(transition);

    transition = new QEventTransition(parent, QEvent::Leave);
    transition->setTargetState(m_hiddenState);
    m_focusState->addTransition(transition);

    QtMaterialStateTransition *moved = new QtMaterialStateTransition(ScrollBarMovedTransition);
    moved->setTargetState(m_movedState);
    // Only the hidden state reacts to a move; under the mouse the bar is already shown.
    m_hiddenState->addTransition(moved);

    m_movedState->addTransition(m_timer, &QTimer::timeout, m_hiddenState);

    transition = new QEventTransition(parent, QEvent::Enter);
    transition->setTargetState(m_focusState);
    // Hovering takes over from the countdown. The timer may still fire afterwards, but the focus
    // state has no transition for it, so the bar stays until the mouse leaves.
    m_movedState->addTransition(transition);

    // The countdown begins on entry to the state and reads the delay at that moment.
    connect(m_movedState, &QState::entered, this, [this]() { m_timer->start(m_hideDelay); });

    m_focusState->assignProperty(this, "opacity", 1);
    m_movedState->assignProperty(this, "opacity", 1);
    m_hiddenState->assignProperty(this, "opacity", 0);

    QPropertyAnimation *animation = new QPropertyAnimation(this, "opacity", this);
    animation->setDuration(340);
    // Not for the first state: a machine that starts moves nothing on screen.
    connect(this, &QStateMachine::started, this, [this, animation]() { addDefaultAnimation(animation); });
}

QtMaterialScrollBarStateMachine::~QtMaterialScrollBarStateMachine()
{
}

void QtMaterialScrollBarStateMachine::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    m_scrollBar->update();
}
