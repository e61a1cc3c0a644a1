#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialCanvas_p.h"

#include "material/QtMaterialScrollBar.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QTimer>
#include <QTouchDevice>

namespace {
const char *const kOwnDrags = "materialOwnDrags";
// Set on a viewport whose scroller is driven by MouseDrags.
const char *const kMouseDrags = "materialMouseDrags";
// Set on a viewport while its scroller takes a drag that started across a slider.
const char *const kAcrossSlider = "materialAcrossSlider";

// Drives the canvases' scrollers with the mouse, as a finger drives them on a touch panel.
// Every position is mapped through the widgets from where the event reached its widget: nothing
// depends on where the program believes its windows lie on the screen, which under a window
// manager can be wrong (Qt's own mouse gesture finds the widget of a held-back press from the
// screen position, and a tap on such a window reached no row).
//
// A press inside a canvas is held back from the widget under it. Once the pointer moves past the
// drag start distance, the drag is the scroller's and the press is dropped: the widget sees
// nothing of it. A release before that delivers the held press and then the release, a plain
// tap. A press held still for the scroller's press delay reaches the widget then (a long press
// shows as pressed); a drag after it sends the widget a release far away, which makes no click.
// A press while a canvas around it glides only stops the glide. Widgets that take their own
// drags get the press at once and keep the drag; a slider takes the drags along it.
class MouseDrags : public QObject
{
public:
    static void drive(QWidget *viewport)
    {
        static MouseDrags *drags = nullptr;
        if (!drags) {
            drags = new MouseDrags;
            qApp->installEventFilter(drags);
        }
        viewport->setProperty(kMouseDrags, true);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only what comes from the window system: presses and releases the program sends
        // itself (a held press delivered, a release far away) are the widgets' own.
        if (!event->spontaneous() || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(widget, static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonDblClick:
            return doubleClick(widget);
        case QEvent::MouseMove:
            return move(widget, static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonRelease:
            return release(widget, static_cast<QMouseEvent *>(event));
        default:
            return false;
        }
    }

private:
    enum State {
        Idle,      // no drag of ours
        Held,      // the press is held back from the widget
        Delivered, // the widget has the press (a long press), the drag has not started
        Scrolling, // the scroller has the drag
        Dropped    // the widget or its canvas went away: the rest of the drag is nobody's
    };

    MouseDrags()
    {
        m_clock.start();
        m_delay.setSingleShot(true);
        connect(&m_delay, &QTimer::timeout, this, &MouseDrags::pressHeldLong);
    }

    // The viewport's own coordinates of a point of the widget.
    static QPointF inViewport(QWidget *viewport, QWidget *widget, const QPointF &at)
    {
        return QPointF(widget->mapTo(viewport, QPoint(0, 0))) + at;
    }

    static QtMaterialCanvas *canvasOf(QWidget *viewport)
    {
        return qobject_cast<QtMaterialCanvas *>(viewport->parentWidget());
    }

    // The canvas that takes a drag in this direction: the innermost one of that orientation
    // with something to scroll; else the innermost of that orientation (it overshoots); else
    // the innermost.
    QWidget *canvasFor(Qt::Orientation direction) const
    {
        QWidget *matching = nullptr;
        QWidget *innermost = nullptr;
        for (const QPointer<QWidget> &viewport : m_viewports) {
            if (!viewport || !viewport->isAncestorOf(m_target))
                continue;
            if (!innermost)
                innermost = viewport;
            QtMaterialCanvas *canvas = canvasOf(viewport);
            if (!canvas || canvas->orientation() != direction)
                continue;
            const QScrollBar *bar = direction == Qt::Vertical ? canvas->verticalScrollBar()
                                                              : canvas->horizontalScrollBar();
            if (bar->maximum() > bar->minimum())
                return viewport;
            if (!matching)
                matching = viewport;
        }
        return matching ? matching : innermost;
    }

    // The widget pressed or the canvas it was pressed in went away, or the widget left it.
    bool lost() const
    {
        QWidget *viewport = m_state == Scrolling ? m_viewport.data()
                                                 : (m_viewports.isEmpty() ? nullptr : m_viewports.first().data());
        return !m_target || !viewport || !viewport->isAncestorOf(m_target);
    }

    void reset()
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
        m_viewport = nullptr;
        m_viewports.clear();
    }

    // The rest of the drag goes to no one: the scroller stops, a widget that had the press
    // gets a release far away.
    void drop()
    {
        const bool delivered = m_state == Delivered;
        QPointer<QWidget> target = m_target;
        reset();
        m_state = Dropped;
        if (delivered && target)
            releaseFarAway(target);
    }

    void releaseFarAway(QWidget *target)
    {
        const QPointF farAway(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
        QMouseEvent away(QEvent::MouseButtonRelease, farAway, farAway, farAway, Qt::LeftButton, Qt::NoButton,
                         m_modifiers);
        QCoreApplication::sendEvent(target, &away);
    }

    // The held press reaches its widget. Its handler may run a dialog: what happens meanwhile
    // is a new drag.
    void deliverPress()
    {
        m_delay.stop();
        m_state = Delivered;
        QMouseEvent pressed(QEvent::MouseButtonPress, m_pressedLocal, m_pressedInWindow, m_pressedOnScreen,
                            Qt::LeftButton, Qt::LeftButton, m_modifiers);
        pressed.setTimestamp(m_pressedWhen);
        QPointer<QWidget> target = m_target;
        QCoreApplication::sendEvent(target, &pressed);
    }

    void pressHeldLong()
    {
        if (m_state != Held)
            return;
        // The release went elsewhere: there is no press to give.
        if (lost() || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            reset();
            return;
        }
        deliverPress();
    }

    bool press(QWidget *widget, QMouseEvent *event)
    {
        if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton)
            return false;
        // A press goes up the widgets it is not taken by: only its first widget counts.
        if (m_passed && widget->isAncestorOf(m_passed) && event->windowPos() == m_pressedInWindow
            && event->timestamp() == m_pressedWhen)
            return false;
        // A drag whose release went elsewhere (to a dialog opened by the press) is over.
        reset();
        ++m_drags;
        m_passed = widget;
        m_pressedInWindow = event->windowPos();
        m_pressedWhen = event->timestamp();
        QVector<QPointer<QWidget>> viewports;
        QAbstractSlider *slider = nullptr;
        for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
            if (QtMaterialCanvas::ownsDrags(w))
                return false;
            if (!slider && viewports.isEmpty())
                slider = qobject_cast<QAbstractSlider *>(w);
            if (w->property(kMouseDrags).toBool())
                viewports.append(w);
        }
        if (viewports.isEmpty())
            return false;
        m_target = widget;
        m_slider = slider;
        m_viewports = viewports;
        m_modifiers = event->modifiers();
        // A press on a gliding canvas stops it; the drag then moves that canvas.
        for (QWidget *viewport : viewports) {
            QScroller *scroller = QScroller::scroller(viewport);
            if (scroller->state() != QScroller::Scrolling)
                continue;
            m_state = Scrolling;
            m_viewport = viewport;
            scroller->handleInput(QScroller::InputPress, inViewport(viewport, widget, event->localPos()),
                                  m_clock.elapsed());
            if (scroller->state() == QScroller::Scrolling)
                scroller->stop();
            return true;
        }
        m_state = Held;
        m_pressedLocal = event->localPos();
        m_pressedOnScreen = event->screenPos();
        m_pressedClock = m_clock.elapsed();
        const qreal delay = QScroller::scroller(viewports.first())
                                ->scrollerProperties()
                                .scrollMetric(QScrollerProperties::MousePressEventDelay)
                                .toReal();
        m_delay.start(qMax(0, qRound(delay * 1000)));
        return true;
    }

    bool doubleClick(QWidget *widget)
    {
        if (m_state == Dropped || (m_state == Scrolling && (widget == m_target || lost())))
            return true;
        // The press before it reaches the widget first, as it would have.
        if (m_state == Held && widget == m_target)
            deliverPress();
        return false;
    }

    // The pointer has gone past the scroller's drag start distance since the press.
    bool pastStartDistance(const QPointF &moved) const
    {
        QWidget *viewport = m_viewports.first();
        const QScreen *screen = viewport->screen();
        const qreal perMetreX = screen ? screen->physicalDotsPerInchX() / 0.0254 : 96 / 0.0254;
        const qreal perMetreY = screen ? screen->physicalDotsPerInchY() / 0.0254 : 96 / 0.0254;
        const qreal distance = QScroller::scroller(viewport)
                                   ->scrollerProperties()
                                   .scrollMetric(QScrollerProperties::DragStartDistance)
                                   .toReal();
        return qAbs(moved.x()) / perMetreX + qAbs(moved.y()) / perMetreY > distance;
    }

    bool move(QWidget *widget, QMouseEvent *event)
    {
        if (m_state == Idle || !(event->buttons() & Qt::LeftButton))
            return false;
        if (m_state != Dropped && lost())
            drop();
        if (m_state == Dropped)
            return true;
        if (widget != m_target)
            return false;
        if (m_state == Scrolling) {
            QScroller::scroller(m_viewport)->handleInput(
                QScroller::InputMove, inViewport(m_viewport, m_target, event->localPos()), m_clock.elapsed());
            return true;
        }
        const QPointF moved = event->windowPos() - m_pressedInWindow;
        if (!pastStartDistance(moved))
            return m_state == Held;
        const Qt::Orientation direction = qAbs(moved.y()) >= qAbs(moved.x()) ? Qt::Vertical : Qt::Horizontal;
        if (m_slider && m_slider->orientation() == direction) {
            // Along a slider the drag is the slider's: it gets the press and the rest of the drag.
            if (m_state == Held)
                deliverPress();
            const bool stillThere = m_state == Delivered && m_target == widget;
            m_delay.stop();
            m_state = Idle;
            m_target = nullptr;
            m_slider = nullptr;
            m_viewports.clear();
            return !stillThere;
        }
        QWidget *viewport = canvasFor(direction);
        if (!viewport) {
            drop();
            return true;
        }
        const bool delivered = m_state == Delivered;
        m_delay.stop();
        m_state = Scrolling;
        m_viewport = viewport;
        // Nothing has scrolled since the press: the widget is where it was pressed.
        QScroller *scroller = QScroller::scroller(viewport);
        viewport->setProperty(kAcrossSlider, !m_slider.isNull());
        scroller->handleInput(QScroller::InputPress, inViewport(viewport, m_target, m_pressedLocal), m_pressedClock);
        viewport->setProperty(kAcrossSlider, false);
        scroller->handleInput(QScroller::InputMove, inViewport(viewport, m_target, event->localPos()),
                              m_clock.elapsed());
        if (delivered)
            releaseFarAway(m_target);
        return true;
    }

    bool release(QWidget *widget, QMouseEvent *event)
    {
        if (m_state == Idle || event->button() != Qt::LeftButton)
            return false;
        if (m_state != Dropped && lost())
            drop();
        if (m_state == Dropped) {
            reset();
            return true;
        }
        if (widget != m_target) {
            // The drag's release went to another widget: the drag is over.
            const bool scrolled = m_state == Scrolling;
            reset();
            return scrolled;
        }
        if (m_state == Scrolling) {
            QScroller::scroller(m_viewport)->handleInput(
                QScroller::InputRelease, inViewport(m_viewport, m_target, event->localPos()), m_clock.elapsed());
            m_state = Idle;
            m_target = nullptr;
            m_viewport = nullptr;
            m_viewports.clear();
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
        reset();
        return false;
    }

    QElapsedTimer m_clock;
    QTimer m_delay;                           // a press held still this long reaches its widget
    State m_state = Idle;
    QPointer<QWidget> m_target;               // the widget the press reached first
    QPointer<QAbstractSlider> m_slider;       // the slider pressed, which takes drags along it
    QVector<QPointer<QWidget>> m_viewports;   // the canvases' viewports around it, innermost first
    QPointer<QWidget> m_viewport;             // the viewport whose scroller has the drag
    QPointer<QWidget> m_passed;               // the first widget of the last press
    QPointF m_pressedLocal;                   // the press, in its widget
    QPointF m_pressedInWindow;                // the press, in its window
    QPointF m_pressedOnScreen;
    ulong m_pressedWhen = 0;
    qint64 m_pressedClock = 0;
    Qt::KeyboardModifiers m_modifiers;
    quint64 m_drags = 0;                      // counts presses, to tell a nested one
};
} // namespace

QtMaterialCanvasPrivate::QtMaterialCanvasPrivate(QtMaterialCanvas *q)
    : q_ptr(q), orientation(Qt::Vertical), useThemeColors(true)
{
}

QtMaterialCanvasPrivate::~QtMaterialCanvasPrivate()
{
}

void QtMaterialCanvasPrivate::init(Qt::Orientation o)
{
    Q_Q(QtMaterialCanvas);

    q->setFrameShape(QFrame::NoFrame);

    if (QTouchDevice::devices().isEmpty())
        MouseDrags::drive(q->viewport());
    else
        QScroller::grabGesture(q->viewport(), QScroller::TouchGesture);

    orientation = o;
    applyOrientation();
}

void QtMaterialCanvasPrivate::applyOrientation()
{
    Q_Q(QtMaterialCanvas);

    QScroller *scroller = QScroller::scroller(q->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();

    if (orientation == Qt::Vertical) {
        q->setVerticalScrollBar(new QtMaterialScrollBar(Qt::Vertical));
        q->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        q->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                                   QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
        properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                                   QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    } else {
        q->setHorizontalScrollBar(new QtMaterialScrollBar(orientation));
        q->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        q->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                                   QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
        properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                                   QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    }
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.1);
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.1);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    scroller->setScrollerProperties(properties);
}

QtMaterialCanvas::QtMaterialCanvas(QWidget *parent)
    : QScrollArea(parent), d_ptr(new QtMaterialCanvasPrivate(this))
{
    d_func()->init(Qt::Vertical);
}

QtMaterialCanvas::QtMaterialCanvas(Qt::Orientation orientation, QWidget *parent)
    : QScrollArea(parent), d_ptr(new QtMaterialCanvasPrivate(this))
{
    d_func()->init(orientation);
}

QtMaterialCanvas::~QtMaterialCanvas()
{
    // The touch gesture grabbed for the viewport, if any, is given up with the canvas, before
    // the viewport goes.
    QScroller::ungrabGesture(viewport());
}

void QtMaterialCanvas::setOrientation(Qt::Orientation orientation)
{
    Q_D(QtMaterialCanvas);
    d->orientation = orientation;
    d->applyOrientation();
}

Qt::Orientation QtMaterialCanvas::orientation() const
{
    Q_D(const QtMaterialCanvas);
    return d->orientation;
}

void QtMaterialCanvas::setUseThemeColors(bool value)
{
    Q_D(QtMaterialCanvas);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    viewport()->update();
}

bool QtMaterialCanvas::useThemeColors() const
{
    Q_D(const QtMaterialCanvas);
    return d->useThemeColors;
}

void QtMaterialCanvas::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialCanvas);
    d->backgroundColor = color;
    d->useThemeColors = false;
    viewport()->update();
}

QColor QtMaterialCanvas::backgroundColor() const
{
    Q_D(const QtMaterialCanvas);
    if (!d->useThemeColors && d->backgroundColor.isValid())
        return d->backgroundColor;
    return QColor(0x26, 0x34, 0x40);
}

void QtMaterialCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(QRect(0, 0, width(), height()), backgroundColor());
}

void QtMaterialCanvas::setOwnDrags(QWidget *widget, bool own)
{
    widget->setProperty(kOwnDrags, own);
}

bool QtMaterialCanvas::ownsDrags(const QWidget *widget)
{
    return widget->property(kOwnDrags).toBool();
}

bool QtMaterialCanvas::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ScrollPrepare) {
        // Sent by the scroller at a press, before it holds the press back from the widget
        // under it; an ignored event leaves the press and the drag to that widget.
        auto *prepare = static_cast<QScrollPrepareEvent *>(event);
        // A scroll area starts no scrolling on a slider; a drag across one scrolls the page.
        if (viewport()->property(kAcrossSlider).toBool()) {
            prepare->setViewportSize(QSizeF(viewport()->size()));
            prepare->setContentPosRange(
                QRectF(0, 0, horizontalScrollBar()->maximum(), verticalScrollBar()->maximum()));
            prepare->setContentPos(QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
            prepare->accept();
            return true;
        }
        for (QWidget *w = viewport()->childAt(prepare->startPos().toPoint()); w && w != viewport();
             w = w->parentWidget()) {
            if (ownsDrags(w)) {
                prepare->ignore();
                return true;
            }
        }
    }
    return QScrollArea::viewportEvent(event);
}
