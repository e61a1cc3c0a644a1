/*
 * Sets up a scroll area that moves along one orientation, and paints its background. The
 * constructors and setOrientation both end in applyOrientation, which connects the drag filter,
 * the scroll bar and the scroller's overshoot to that direction. When the drag filter hands a
 * press to the scroller, viewportEvent answers the scroller's question about the range and
 * position. The static helpers store a widget's wishes about presses and drags as dynamic
 * properties on that widget, so it needs no common base class.
 */
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialCanvas_p.h"

#include "material/MouseDrags.h"
#include "material/QtMaterialScrollBar.h"

#include <QPainter>
#include <QScrollBar>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QScrollerProperties>

namespace {
// Property names shared by each setter and its getter. On a widget that was never marked the
// property is an invalid QVariant, which reads as false.
const char *const kOwnDrags = "materialOwnDrags";
const char *const kHoldsPress = "materialHoldsPress";
const char *const kHoldsLongPress = "materialHoldsLongPress";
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

    orientation = o;
    applyOrientation();
}

// Runs at construction and again at each orientation change, so it sets both directions in full:
// what one orientation switches on, the other switches off.
void QtMaterialCanvasPrivate::applyOrientation()
{
    Q_Q(QtMaterialCanvas);

    // Mouse and touch alike: a touch reaches the widgets as mouse events.
    MouseDrags::drive(q->viewport(), orientation);

    QScroller *scroller = QScroller::scroller(q->viewport());
    // This is a copy; the changes below take effect only when it is set back at the end.
    QScrollerProperties properties = scroller->scrollerProperties();

    if (orientation == Qt::Vertical) {
        // The scroll area takes ownership of the new bar and deletes the one it replaces, so a
        // pointer to the old bar must not be kept across a change of orientation.
        q->setVerticalScrollBar(new QtMaterialScrollBar(Qt::Vertical));
        q->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        q->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Overshoot follows the scrolling direction, so the content can be pulled past its ends
        // but not sideways.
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
    // Small factors keep the pull past an end short, both for a drag and for a flick.
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.1);
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.1);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    scroller->setScrollerProperties(properties);
}

QtMaterialCanvas::QtMaterialCanvas(QWidget *parent)
    : SteadyScrollArea(parent), d_ptr(new QtMaterialCanvasPrivate(this))
{
    // Runs after d_ptr is set, not in the private constructor, because it calls into the finished
    // scroll area base.
    d_func()->init(Qt::Vertical);
}

QtMaterialCanvas::QtMaterialCanvas(Qt::Orientation orientation, QWidget *parent)
    : SteadyScrollArea(parent), d_ptr(new QtMaterialCanvasPrivate(this))
{
    d_func()->init(orientation);
}

QtMaterialCanvas::~QtMaterialCanvas() = default;

void QtMaterialCanvas::setOrientation(Qt::Orientation orientation)
{
    Q_D(QtMaterialCanvas);
    d->orientation = orientation;
    // Applied even when the value is unchanged, which replaces the scroll bar once more.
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
    // The background is painted on the viewport, so that is the widget to repaint.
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
    // Reached with theme colours on, or when no valid colour was set. It is a constant here, not a
    // lookup in the style.
    return QColor(0x26, 0x34, 0x40);
}

void QtMaterialCanvas::paintEvent(QPaintEvent *)
{
    // A scroll area receives the paint events of its viewport, so the painter must open on the
    // viewport and not on this widget.
    QPainter painter(viewport());
    // The area is at least as large as its viewport; what reaches beyond it is clipped.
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

void QtMaterialCanvas::setHoldsPress(QWidget *widget, bool holds)
{
    widget->setProperty(kHoldsPress, holds);
}

bool QtMaterialCanvas::holdsPress(const QWidget *widget)
{
    return widget->property(kHoldsPress).toBool();
}

void QtMaterialCanvas::setHoldsLongPress(QWidget *widget, bool holds)
{
    widget->setProperty(kHoldsLongPress, holds);
}

bool QtMaterialCanvas::holdsLongPress(const QWidget *widget)
{
    return widget->property(kHoldsLongPress).toBool();
}

QtMaterialCanvas::DragStart::DragStart(const QPoint &pos) : QEvent(eventType()), m_pos(pos)
{
}

QEvent::Type QtMaterialCanvas::DragStart::eventType()
{
    // Registered once, at the first call, so that senders and receivers compare the same number.
    // Being static, it can also be called while the QEvent base is still being built.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool QtMaterialCanvas::viewportEvent(QEvent *event)
{
    // Sent by the scroller when the filter hands it a press, which it takes wherever it lies: a
    // scroll area by itself starts no scrolling on a slider, and a drag across one scrolls.
    if (event->type() == QEvent::ScrollPrepare && MouseDrags::handedOver(viewport())) {
        auto *prepare = static_cast<QScrollPrepareEvent *>(event);
        // The scroller works in content positions, which here are the scroll bar values. With
        // content 1000 px tall in a viewport of 400, a maximum of 600 gives positions from 0 to
        // 600.
        prepare->setViewportSize(QSizeF(viewport()->size()));
        prepare->setContentPosRange(QRectF(0, 0, horizontalScrollBar()->maximum(), verticalScrollBar()->maximum()));
        prepare->setContentPos(QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
        // Accepting lets the scroller start; returning true keeps the base class from answering
        // the same event.
        prepare->accept();
        return true;
    }
    return SteadyScrollArea::viewportEvent(event);
}
