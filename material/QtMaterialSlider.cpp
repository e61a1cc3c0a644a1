/*
 * Turns mouse input and value changes into a thumb position and into events for a state machine
 * that animates the look. Drawing is left to the thumb and track overlays on the parent widget.
 * Presses and drags go through QAbstractSlider, which reports back through sliderChange; there the
 * events about the minimum are posted and the thumb's offset is recomputed. The geometry code
 * shares one rule: 30 pixels stay free at both ends, so the usable length is the widget's length
 * less 60.
 */
#include "material/QtMaterialSlider.h"
#include "material/QtMaterialSlider_p.h"

#include "material/QtMaterialSliderStateMachine.h"
#include "material/QtMaterialStyle.h"
#include "platform/QtMaterialStateTransitionEvent.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QStyle>

QtMaterialSliderPrivate::QtMaterialSliderPrivate(QtMaterialSlider *q)
    : q_ptr(q),
      stateMachine(nullptr),
      oldValue(0),
      trackWidth(2),
      hoverTrack(false),
      hoverThumb(false),
      hover(false),
      step(false),
      wheelArmed(false),
      pageStepMode(true),
      useThemeColors(true)
{
}

QtMaterialSliderPrivate::~QtMaterialSliderPrivate()
{
}

void QtMaterialSliderPrivate::init()
{
    Q_Q(QtMaterialSlider);

    // The order matters: the track is given the thumb, and the state machine is given both.
    thumb = new QtMaterialSliderThumb(q);
    track = new QtMaterialSliderTrack(thumb, q);
    stateMachine = new QtMaterialSliderStateMachine(q, thumb, track);

    oldValue = q->value();
    trackWidth = 2;
    hoverTrack = false;
    hoverThumb = false;
    hover = false;
    step = false;
    pageStepMode = true;
    useThemeColors = true;

    q->setMouseTracking(true);
    q->setFocusPolicy(Qt::StrongFocus);
    q->setPageStep(1);

    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (q->orientation() == Qt::Vertical)
        sp.transpose();
    q->setSizePolicy(sp);
    // setSizePolicy marks the policy as chosen by the caller. Clearing the mark keeps it a
    // default, which Qt may swap when the orientation changes.
    q->setAttribute(Qt::WA_WState_OwnSizePolicy, false);

    // The machine enters its initial states only when the event loop runs, so the values they
    // would assign are set by hand below.
    stateMachine->start();

    // The look of the machine's initial states (inactive, minimum) right away.
    thumb->setHaloSize(0);
    thumb->setDiameter(11);
    thumb->setBorderWidth(2);
    const QColor tc = q->trackColor();
    track->setFillColor(tc.lighter(130));
    QColor holeColor = q->palette().color(QPalette::Base);
    if (QWidget *parent = q->parentWidget())
        holeColor = parent->palette().color(q->backgroundRole());
    thumb->setFillColor(holeColor);
    thumb->setHaloColor(tc);
    thumb->setBorderColor(tc);
}

QRectF QtMaterialSliderPrivate::trackBoundingRect() const
{
    Q_Q(const QtMaterialSlider);
    // A horizontal slider of 130 by 34 with a track width of 2 gives x = 30, y = 17 - 1 = 16,
    // width 70 and height 2.
    if (q->orientation() == Qt::Horizontal)
        return QRectF(30, q->height() / 2 - trackWidth / 2, q->width() - 60, trackWidth);
    return QRectF(q->width() / 2 - trackWidth / 2, 30, trackWidth, q->height() - 60);
}

QRectF QtMaterialSliderPrivate::thumbBoundingRect() const
{
    Q_Q(const QtMaterialSlider);
    // The offset counts from the start of the track, and the square is 60 wide, so offset 0 puts
    // its centre at 30, right on the track's end. On a slider less than 60 thick the square
    // reaches past the widget.
    const int offset = thumb ? thumb->offset() : 0;
    if (q->orientation() == Qt::Horizontal)
        return QRectF(offset, q->height() / 2 - 30, 60, 60);
    return QRectF(q->width() / 2 - 30, offset, 60, 60);
}

QRectF QtMaterialSliderPrivate::thumbHitRect() const
{
    // Only the middle 16 by 16 pixels react to the pointer, far less than the square that leaves
    // room for the halo.
    QRectF r(0, 0, 16, 16);
    r.moveCenter(thumbBoundingRect().center());
    return r;
}

int QtMaterialSliderPrivate::valueFromPosition(const QPoint &pos) const
{
    Q_Q(const QtMaterialSlider);
    const bool horizontal = q->orientation() == Qt::Horizontal;
    const int position = horizontal ? pos.x() : pos.y();
    const int span = horizontal ? q->width() - 60 : q->height() - 60;
    // The inverse of updateThumbOffset. With a range of 0 to 100 and a width of 260 the span is
    // 200, so x = 130 becomes position 100 and value 50. Positions before or beyond the track give
    // the value at that end, which lets a drag run past the widget.
    return QStyle::sliderValueFromPosition(q->minimum(), q->maximum(), position - 30, span,
                                           q->invertedAppearance());
}

void QtMaterialSliderPrivate::setHovered(bool status)
{
    Q_Q(QtMaterialSlider);

    if (hover == status)
        return;

    hover = status;
    // With the focus the slider already has the focused look, and the pointer coming or going must
    // not end it. The machine takes ownership of the posted event.
    if (!q->hasFocus()) {
        stateMachine->postEvent(new QtMaterialStateTransitionEvent(status ? SliderHoverEnterTransition
                                                                          : SliderHoverLeaveTransition));
    }
    q->update();
}

QtMaterialSlider::QtMaterialSlider(QWidget *parent)
    : QAbstractSlider(parent), d_ptr(new QtMaterialSliderPrivate(this))
{
    d_func()->init();
}

QtMaterialSlider::~QtMaterialSlider()
{
    Q_D(QtMaterialSlider);
    // The machine goes first: the focus leaves the slider later in its destruction, and a
    // transition then would write to the overlays it animates.
    delete d->stateMachine;
    // event and sliderChange test this pointer, so a call that reaches them from here on leaves
    // the machine alone.
    d->stateMachine = nullptr;
    // The overlays sit in the parent: take them away with the slider.
    delete d->track.data();
    delete d->thumb.data();
}

void QtMaterialSlider::setUseThemeColors(bool value)
{
    Q_D(QtMaterialSlider);
    if (d->useThemeColors == value)
        return;
    // Custom colours are kept while the theme is in use and come back when this is set to false
    // again.
    d->useThemeColors = value;
    d->stateMachine->setupProperties();
}

bool QtMaterialSlider::useThemeColors() const
{
    Q_D(const QtMaterialSlider);
    return d->useThemeColors;
}

void QtMaterialSlider::setThumbColor(const QColor &color)
{
    Q_D(QtMaterialSlider);
    d->thumbColor = color;
    // This switch covers all three colours. One that was never set stays invalid, so its getter
    // still returns the default.
    d->useThemeColors = false;
    d->stateMachine->setupProperties();
    update();
}

QColor QtMaterialSlider::thumbColor() const
{
    Q_D(const QtMaterialSlider);
    if (!d->useThemeColors && d->thumbColor.isValid())
        return d->thumbColor;
    return QColor(0x21, 0x96, 0xF3);
}

void QtMaterialSlider::setTrackColor(const QColor &color)
{
    Q_D(QtMaterialSlider);
    d->trackColor = color;
    d->useThemeColors = false;
    d->stateMachine->setupProperties();
    update();
}

QColor QtMaterialSlider::trackColor() const
{
    Q_D(const QtMaterialSlider);
    if (!d->useThemeColors && d->trackColor.isValid())
        return d->trackColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeAccentDark);
}

void QtMaterialSlider::setDisabledColor(const QColor &color)
{
    Q_D(QtMaterialSlider);
    d->disabledColor = color;
    d->useThemeColors = false;
    d->stateMachine->setupProperties();
    update();
}

QColor QtMaterialSlider::disabledColor() const
{
    Q_D(const QtMaterialSlider);
    if (!d->useThemeColors && d->disabledColor.isValid())
        return d->disabledColor;
    return QtMaterialStyle::instance().themeColor(Material::ThemeDisabled);
}

void QtMaterialSlider::setPageStepMode(bool pageStep)
{
    Q_D(QtMaterialSlider);
    d->pageStepMode = pageStep;
}

bool QtMaterialSlider::pageStepMode() const
{
    Q_D(const QtMaterialSlider);
    return d->pageStepMode;
}

QSize QtMaterialSlider::minimumSizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(130, 34) : QSize(34, 130);
}

void QtMaterialSlider::setInvertedAppearance(bool value)
{
    QAbstractSlider::setInvertedAppearance(value);
    // The base setter reports no slider change, so sliderChange would not run and the thumb would
    // stay at its old end.
    updateThumbOffset();
}

bool QtMaterialSlider::event(QEvent *event)
{
    Q_D(QtMaterialSlider);
    // Events can arrive before init has created the machine, hence the test.
    if (event->type() == QEvent::StyleChange && d->stateMachine)
        d->stateMachine->setupProperties();
    // The thumb's place along the track depends on the slider's length.
    if (event->type() == QEvent::Resize)
        updateThumbOffset();
    return QAbstractSlider::event(event);
}

void QtMaterialSlider::sliderChange(SliderChange change)
{
    Q_D(QtMaterialSlider);

    if (change == QAbstractSlider::SliderOrientationChange) {
        QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (orientation() == Qt::Vertical)
            sp.transpose();
        setSizePolicy(sp);
        setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    } else if (change == QAbstractSlider::SliderValueChange && d->stateMachine) {
        // The value already sits at the end, so the action does not change it again by itself; it
        // makes the base class emit actionTriggered.
        if (minimum() == value()) {
            triggerAction(QAbstractSlider::SliderToMinimum);
            d->stateMachine->postEvent(new QtMaterialStateTransitionEvent(SliderReachedMinimumTransition));
        } else if (maximum() == value()) {
            triggerAction(QAbstractSlider::SliderToMaximum);
        }
        // oldValue still holds the value before this change. With a minimum of 0, going from 0 to
        // 5 posts the event, while going on from 5 to 7 does not. It must be updated after this
        // test.
        if (minimum() == d->oldValue)
            d->stateMachine->postEvent(new QtMaterialStateTransitionEvent(SliderLeftMinimumTransition));
        d->oldValue = value();
    } else if (change == QAbstractSlider::SliderRangeChange && d->stateMachine) {
        // A new minimum can reach or leave the value without changing it.
        d->stateMachine->postEvent(new QtMaterialStateTransitionEvent(
            value() == minimum() ? SliderReachedMinimumTransition : SliderLeftMinimumTransition));
    }

    updateThumbOffset();
    QAbstractSlider::sliderChange(change);
}

void QtMaterialSlider::mouseMoveEvent(QMouseEvent *event)
{
    Q_D(QtMaterialSlider);

    const QPoint p = event->localPos().toPoint();
    if (isSliderDown()) {
        // While the slider is held down the hover flags stay as they were; they are worked out
        // again on the first move after the release.
        setSliderPosition(d->valueFromPosition(p));
    } else {
        // The two extra pixels on each side turn a track 2 pixels thick into a band of 6 that is
        // easier to hit.
        QRectF track(d->trackBoundingRect().adjusted(-2, -2, 2, 2));
        if (track.contains(p) != d->hoverTrack) {
            d->hoverTrack = !d->hoverTrack;
            update();
        }
        if (d->thumbHitRect().contains(p) != d->hoverThumb) {
            d->hoverThumb = !d->hoverThumb;
            update();
        }
        d->setHovered(d->hoverTrack || d->hoverThumb);
    }

    QWidget::mouseMoveEvent(event);
}

void QtMaterialSlider::mousePressEvent(QMouseEvent *event)
{
    Q_D(QtMaterialSlider);

    const QPoint pos = event->localPos().toPoint();
    d->wheelArmed = true;

    if (d->thumbHitRect().contains(pos)) {
        setSliderDown(true);
    } else if (d->pageStepMode) {
        d->step = true;
        // Comparing values instead of pixels makes this work for both orientations and for an
        // inverted slider. At value 50, a click that maps to 80 steps up; a click that maps to 50
        // or less steps down.
        const QAbstractSlider::SliderAction action = d->valueFromPosition(pos) > sliderPosition()
            ? QAbstractSlider::SliderPageStepAdd
            : QAbstractSlider::SliderPageStepSub;
        triggerAction(action);
        // The first step has just been made. Holding the button repeats it after 400 ms and then
        // every 8 ms, until mouseReleaseEvent cancels the action.
        setRepeatAction(action, 400, 8);
    } else {
        // The jump comes before the slider counts as pressed, so it does not emit sliderMoved.
        // Pressing it afterwards lets the same gesture go on as a drag.
        setSliderPosition(d->valueFromPosition(pos));
        if (d->thumb)
            d->thumb->setHaloSize(0);
        setSliderDown(true);
    }
}

void QtMaterialSlider::mouseReleaseEvent(QMouseEvent *event)
{
    Q_D(QtMaterialSlider);

    if (isSliderDown()) {
        // This emits sliderReleased, which takes the state machine out of its sliding state.
        setSliderDown(false);
    } else if (d->step) {
        d->step = false;
        setRepeatAction(QAbstractSlider::SliderNoAction, 0, 50);
    }

    QWidget::mouseReleaseEvent(event);
}

void QtMaterialSlider::leaveEvent(QEvent *event)
{
    Q_D(QtMaterialSlider);

    // No more moves arrive once the pointer is outside, so the hover flags have to be cleared
    // here.
    if (d->hoverTrack) {
        d->hoverTrack = false;
        update();
    }
    if (d->hoverThumb) {
        d->hoverThumb = false;
        update();
    }
    d->setHovered(false);
    // Coming back to the slider needs a new press before the wheel works inside a scrolling page.
    d->wheelArmed = false;

    QWidget::leaveEvent(event);
}

void QtMaterialSlider::wheelEvent(QWheelEvent *event)
{
    Q_D(QtMaterialSlider);

    // Inside a scrolling page the wheel scrolls the page (the event goes on to it) unless the
    // user pressed this slider first.
    if (!d->wheelArmed) {
        // A slider with no scroll area among its ancestors takes the wheel without a press.
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea *>(w)) {
                event->ignore();
                return;
            }
        }
    }
    QAbstractSlider::wheelEvent(event);
}

void QtMaterialSlider::updateThumbOffset()
{
    Q_D(QtMaterialSlider);
    if (!d->thumb)
        return;
    // With a width of 260 and a range of 0 to 100 the span is 200, so position 25 gives offset 50,
    // and the thumb's centre lies at x = 80. An inverted slider counts from the other end.
    const int span = orientation() == Qt::Horizontal ? width() - 60 : height() - 60;
    const int offset = QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), span,
                                                       invertedAppearance());
    d->thumb->setOffset(offset);
}
