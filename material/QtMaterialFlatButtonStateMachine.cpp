/*
 * Runs the hover, focus, press and checked animations of the flat button. Two state groups are
 * active in parallel: one follows pointer and focus, the other follows the checked state. Entering
 * a state assigns opacities, halo size or checked progress to properties of the machine itself,
 * and transition animations smooth most of these changes. The property setters ask the button to
 * repaint, and its painting reads the values back. setupProperties() must run before the start and
 * again whenever the base opacity changes.
 */
#include "material/QtMaterialFlatButtonStateMachine.h"

#include "material/QtMaterialFlatButton.h"
#include "platform/QtMaterialStateTransition.h"

#include <QCoreApplication>
#include <QEventTransition>
#include <QFocusEvent>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

QtMaterialFlatButtonStateMachine::QtMaterialFlatButtonStateMachine(QtMaterialFlatButton *parent)
    : QStateMachine(parent),
      m_button(parent),
      m_topLevelState(new QState(QState::ParallelStates)),
      m_configState(new QState(m_topLevelState)),
      m_checkableState(new QState(m_topLevelState)),
      m_checkedState(new QState(m_checkableState)),
      m_uncheckedState(new QState(m_checkableState)),
      m_neutralState(new QState(m_configState)),
      m_neutralFocusedState(new QState(m_configState)),
      m_hoveredState(new QState(m_configState)),
      m_hoveredFocusedState(new QState(m_configState)),
      m_pressedState(new QState(m_configState)),
      m_haloAnimation(new QSequentialAnimationGroup(this)),
      m_overlayOpacity(0),
      m_checkedOverlayProgress(parent->isChecked() ? 1 : 0),
      m_haloOpacity(0),
      m_haloSize(0.8),
      m_haloScaleFactor(1),
      m_wasChecked(false)
{
    Q_ASSERT(parent);

    // The filter lets the machine see show, hide and mouse focus events before the button handles
    // them.
    parent->installEventFilter(this);

    m_configState->setInitialState(m_neutralState);
    addState(m_topLevelState);
    setInitialState(m_topLevelState);

    m_checkableState->setInitialState(parent->isChecked() ? m_checkedState : m_uncheckedState);

    QtMaterialStateTransition *transition;
    QPropertyAnimation *animation;

    transition = new QtMaterialStateTransition(FlatButtonCheckedTransition);
    transition->setTargetState(m_checkedState);
    m_uncheckedState->addTransition(transition);
    // No end value is given: the progress runs from its current value to the one setupProperties()
    // assigned to the target state, here 1, and 0 on the way back.
    animation = new QPropertyAnimation(this, "checkedOverlayProgress", this);
    animation->setDuration(200);
    transition->addAnimation(animation);

    transition = new QtMaterialStateTransition(FlatButtonUncheckedTransition);
    transition->setTargetState(m_uncheckedState);
    m_checkedState->addTransition(transition);
    animation = new QPropertyAnimation(this, "checkedOverlayProgress", this);
    animation->setDuration(200);
    transition->addAnimation(animation);

    addTransition(m_button, QEvent::FocusIn, m_neutralState, m_neutralFocusedState);
    addTransition(m_button, QEvent::FocusOut, m_neutralFocusedState, m_neutralState);
    addTransition(m_button, QEvent::Enter, m_neutralState, m_hoveredState);
    addTransition(m_button, QEvent::Leave, m_hoveredState, m_neutralState);
    addTransition(m_button, QEvent::Enter, m_neutralFocusedState, m_hoveredFocusedState);
    addTransition(m_button, QEvent::Leave, m_hoveredFocusedState, m_neutralFocusedState);
    addTransition(m_button, QEvent::FocusIn, m_hoveredState, m_hoveredFocusedState);
    addTransition(m_button, QEvent::FocusOut, m_hoveredFocusedState, m_hoveredState);

    // Press is not tied to a mouse event of its own. eventFilter() posts it when the button gains
    // focus by mouse. This transition carries no animation, so the halo size jumps straight to 4
    // while its opacity is 0.
    transition = new QtMaterialStateTransition(FlatButtonPressedTransition);
    transition->setTargetState(m_pressedState);
    m_hoveredState->addTransition(transition);

    // The button gained focus on the way into the pressed state, so leaving it with the pointer
    // ends in the focused state, and losing focus ends in the hovered one. On leaving, the halo
    // shrinks from 4 to 0.7 while it fades in.
    addTransition(m_button, QEvent::Leave, m_pressedState, m_neutralFocusedState);
    addTransition(m_button, QEvent::FocusOut, m_pressedState, m_hoveredState);

    // Halo sizes do not depend on the base opacity, so they are assigned once here and not in
    // setupProperties().
    m_neutralState->assignProperty(this, "haloSize", 0);
    m_neutralFocusedState->assignProperty(this, "haloSize", 0.7);
    m_hoveredState->assignProperty(this, "haloSize", 0);
    m_pressedState->assignProperty(this, "haloSize", 4);
    m_hoveredFocusedState->assignProperty(this, "haloSize", 0.7);

    QPropertyAnimation *grow = new QPropertyAnimation(this);
    QPropertyAnimation *shrink = new QPropertyAnimation(this);

    grow->setTargetObject(this);
    grow->setPropertyName("haloScaleFactor");
    grow->setStartValue(0.56);
    grow->setEndValue(0.63);
    grow->setEasingCurve(QEasingCurve::InOutSine);
    grow->setDuration(840);

    shrink->setTargetObject(this);
    shrink->setPropertyName("haloScaleFactor");
    shrink->setStartValue(0.63);
    shrink->setEndValue(0.56);
    shrink->setEasingCurve(QEasingCurve::InOutSine);
    shrink->setDuration(840);

    m_haloAnimation->addAnimation(grow);
    m_haloAnimation->addAnimation(shrink);
    // A loop count of -1 repeats forever. Each round takes 1680 ms, growing from 0.56 to 0.63 and
    // back, so the end of one round meets the start of the next without a jump.
    m_haloAnimation->setLoopCount(-1);
    // Moving between the two focused states leaves one before entering the other, so the flag
    // drops and rises again and the pulse starts over from 0.56.
    for (QState *focused : {m_neutralFocusedState, m_hoveredFocusedState}) {
        connect(focused, &QState::entered, this, [this]() {
            m_inFocusedState = true;
            updateHaloAnimation();
        });
        connect(focused, &QState::exited, this, [this]() {
            m_inFocusedState = false;
            updateHaloAnimation();
        });
    }

    // Events posted before the machine runs are dropped when it starts: catch up then.
    connect(this, &QStateMachine::started, this, [this]() {
        // If the button was checked before the start, m_wasChecked is true while the machine sits
        // in the unchecked state. The mismatch posts the checked event again, and the overlay then
        // fills in as usual.
        const bool inChecked = configuration().contains(m_checkedState);
        if (m_wasChecked != inChecked)
            postEvent(new QtMaterialStateTransitionEvent(m_wasChecked ? FlatButtonCheckedTransition
                                                                      : FlatButtonUncheckedTransition));
    });
}

QtMaterialFlatButtonStateMachine::~QtMaterialFlatButtonStateMachine()
{
}

void QtMaterialFlatButtonStateMachine::setOverlayOpacity(qreal opacity)
{
    if (m_overlayOpacity == opacity)
        return;
    m_overlayOpacity = opacity;
    // Without an overlay style the button does not paint this value, so no repaint is needed.
    if (m_button->overlayStyle() != Material::OverlayNone)
        m_button->update();
}

void QtMaterialFlatButtonStateMachine::setCheckedOverlayProgress(qreal progress)
{
    if (m_checkedOverlayProgress == progress)
        return;
    m_checkedOverlayProgress = progress;
    m_button->update();
}

void QtMaterialFlatButtonStateMachine::setHaloOpacity(qreal opacity)
{
    if (m_haloOpacity == opacity)
        return;
    m_haloOpacity = opacity;
    m_button->update();
}

void QtMaterialFlatButtonStateMachine::setHaloSize(qreal size)
{
    if (m_haloSize == size)
        return;
    m_haloSize = size;
    m_button->update();
}

void QtMaterialFlatButtonStateMachine::setHaloScaleFactor(qreal factor)
{
    if (m_haloScaleFactor == factor)
        return;
    m_haloScaleFactor = factor;
    // The pulse changes this value continuously, so repaints are limited to when the halo is shown
    // and the button has focus.
    if (m_button->isHaloVisible() && m_button->hasFocus())
        m_button->update();
}

void QtMaterialFlatButtonStateMachine::startAnimations()
{
    start();
}

// Runs the endless pulse only while it can be seen: a focused state is active, the halo is
// switched on and the button is visible. Call it whenever one of these three changes, or the
// animation may keep running unseen or fail to start.
void QtMaterialFlatButtonStateMachine::updateHaloAnimation()
{
    const bool moving = m_inFocusedState && m_button->isHaloVisible() && m_button->isVisible();
    if (moving && m_haloAnimation->state() != QAbstractAnimation::Running)
        m_haloAnimation->start();
    else if (!moving && m_haloAnimation->state() != QAbstractAnimation::Stopped)
        m_haloAnimation->stop();
}

// Copies the base opacity into the states. Assigning the same property again replaces the earlier
// value, so repeated calls do not pile up. A new value takes effect when its state is next
// entered; the state that is active now keeps what it has already applied.
void QtMaterialFlatButtonStateMachine::setupProperties()
{
    const qreal b = m_button->baseOpacity();

    m_neutralState->assignProperty(this, "overlayOpacity", 0);
    m_neutralState->assignProperty(this, "haloOpacity", 0);
    m_neutralFocusedState->assignProperty(this, "overlayOpacity", 0);
    m_neutralFocusedState->assignProperty(this, "haloOpacity", b);
    m_hoveredState->assignProperty(this, "overlayOpacity", b);
    m_hoveredState->assignProperty(this, "haloOpacity", 0);
    m_hoveredFocusedState->assignProperty(this, "overlayOpacity", b);
    m_hoveredFocusedState->assignProperty(this, "haloOpacity", b);
    m_pressedState->assignProperty(this, "overlayOpacity", b);
    m_pressedState->assignProperty(this, "haloOpacity", 0);
    m_checkedState->assignProperty(this, "checkedOverlayProgress", 1);
    m_uncheckedState->assignProperty(this, "checkedOverlayProgress", 0);

    // Setters for role, type and theme use rely on this call for their repaint, even when the
    // opacities stay the same.
    m_button->update();
}

// Posts one event for each change of the checked state. m_wasChecked holds the last status
// reported, so calls from both the mouse release and checkStateSet() do not trigger the animation
// twice.
void QtMaterialFlatButtonStateMachine::updateCheckedStatus()
{
    const bool checked = m_button->isChecked();
    if (m_wasChecked != checked) {
        m_wasChecked = checked;
        postEvent(new QtMaterialStateTransitionEvent(checked ? FlatButtonCheckedTransition
                                                             : FlatButtonUncheckedTransition));
    }
}

bool QtMaterialFlatButtonStateMachine::eventFilter(QObject *watched, QEvent *event)
{
    // Visibility is one of the conditions of the pulse, so showing and hiding make it start or
    // stop.
    if (watched == m_button && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateHaloAnimation();
    if (event->type() == QEvent::FocusIn) {
        QFocusEvent *focusEvent = static_cast<QFocusEvent *>(event);
        // Focus gained by mouse counts as a press. Returning true ends the event here, so it
        // reaches neither the machine's own FocusIn transitions nor the button's focus handler.
        // Focus gained in other ways, such as by the Tab key, goes on to the focused states.
        if (focusEvent->reason() == Qt::MouseFocusReason) {
            postEvent(new QtMaterialStateTransitionEvent(FlatButtonPressedTransition));
            return true;
        }
    }
    return QStateMachine::eventFilter(watched, event);
}

void QtMaterialFlatButtonStateMachine::addTransition(QObject *object, QEvent::Type eventType, QState *fromState,
                                                     QState *toState)
{
    addTransition(new QEventTransition(object, eventType), fromState, toState);
}

// Gives the transition its target and three animations without end values, which run to whatever
// the target state assigns. Overlay and halo opacity take 150 and 170 ms, and the halo size takes
// 350 ms, slowing towards its end.
void QtMaterialFlatButtonStateMachine::addTransition(QAbstractTransition *transition, QState *fromState,
                                                     QState *toState)
{
    transition->setTargetState(toState);

    QPropertyAnimation *animation;

    animation = new QPropertyAnimation(this, "overlayOpacity", this);
    animation->setDuration(150);
    transition->addAnimation(animation);

    animation = new QPropertyAnimation(this, "haloOpacity", this);
    animation->setDuration(170);
    transition->addAnimation(animation);

    animation = new QPropertyAnimation(this, "haloSize", this);
    animation->setDuration(350);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    transition->addAnimation(animation);

    // Hands the transition to its source state, which owns it from then on.
    fromState->addTransition(transition);
}
