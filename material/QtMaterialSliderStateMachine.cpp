/*
 * Describes the slider's look as two regions of states that are active side by side: one for
 * inactive, focus and sliding, the other for being at the minimum or away from it. States assign
 * property values to the thumb and track, and transitions carry the animations that lead to those
 * values. The triggers are events posted by the slider, its focus events and its pressed and
 * released signals. setupProperties fills in the colours and can be run again when they change.
 */
#include "material/QtMaterialSliderStateMachine.h"

#include "material/QtMaterialSlider.h"
#include "material/QtMaterialSliderThumb.h"
#include "material/QtMaterialSliderTrack.h"
#include "platform/QtMaterialStateTransition.h"

#include <QAbstractTransition>
#include <QEventTransition>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

namespace {

void addHaloAnimation(QAbstractTransition *transition, QtMaterialSliderThumb *thumb, QObject *parent,
                      int duration = -1)
{
    // No end value is given: the machine takes it from what the target state assigns to the
    // property, so one helper serves growing and shrinking halos. A negative duration keeps Qt's
    // default of 250 ms. The transition does not own the animation, so the parent has to.
    QPropertyAnimation *animation = new QPropertyAnimation(thumb, "haloSize", parent);
    animation->setEasingCurve(QEasingCurve::InOutSine);
    if (duration >= 0)
        animation->setDuration(duration);
    transition->addAnimation(animation);
}

void addTrackAnimation(QAbstractTransition *transition, QtMaterialSliderTrack *track, QObject *parent)
{
    // Like the halo, the colour runs to whatever the target state assigns.
    transition->addAnimation(new QPropertyAnimation(track, "fillColor", parent));
}

} // namespace

QtMaterialSliderStateMachine::QtMaterialSliderStateMachine(QtMaterialSlider *slider, QtMaterialSliderThumb *thumb,
                                                           QtMaterialSliderTrack *track)
    : QStateMachine(slider),
      m_slider(slider),
      m_thumb(thumb),
      m_track(track),
      m_topState(new QState(QState::ParallelStates)),
      m_fstState(new QState(m_topState)),
      m_sndState(new QState(m_topState)),
      m_inactiveState(new QState(m_fstState)),
      m_focusState(new QState(m_fstState)),
      m_slidingState(new QState(m_fstState)),
      m_pulseOutState(new QState(m_focusState)),
      m_pulseInState(new QState(m_focusState)),
      m_minState(new QState(m_sndState)),
      m_normalState(new QState(m_sndState))
{
    // addState makes the machine the owner of the top state. The other states are its children or
    // grandchildren and further down, so they go with it.
    addState(m_topState);
    setInitialState(m_topState);

    // A region needs an initial state to be entered. These match the look that the slider sets by
    // hand before the machine runs.
    m_fstState->setInitialState(m_inactiveState);
    m_focusState->setInitialState(m_pulseOutState);
    m_sndState->setInitialState(m_minState);

    m_inactiveState->assignProperty(thumb, "haloSize", 0);
    m_slidingState->assignProperty(thumb, "haloSize", 0);
    m_pulseOutState->assignProperty(thumb, "haloSize", 35);
    m_pulseInState->assignProperty(thumb, "haloSize", 28);

    m_inactiveState->assignProperty(thumb, "diameter", 11);
    // Assigned on the parent state, so the diameter holds through both halves of the pulse.
    m_focusState->assignProperty(thumb, "diameter", 11);
    m_slidingState->assignProperty(thumb, "diameter", 17);

    QAbstractTransition *transition;

    // Inactive <-> focus, by hover (posted) or keyboard focus.
    transition = new QtMaterialStateTransition(SliderHoverEnterTransition);
    transition->setTargetState(m_focusState);
    addHaloAnimation(transition, thumb, this);
    addTrackAnimation(transition, track, this);
    m_inactiveState->addTransition(transition);

    transition = new QEventTransition(slider, QEvent::FocusIn);
    transition->setTargetState(m_focusState);
    addHaloAnimation(transition, thumb, this);
    addTrackAnimation(transition, track, this);
    m_inactiveState->addTransition(transition);

    transition = new QEventTransition(slider, QEvent::FocusOut);
    transition->setTargetState(m_inactiveState);
    addHaloAnimation(transition, thumb, this);
    addTrackAnimation(transition, track, this);
    m_focusState->addTransition(transition);

    transition = new QtMaterialStateTransition(SliderHoverLeaveTransition);
    transition->setTargetState(m_inactiveState);
    addHaloAnimation(transition, thumb, this);
    addTrackAnimation(transition, track, this);
    m_focusState->addTransition(transition);

    // The halo pulses while focused.
    transition = new QSignalTransition(m_pulseOutState, &QState::propertiesAssigned);
    transition->setTargetState(m_pulseInState);
    addHaloAnimation(transition, thumb, this, 1000);
    m_pulseOutState->addTransition(transition);

    transition = new QSignalTransition(m_pulseInState, &QState::propertiesAssigned);
    transition->setTargetState(m_pulseOutState);
    addHaloAnimation(transition, thumb, this, 1000);
    m_pulseInState->addTransition(transition);

    // Dragging.
    QPropertyAnimation *animation;

    // Only the focus state listens for a press, so hover or focus must have led there first. The
    // thumb grows from 11 to 17 while the halo shrinks to nothing.
    transition = new QSignalTransition(slider, &QAbstractSlider::sliderPressed);
    transition->setTargetState(m_slidingState);
    animation = new QPropertyAnimation(thumb, "diameter", this);
    animation->setDuration(70);
    transition->addAnimation(animation);
    addHaloAnimation(transition, thumb, this);
    m_focusState->addTransition(transition);

    // Going back to the focus state enters its initial child again, so the pulse starts over with
    // a growing halo.
    transition = new QSignalTransition(slider, &QAbstractSlider::sliderReleased);
    transition->setTargetState(m_focusState);
    animation = new QPropertyAnimation(thumb, "diameter", this);
    animation->setDuration(70);
    transition->addAnimation(animation);
    addHaloAnimation(transition, thumb, this);
    m_slidingState->addTransition(transition);

    // Minimum <-> normal.
    m_minState->assignProperty(thumb, "borderWidth", 2);
    m_normalState->assignProperty(thumb, "borderWidth", 0);

    // Both directions between the two value states animate the same four properties, so they share
    // this list. The halo's colour takes a little longer than the rest.
    const auto addValueAnimations = [this, thumb](QAbstractTransition *t) {
        const struct
        {
            const char *property;
            int duration;
        } items[] = {{"fillColor", 200}, {"haloColor", 300}, {"borderColor", 200}, {"borderWidth", 200}};
        for (const auto &item : items) {
            QPropertyAnimation *a = new QPropertyAnimation(thumb, item.property, this);
            a->setDuration(item.duration);
            t->addAnimation(a);
        }
    };

    // These transitions belong to the second region, so they run whatever the first one is doing.
    // A repeated event finds no matching transition in the active state and is ignored.
    transition = new QtMaterialStateTransition(SliderLeftMinimumTransition);
    transition->setTargetState(m_normalState);
    addValueAnimations(transition);
    m_minState->addTransition(transition);

    transition = new QtMaterialStateTransition(SliderReachedMinimumTransition);
    transition->setTargetState(m_minState);
    addValueAnimations(transition);
    m_normalState->addTransition(transition);

    // Events posted before the machine runs are dropped when it starts: catch up then.
    connect(this, &QStateMachine::started, this, [this]() {
        // The region starts in its minimum state, so only a value away from the minimum needs an
        // event.
        if (m_slider->value() != m_slider->minimum())
            postEvent(new QtMaterialStateTransitionEvent(SliderLeftMinimumTransition));
        // The focus may have arrived before the machine could see it. The hover event stands in
        // for it, as it leads to the same state.
        if (m_slider->hasFocus())
            postEvent(new QtMaterialStateTransitionEvent(SliderHoverEnterTransition));
    });

    // Comes last because it assigns colours to the states built above.
    setupProperties();
}

QtMaterialSliderStateMachine::~QtMaterialSliderStateMachine()
{
}

bool QtMaterialSliderStateMachine::isInactive() const
{
    return !isRunning() || configuration().contains(m_inactiveState);
}

void QtMaterialSliderStateMachine::setupProperties()
{
    const QColor trackColor = m_slider->trackColor();
    const QColor thumbColor = m_slider->thumbColor();
    const QColor lighter = trackColor.lighter(130);

    // Assigning a property a second time replaces the earlier value, so repeated calls do not pile
    // up.
    m_inactiveState->assignProperty(m_track, "fillColor", lighter);
    m_slidingState->assignProperty(m_track, "fillColor", trackColor);
    m_focusState->assignProperty(m_track, "fillColor", trackColor);

    // Assigned values are applied when a state is entered, not while it is active, so the track's
    // present colour is set directly.
    m_track->setFillColor(isInactive() ? lighter : trackColor);

    // At the minimum the thumb is filled with the background behind it and looks like a ring. The
    // parent's palette gives that colour; a slider without a parent uses its own base colour.
    QColor holeColor = m_slider->palette().color(QPalette::Base);
    if (QWidget *parent = m_slider->parentWidget())
        holeColor = parent->palette().color(m_slider->backgroundRole());

    m_minState->assignProperty(m_thumb, "fillColor", holeColor);
    m_minState->assignProperty(m_thumb, "haloColor", trackColor);
    m_minState->assignProperty(m_thumb, "borderColor", trackColor);

    // Away from the minimum all three parts share one colour, and the border has no width, which
    // leaves a plain disc.
    m_normalState->assignProperty(m_thumb, "fillColor", thumbColor);
    m_normalState->assignProperty(m_thumb, "haloColor", thumbColor);
    m_normalState->assignProperty(m_thumb, "borderColor", thumbColor);

    m_slider->update();
}
