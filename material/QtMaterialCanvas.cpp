#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialCanvas_p.h"

#include "material/QtMaterialScrollBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QTouchDevice>

namespace {
const char *const kOwnDrags = "materialOwnDrags";
// Set on a viewport whose scroller is driven by MouseDrags.
const char *const kMouseDrags = "materialMouseDrags";

// Drives the canvases' scrollers with the mouse. Each press, move and release is handed to the
// scroller in its viewport's own coordinates, mapped through the widgets from where the event
// reached its widget: nothing depends on where the program believes its windows lie on the
// screen, which under a window manager can be wrong (Qt's own mouse gesture finds the widget of
// a held-back press from the screen position, and a tap on such a window reached no row). The
// press reaches the widget under it at once; once the drag scrolls, that widget gets a release
// far away (so it makes no click of it) and the rest of the drag is the scroller's. A press
// that stops a running scroll is the scroller's alone.
class MouseDrags : public QObject
{
public:
    static void drive(QWidget *viewport)
    {
        static MouseDrags *drags = nullptr;
        if (!drags) {
            drags = new MouseDrags;
            drags->m_clock.start();
            qApp->installEventFilter(drags);
        }
        viewport->setProperty(kMouseDrags, true);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(watched, static_cast<QMouseEvent *>(event));
        case QEvent::MouseMove:
            return watched == m_target ? move(static_cast<QMouseEvent *>(event)) : false;
        case QEvent::MouseButtonRelease:
            return watched == m_target ? release(static_cast<QMouseEvent *>(event)) : false;
        default:
            return false;
        }
    }

private:
    // The viewport's own coordinates of a point of the widget.
    static QPointF inViewport(QWidget *viewport, QWidget *widget, const QPointF &at)
    {
        return QPointF(widget->mapTo(viewport, QPoint(0, 0))) + at;
    }

    bool press(QObject *watched, QMouseEvent *event)
    {
        if (!watched->isWidgetType() || event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // A press goes up the widgets it is not taken by: only its first widget counts.
        if (m_target && widget->isAncestorOf(m_target)
            && event->windowPos() == m_pressedAt && event->timestamp() == m_pressedWhen)
            return false;
        // A drag whose release went elsewhere (to a dialog opened by the press) is over.
        if (m_viewport) {
            QScroller *scroller = QScroller::scroller(m_viewport);
            if (scroller->state() == QScroller::Pressed || scroller->state() == QScroller::Dragging)
                scroller->stop();
        }
        m_target = nullptr;
        m_viewport = nullptr;
        m_taken = false;
        m_pressedAt = event->windowPos();
        m_pressedWhen = event->timestamp();
        // The innermost canvas with something to scroll there takes the drag.
        for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
            if (!w->property(kMouseDrags).toBool())
                continue;
            QScroller *scroller = QScroller::scroller(w);
            const bool wasScrolling = scroller->state() == QScroller::Scrolling;
            scroller->handleInput(QScroller::InputPress, inViewport(w, widget, event->localPos()),
                                  m_clock.elapsed());
            if (scroller->state() == QScroller::Inactive)
                continue;
            m_target = widget;
            m_viewport = w;
            m_taken = wasScrolling;
            return m_taken;
        }
        return false;
    }

    bool move(QMouseEvent *event)
    {
        if (!(event->buttons() & Qt::LeftButton))
            return false;
        QScroller *scroller = QScroller::scroller(m_viewport);
        scroller->handleInput(QScroller::InputMove, inViewport(m_viewport, m_target, event->localPos()),
                              m_clock.elapsed());
        if (!m_taken && scroller->state() == QScroller::Dragging) {
            m_taken = true;
            const QPointF farAway(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
            QMouseEvent away(QEvent::MouseButtonRelease, farAway, farAway, farAway, Qt::LeftButton,
                             Qt::NoButton, event->modifiers());
            QPointer<QWidget> target = m_target;
            m_target = nullptr; // the release made here is not the drag's
            QCoreApplication::sendEvent(target, &away);
            m_target = target;
        }
        return m_taken;
    }

    bool release(QMouseEvent *event)
    {
        if (m_viewport)
            QScroller::scroller(m_viewport)->handleInput(
                QScroller::InputRelease, inViewport(m_viewport, m_target, event->localPos()), m_clock.elapsed());
        const bool taken = m_taken;
        m_target = nullptr;
        m_viewport = nullptr;
        m_taken = false;
        return taken;
    }

    QElapsedTimer m_clock;
    QPointer<QWidget> m_target;   // the widget the press reached first
    QPointer<QWidget> m_viewport; // the viewport whose scroller follows the drag
    bool m_taken = false;         // the scroller has the drag: the widget gets no more of it
    QPointF m_pressedAt;          // the press, in its window
    ulong m_pressedWhen = 0;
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
