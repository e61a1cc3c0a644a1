#include "material/MouseDrags.h"

#include "material/QtMaterialCanvas.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextEdit>
#include <qpa/qwindowsysteminterface.h>

#include <climits>
#include <cmath>

namespace {
// On a driven viewport: the directions its scroller follows.
const char *const kDirections = "materialDragDirections";
// Set on a viewport while the filter hands its scroller a press: the scroller takes it from
// wherever it lies, also on a slider, which a scroll area refuses by itself.
const char *const kHandedOver = "materialHandedOver";
// A press is still while it stays within this share of the scroller's drag start distance (in
// any direction) of where it went down, as a finger resting on the screen does; past it, it is
// never a hold. A long hold (setHoldsLongPress) stays one up to the drag start distance, past
// which (in any direction) a drag starts.
const qreal kStillShare = 0.35;
// A hold that acts at once (a step, a prompt, a pressed tile) comes after this many press
// delays of the scroller: a slow drag has gone past the still distance by then. A long hold comes
// after one.
const int kHoldDelays = 2;
// Passes of the event loop a hold that came due waits for input not read yet: at least these, in
// which the loop reads its input sources (and the window system delivers what they gave it)...
const int kLeastWaits = 2;
// ...and at most these while the window system still holds events: a bound only, against a queue
// that never empties.
const int kMostWaits = 50;
// How long a release waits at most for the scroller to scroll by the moves it was given last
// (its frame comes every 17 ms while the program is free).
const int kReleaseWaitMs = 100;

Qt::Orientations directionsOf(const QWidget *viewport)
{
    return Qt::Orientations(viewport->property(kDirections).toInt());
}

// The widget takes the drag that starts at the point (in its own coordinates).
bool ownsDragAt(QWidget *widget, const QPoint &at)
{
    if (QtMaterialCanvas::ownsDrags(widget))
        return true;
    QtMaterialCanvas::DragStart query(at);
    query.ignore();
    QCoreApplication::sendEvent(widget, &query);
    return query.isAccepted();
}

bool holdsPresses(const QWidget *widget)
{
    return QtMaterialCanvas::holdsPress(widget) || QtMaterialCanvas::holdsLongPress(widget)
        || qobject_cast<const QAbstractButton *>(widget)
        || qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

bool textField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

// A text field that can be typed into selects text under a drag; a disabled or read-only one
// takes none. Every kind of field has the readOnly property.
bool editableText(const QWidget *widget)
{
    return widget->isEnabled() && !widget->property("readOnly").toBool();
}
} // namespace

MouseDrags *MouseDrags::s_drags = nullptr;

void MouseDrags::drive(QWidget *viewport, Qt::Orientations directions)
{
    if (!s_drags) {
        s_drags = new MouseDrags;
        qApp->installEventFilter(s_drags);
    }
    viewport->setProperty(kDirections, int(directions));
}

void MouseDrags::leaving(QWidget *page)
{
    if (!s_drags || !s_drags->m_own || !page || (page != s_drags->m_own && !page->isAncestorOf(s_drags->m_own)))
        return;
    s_drags->endOwnDrag();
    s_drags->m_state = Dropped;
}

MouseDrags::MouseDrags()
{
    // Every move the window system made is read, each with its time: a hold is decided on
    // where the pointer was at the hold time, and a scroller takes the pace of the drag, which
    // the last of a burst of moves read late (and folded into one) does not tell.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &MouseDrags::holdCameDue);
    m_releaseWait.setSingleShot(true);
    connect(&m_releaseWait, &QTimer::timeout, this, &MouseDrags::releaseScroller);
}

bool MouseDrags::eventFilter(QObject *watched, QEvent *event)
{
    // The scroller that has the drag scrolled its area by the moves it was given (at its frame):
    // a release that waited for that follows, once the scroll is done.
    if (event->type() == QEvent::Scroll) {
        if (watched == m_viewport.data())
            m_unscrolled = false;
        if (watched == m_releasing.data() && m_releasing)
            m_releaseWait.start(0);
        return false;
    }
    // Only what comes from the window system: presses and releases the program sends itself
    // (a held press delivered, a release far away) are the widgets' own.
    // The system took the touch back (a compositor, a touch grab): Qt follows it with a release
    // of the mouse it made of the touch, which ends nothing as a tap.
    if (event->type() == QEvent::TouchCancel) {
        m_cancelled = true;
        return false;
    }
    // The widget with its own drag is hidden, by itself, with its page or its window: the drag
    // ends as a lift where the finger last was, as a cancelled touch ends it, and the rest of the
    // press reaches no one (the widget, away, would take it where it no longer is).
    if (event->type() == QEvent::Hide && m_own && watched == m_own.data()) {
        leaving(m_own);
        return false;
    }
    // The widget pressed is hidden, by itself or with its page (Qt tells every widget hidden
    // inside): a press held back from it reaches no one, and one it had ends, as a drag away
    // from it.
    if (event->type() == QEvent::Hide && watched == m_target.data() && (m_state == Held || m_state == Delivered)) {
        drop();
        return false;
    }
    if (!event->spontaneous() || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    // Qt gives a widget the second press of a double-click only as the double-click: it is a
    // press like any other, held back the same way, and a tap's press when delivered.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return press(widget, static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return move(widget, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return release(widget, static_cast<QMouseEvent *>(event));
    default:
        return false;
    }
}

QWidget *MouseDrags::areaFor(Qt::Orientation direction) const
{
    QWidget *matching = nullptr;
    QWidget *innermost = nullptr;
    for (const QPointer<QWidget> &viewport : m_viewports) {
        if (!viewport || !viewport->isAncestorOf(m_target))
            continue;
        if (!innermost)
            innermost = viewport;
        auto *area = qobject_cast<QAbstractScrollArea *>(viewport->parentWidget());
        if (!area || !(directionsOf(viewport) & direction))
            continue;
        const QScrollBar *bar = direction == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
        if (bar->maximum() > bar->minimum())
            return viewport;
        if (!matching)
            matching = viewport;
    }
    return matching ? matching : innermost;
}

// An area around the widget pressed scrolls that way.
bool MouseDrags::followed(Qt::Orientation direction) const
{
    for (const QPointer<QWidget> &viewport : m_viewports) {
        if (viewport && (directionsOf(viewport) & direction))
            return true;
    }
    return false;
}

// The widget pressed or the area it was pressed in went away, or the widget left it.
bool MouseDrags::lost() const
{
    QWidget *viewport = m_state == Scrolling ? m_viewport.data()
                                             : (m_viewports.isEmpty() ? nullptr : m_viewports.first().data());
    return !m_target || !viewport || !viewport->isAncestorOf(m_target);
}

void MouseDrags::reset()
{
    m_delay.stop();
    if (m_viewport) {
        QScroller *scroller = QScroller::scroller(m_viewport);
        if (scroller->state() == QScroller::Pressed || scroller->state() == QScroller::Dragging)
            scroller->stop();
    }
    m_state = Idle;
    m_target = nullptr;
    m_slider = nullptr;
    m_text = false;
    m_viewport = nullptr;
    m_viewports.clear();
    m_holds = false;
    m_long = false;
    m_strayed = false;
    m_waits = 0;
    m_unscrolled = false;
}

// The rest of the drag goes to no one: the scroller stops, a widget that had the press lets go
// of it.
void MouseDrags::drop()
{
    const bool delivered = m_state == Delivered;
    QPointer<QWidget> target = m_target;
    reset();
    m_state = Dropped;
    if (delivered && target)
        letGo(target);
}

// The press the widget had ends other than by its release on it: the widget is told so as it
// understands it. A button held down sees the pointer leave it (it emits released, as when a
// finger leaves it), and its release far away then does nothing; any other widget gets only the
// release far away (a slider is never moved: a move would change its value).
void MouseDrags::letGo(QWidget *target)
{
    QPointer<QWidget> guard = target;
    auto *button = qobject_cast<QAbstractButton *>(target);
    if (button && button->isDown()) {
        const QPointF farAway(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
        QMouseEvent away(QEvent::MouseMove, farAway, farAway, farAway, Qt::NoButton, Qt::LeftButton, m_modifiers);
        QCoreApplication::sendEvent(button, &away);
    }
    if (guard)
        releaseFarAway(guard);
}

void MouseDrags::releaseFarAway(QWidget *target)
{
    const QPointF farAway(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
    QMouseEvent away(QEvent::MouseButtonRelease, farAway, farAway, farAway, Qt::LeftButton, Qt::NoButton,
                     m_modifiers);
    QCoreApplication::sendEvent(target, &away);
}

// The held press reaches its widget. Its handler may run a dialog: what happens meanwhile is a
// new drag.
void MouseDrags::deliverPress()
{
    m_delay.stop();
    m_state = Delivered;
    QMouseEvent pressed(QEvent::MouseButtonPress, m_pressedLocal, m_pressedInWindow, m_pressedOnScreen,
                        Qt::LeftButton, Qt::LeftButton, m_modifiers);
    pressed.setTimestamp(m_pressedWhen);
    QPointer<QWidget> target = m_target;
    QCoreApplication::sendEvent(target, &pressed);
}

// The hold time is over by the program's clock. Input that waited while the program was busy
// tells where the press was at the hold time, by the time stamps of its events: a move made
// before the hold came due that went past the still distance ends it (see move()), one made
// after it is the hold's own. So the decision waits until that input is read, with no event
// loop of its own (a nested one would run what the program queued meanwhile inside this slot,
// and leaves out the socket notifiers that read a device, as libinput's on a panel without a
// window system): a timer of no delay runs it again once the event loop has read its input
// sources, and again while the window system holds events not yet delivered.
void MouseDrags::holdCameDue()
{
    if (m_state != Held || !m_holds || m_strayed)
        return;
    if (m_waits < kMostWaits
        && (m_waits < kLeastWaits || QWindowSystemInterface::windowSystemEventsQueued() > 0)) {
        ++m_waits;
        m_delay.start(0);
        return;
    }
    // The release went elsewhere: there is no press to give.
    if (lost() || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        reset();
        return;
    }
    deliverPress();
}

bool MouseDrags::press(QWidget *widget, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton)
        return false;
    // The drag before ends before this one starts.
    releaseScroller();
    // A drag whose release went elsewhere (to a dialog opened by the press) is over.
    reset();
    m_cancelled = false;
    m_own = nullptr;
    ++m_drags;
    QVector<QPointer<QWidget>> viewports;
    QAbstractSlider *slider = nullptr;
    bool holds = false;
    bool holdsLong = false;
    QWidget *field = nullptr;
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        // The innermost widget inside the area that holds presses decides.
        if (viewports.isEmpty() && !holds) {
            holds = holdsPresses(w);
            holdsLong = QtMaterialCanvas::holdsLongPress(w);
            slider = qobject_cast<QAbstractSlider *>(w);
        }
        // So does the innermost text field (a text edit is pressed on its viewport, a spin box
        // mostly on its line edit).
        if (viewports.isEmpty() && !field && textField(w))
            field = w;
        if (directionsOf(w))
            viewports.append(w);
    }
    // A drag the widget takes as its own, or a press outside every driven area.
    if (ownDragAt(widget, event->pos())) {
        m_own = widget;
        followOwnDrag(event);
        return false;
    }
    if (viewports.isEmpty())
        return false;
    m_target = widget;
    m_slider = slider;
    m_text = field && editableText(field);
    m_holds = holds;
    m_long = holdsLong;
    m_viewports = viewports;
    m_modifiers = event->modifiers();
    m_pressedInWindow = event->windowPos();
    m_pressedWhen = event->timestamp();
    // A press on a gliding area stops it; the drag then moves that area.
    for (QWidget *viewport : viewports) {
        QScroller *scroller = QScroller::scroller(viewport);
        if (scroller->state() != QScroller::Scrolling)
            continue;
        m_state = Scrolling;
        m_viewport = viewport;
        const QPointF at = event->windowPos();
        // Stopped here, a bounce back from the area's end ends at once: the scroller would
        // otherwise take the drag that follows as pulling against the end, and move the area a
        // tenth of it. It then takes the press, so the drag moves the area at the pointer's pace.
        scroller->stop();
        handOver(viewport, at, qint64(event->timestamp()));
        return true;
    }
    m_state = Held;
    m_pressedLocal = event->localPos();
    m_pressedOnScreen = event->screenPos();
    if (m_holds) {
        const qreal delay = QScroller::scroller(viewports.first())
                                ->scrollerProperties()
                                .scrollMetric(QScrollerProperties::MousePressEventDelay)
                                .toReal();
        m_holdTime = qMax<qint64>(0, qRound64(delay * 1000 * (m_long ? 1 : kHoldDelays)));
        m_delay.start(int(qMin<qint64>(m_holdTime, INT_MAX)));
    }
    return true;
}

// The distance moved, in metres along each axis, over the scroller's drag start distance.
QPointF MouseDrags::shareOfStartDistance(const QPointF &moved) const
{
    QWidget *viewport = m_viewports.first();
    const QScreen *screen = viewport->screen();
    const qreal perMetreX = screen ? screen->physicalDotsPerInchX() / 0.0254 : 96 / 0.0254;
    const qreal perMetreY = screen ? screen->physicalDotsPerInchY() / 0.0254 : 96 / 0.0254;
    const qreal distance =
        QScroller::scroller(viewport)->scrollerProperties().scrollMetric(QScrollerProperties::DragStartDistance).toReal();
    return QPointF(moved.x() / perMetreX / distance, moved.y() / perMetreY / distance);
}

// The pointer has gone past the scroller's drag start distance since the press, in any
// direction. (The scroller itself would take the sum of the distances along the axes, which a
// diagonal passes at 0.7 of the distance; it is handed the drag only past the distance, so it
// drags at once.)
bool MouseDrags::pastStartDistance(const QPointF &moved) const
{
    const QPointF share = shareOfStartDistance(moved);
    return std::hypot(share.x(), share.y()) > 1;
}

// The pointer has gone further than the still distance from the press, in any direction.
bool MouseDrags::strayed(const QPointF &moved) const
{
    const QPointF share = shareOfStartDistance(moved);
    return std::hypot(share.x(), share.y()) > kStillShare;
}

// Where the widget that has its own drag was last pressed or moved to.
void MouseDrags::followOwnDrag(QMouseEvent *event)
{
    m_ownLocal = event->localPos();
    m_ownInWindow = event->windowPos();
    m_ownOnScreen = event->screenPos();
    m_ownModifiers = event->modifiers();
}

// The widget's own drag ends as a lift where the finger last was.
void MouseDrags::endOwnDrag()
{
    QPointer<QWidget> own = m_own;
    m_own = nullptr;
    QMouseEvent lift(QEvent::MouseButtonRelease, m_ownLocal, m_ownInWindow, m_ownOnScreen, Qt::LeftButton,
                     Qt::NoButton, m_ownModifiers);
    QCoreApplication::sendEvent(own, &lift);
}

bool MouseDrags::move(QWidget *widget, QMouseEvent *event)
{
    if (widget == m_own && (event->buttons() & Qt::LeftButton))
        followOwnDrag(event);
    if (m_state == Idle || !(event->buttons() & Qt::LeftButton))
        return false;
    if (m_state != Dropped && lost())
        drop();
    if (m_state == Dropped)
        return true;
    if (widget != m_target)
        return false;
    if (m_state == Scrolling) {
        dragScroller(event);
        return true;
    }
    const QPointF moved = event->windowPos() - m_pressedInWindow;
    // The hold came due before this move, which waited while the program was busy: the press was
    // still for its hold time, wherever the finger went after.
    if (m_state == Held && m_holds && !m_strayed && event->timestamp() >= m_pressedWhen
        && qint64(event->timestamp() - m_pressedWhen) >= m_holdTime) {
        // As at the hold time: the press reaches its widget, which may run a dialog meanwhile;
        // the drag goes on from the next move.
        deliverPress();
        return true;
    }
    // A press that moved is no longer still: it ends as a drag or a tap, never as a hold. A long
    // hold stays one up to the drag start distance.
    if (m_state == Held && !m_strayed && !m_long && strayed(moved)) {
        m_strayed = true;
        m_delay.stop();
    }
    // Within the drag start distance the press is held back still, and a long hold that reached
    // its widget stays still there: the widget sees no move that could end it (a button left).
    if (!pastStartDistance(moved))
        return m_state == Held || (m_state == Delivered && m_long);
    const Qt::Orientation direction = qAbs(moved.y()) >= qAbs(moved.x()) ? Qt::Vertical : Qt::Horizontal;
    if ((m_slider && m_slider->orientation() == direction) || (m_text && !followed(direction))) {
        // Along a slider, or across the areas around a text field (selecting text), the drag is
        // the widget's: it gets the press and the rest of the drag.
        if (m_state == Held)
            deliverPress();
        const bool stillThere = m_state == Delivered && m_target == widget;
        reset();
        if (stillThere) {
            m_own = widget;
            followOwnDrag(event);
        }
        return !stillThere;
    }
    QWidget *viewport = areaFor(direction);
    if (!viewport) {
        drop();
        return true;
    }
    const bool delivered = m_state == Delivered;
    m_delay.stop();
    m_state = Scrolling;
    m_viewport = viewport;
    // The scroller takes the press where and when it was made.
    handOver(viewport, m_pressedInWindow, qint64(m_pressedWhen));
    dragScroller(event);
    if (delivered && m_target)
        letGo(m_target);
    return true;
}

bool MouseDrags::release(QWidget *widget, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // A drag goes on to its end as any other.
    if (m_cancelled && m_state != Scrolling) {
        m_cancelled = false;
        return cancel(widget);
    }
    m_cancelled = false;
    m_own = nullptr;
    if (m_state == Idle)
        return false;
    if (m_state != Dropped && lost())
        drop();
    if (m_state == Dropped) {
        reset();
        return true;
    }
    if (widget != m_target) {
        // The drag's release went to another widget: the drag is over, and a widget that had the
        // press lets go of it.
        const bool scrolled = m_state == Scrolling;
        QPointer<QWidget> target = m_state == Delivered ? m_target : nullptr;
        reset();
        if (target)
            letGo(target);
        return scrolled;
    }
    if (m_state == Scrolling) {
        // The scroller scrolls by the moves it is given only at its next frame, and takes a
        // release as the end of the drag where its area is then: the moves of a burst read late
        // (the program was busy) would be lost. A release after moves it has not scrolled by yet
        // waits for that frame.
        m_releasing = m_viewport;
        m_releaseAt = event->windowPos();
        m_releaseWhen = qint64(event->timestamp());
        const bool wait = m_unscrolled && QScroller::scroller(m_viewport)->state() == QScroller::Dragging;
        // The glide goes on: the scroller is left as it is.
        m_viewport = nullptr;
        reset();
        if (wait)
            m_releaseWait.start(kReleaseWaitMs);
        else
            releaseScroller();
        return true;
    }
    if (m_state == Held) {
        const quint64 drag = m_drags;
        deliverPress();
        // A dialog run by the press took what came meanwhile: this release is not its.
        if (m_drags != drag || m_state != Delivered || !m_target) {
            if (m_drags == drag)
                reset();
            return true;
        }
    }
    // The widget saw none of the moves of a press held back, nor those of a long hold within the
    // drag start distance: a button held down is moved to where the release is first, so that it
    // lets go there if that lies off it, as when a finger leaves it, and the release does nothing.
    QPointer<QWidget> target = m_target;
    reset();
    auto *button = qobject_cast<QAbstractButton *>(target.data());
    if (button && button->isDown()) {
        QMouseEvent there(QEvent::MouseMove, event->localPos(), event->windowPos(), event->screenPos(), Qt::NoButton,
                          Qt::LeftButton, event->modifiers());
        QCoreApplication::sendEvent(button, &there);
    }
    // Gone meanwhile: the release has no one to reach.
    return !target;
}

// The release that follows a cancelled touch acts on nothing: a held press is dropped, a widget
// that had the press is let go away from itself.
bool MouseDrags::cancel(QWidget *widget)
{
    switch (m_state) {
    case Idle:
        // A widget's own drag ends as a lift where the finger last was; any other press that
        // went to its widget at once (outside every driven area) is let go away from it.
        if (m_own) {
            endOwnDrag();
            return true;
        }
        letGo(widget);
        return true;
    case Delivered:
        break;
    default:
        reset();
        return true;
    }
    QPointer<QWidget> target = m_target;
    reset();
    letGo(target ? target.data() : widget);
    return true;
}

// The scroller that has the drag takes the move at the time it was made, not when it is read:
// moves read late in a burst keep the pace the pointer had.
void MouseDrags::dragScroller(QMouseEvent *event)
{
    QScroller *scroller = QScroller::scroller(m_viewport);
    scroller->handleInput(QScroller::InputMove, event->windowPos(), qint64(event->timestamp()));
    if (scroller->state() == QScroller::Dragging)
        m_unscrolled = true;
}

// The release of the drag that waited reaches its scroller, which glides on from there or stops.
void MouseDrags::releaseScroller()
{
    m_releaseWait.stop();
    const QPointer<QWidget> viewport = m_releasing;
    m_releasing = nullptr;
    if (viewport)
        QScroller::scroller(viewport)->handleInput(QScroller::InputRelease, m_releaseAt, m_releaseWhen);
}

bool MouseDrags::ownDragAt(QWidget *widget, const QPoint &at)
{
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (ownsDragAt(w, widget->mapTo(w, at)))
            return true;
    }
    return false;
}

bool MouseDrags::handedOver(const QWidget *viewport)
{
    return viewport->property(kHandedOver).toBool();
}

void MouseDrags::handOver(QWidget *viewport, const QPointF &at, qint64 when)
{
    viewport->setProperty(kHandedOver, true);
    QScroller::scroller(viewport)->handleInput(QScroller::InputPress, at, when);
    viewport->setProperty(kHandedOver, false);
}
