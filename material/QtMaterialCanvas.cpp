#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialCanvas_p.h"

#include "material/MouseDrags.h"
#include "material/QtMaterialScrollBar.h"

#include <QPainter>
#include <QScrollBar>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QTouchDevice>

namespace {
const char *const kOwnDrags = "materialOwnDrags";
const char *const kHoldsPress = "materialHoldsPress";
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

    if (!QTouchDevice::devices().isEmpty())
        QScroller::grabGesture(q->viewport(), QScroller::TouchGesture);

    orientation = o;
    applyOrientation();
}

void QtMaterialCanvasPrivate::applyOrientation()
{
    Q_Q(QtMaterialCanvas);

    if (QTouchDevice::devices().isEmpty())
        MouseDrags::drive(q->viewport(), orientation);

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

void QtMaterialCanvas::setHoldsPress(QWidget *widget, bool holds)
{
    widget->setProperty(kHoldsPress, holds);
}

bool QtMaterialCanvas::holdsPress(const QWidget *widget)
{
    return widget->property(kHoldsPress).toBool();
}

QtMaterialCanvas::DragStart::DragStart(const QPoint &pos) : QEvent(eventType()), m_pos(pos)
{
}

QEvent::Type QtMaterialCanvas::DragStart::eventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool QtMaterialCanvas::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ScrollPrepare) {
        // Sent by the scroller at a press, before it holds the press back from the widget
        // under it; an ignored event leaves the press and the drag to that widget.
        auto *prepare = static_cast<QScrollPrepareEvent *>(event);
        // A scroll area starts no scrolling on a slider; a drag across one scrolls the page.
        if (MouseDrags::acrossSlider(viewport())) {
            prepare->setViewportSize(QSizeF(viewport()->size()));
            prepare->setContentPosRange(
                QRectF(0, 0, horizontalScrollBar()->maximum(), verticalScrollBar()->maximum()));
            prepare->setContentPos(QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
            prepare->accept();
            return true;
        }
        const QPoint at = prepare->startPos().toPoint();
        QWidget *under = viewport()->childAt(at);
        if (under && MouseDrags::ownDragAt(under, under->mapFrom(viewport(), at), viewport())) {
            prepare->ignore();
            return true;
        }
    }
    return QScrollArea::viewportEvent(event);
}
