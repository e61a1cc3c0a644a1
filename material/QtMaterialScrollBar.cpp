/*
 * Paints a scroll bar by hand and leaves its visibility to a state machine. A value change is
 * posted to the machine as an event, the machine animates its opacity and requests repaints, and
 * paintEvent() applies that opacity to track and handle. init() has to run before the other
 * methods, because painting, value changes and the hide delay use the machine without a null
 * check.
 */
#include "material/QtMaterialScrollBar.h"
#include "material/QtMaterialScrollBar_p.h"

#include "material/QtMaterialScrollBarStateMachine.h"
#include "material/QtMaterialStyle.h"
#include "platform/QtMaterialStateTransitionEvent.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// These defaults are constants and are not looked up in QtMaterialStyle, so a theme change does
// not alter them.
const QColor kTrackColor(0x3D, 0x53, 0x66);
const QColor kHandleColor(0x26, 0x34, 0x40);
const QColor kCanvasColor(0x26, 0x34, 0x40);
} // namespace

QtMaterialScrollBarPrivate::QtMaterialScrollBarPrivate(QtMaterialScrollBar *q)
    : q_ptr(q), stateMachine(nullptr), hideOnMouseOut(true), useThemeColors(true)
{
}

QtMaterialScrollBarPrivate::~QtMaterialScrollBarPrivate()
{
}

void QtMaterialScrollBarPrivate::init()
{
    Q_Q(QtMaterialScrollBar);

    // A child of the scroll bar, which deletes it; the private class holds a plain pointer.
    stateMachine = new QtMaterialScrollBarStateMachine(q);
    hideOnMouseOut = true;
    useThemeColors = true;

    q->setAttribute(Qt::WA_MouseTracking);
    // setStyle() does not take ownership, so the shared style instance can serve many bars.
    q->setStyle(&QtMaterialStyle::instance());
    // Step buttons of zero height leave the whole length of a vertical bar to the slider.
    q->setStyleSheet(QStringLiteral("QScrollBar:vertical { margin: 0; }"
                                    "QScrollBar::add-line:vertical { height: 0; margin: 0; }"
                                    "QScrollBar::sub-line:vertical { height: 0; margin: 0; }"));

    // Starting is asynchronous: the machine enters its hidden state once the event loop runs.
    stateMachine->start();
}

QtMaterialScrollBar::QtMaterialScrollBar(QWidget *parent)
    : QScrollBar(parent), d_ptr(new QtMaterialScrollBarPrivate(this))
{
    d_func()->init();
}

QtMaterialScrollBar::QtMaterialScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent), d_ptr(new QtMaterialScrollBarPrivate(this))
{
    d_func()->init();
}

QtMaterialScrollBar::~QtMaterialScrollBar()
{
}

QSize QtMaterialScrollBar::sizeHint() const
{
    // The 10 is the bar's thickness; the length of 1 is nominal and leaves the real length to the
    // layout.
    if (orientation() == Qt::Horizontal)
        return QSize(1, 10);
    return QSize(10, 1);
}

void QtMaterialScrollBar::setUseThemeColors(bool value)
{
    Q_D(QtMaterialScrollBar);
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool QtMaterialScrollBar::useThemeColors() const
{
    Q_D(const QtMaterialScrollBar);
    return d->useThemeColors;
}

void QtMaterialScrollBar::setCanvasColor(const QColor &color)
{
    Q_D(QtMaterialScrollBar);
    d->canvasColor = color;
    // One flag covers all three colours. After this call the other two still return their defaults
    // unless they were set as well, since an unset QColor is invalid.
    d->useThemeColors = false;
    update();
}

QColor QtMaterialScrollBar::canvasColor() const
{
    Q_D(const QtMaterialScrollBar);
    if (!d->useThemeColors && d->canvasColor.isValid())
        return d->canvasColor;
    return kCanvasColor;
}

void QtMaterialScrollBar::setBackgroundColor(const QColor &color)
{
    Q_D(QtMaterialScrollBar);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialScrollBar::backgroundColor() const
{
    Q_D(const QtMaterialScrollBar);
    if (!d->useThemeColors && d->backgroundColor.isValid())
        return d->backgroundColor;
    return kTrackColor;
}

void QtMaterialScrollBar::setSliderColor(const QColor &color)
{
    Q_D(QtMaterialScrollBar);
    d->sliderColor = color;
    d->useThemeColors = false;
    update();
}

QColor QtMaterialScrollBar::sliderColor() const
{
    Q_D(const QtMaterialScrollBar);
    if (!d->useThemeColors && d->sliderColor.isValid())
        return d->sliderColor;
    return kHandleColor;
}

void QtMaterialScrollBar::setHideOnMouseOut(bool value)
{
    Q_D(QtMaterialScrollBar);
    d->hideOnMouseOut = value;
    update();
}

bool QtMaterialScrollBar::hideOnMouseOut() const
{
    Q_D(const QtMaterialScrollBar);
    return d->hideOnMouseOut;
}

void QtMaterialScrollBar::setHideDelay(int msecs)
{
    Q_D(QtMaterialScrollBar);
    d->stateMachine->setHideDelay(msecs);
}

int QtMaterialScrollBar::hideDelay() const
{
    Q_D(const QtMaterialScrollBar);
    return d->stateMachine->hideDelay();
}

void QtMaterialScrollBar::paintEvent(QPaintEvent *)
{
    Q_D(QtMaterialScrollBar);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Filled before the opacity is set, so the canvas stays solid while track and handle fade over
    // it.
    painter.fillRect(rect(), canvasColor());

    QBrush brush(Qt::SolidPattern);
    brush.setColor(backgroundColor());
    painter.setBrush(brush);
    painter.setPen(Qt::NoPen);

    // When hiding is off the machine still runs, but its opacity is ignored and the painter stays
    // at full opacity.
    if (d->hideOnMouseOut)
        painter.setOpacity(d->stateMachine->opacity());

    // An inset of 2 pixels on each side turns a bar 10 wide into a track 6 wide. The clip also
    // holds the handle, drawn across the full width, inside the track.
    const QRect trackGeometry(QPoint(2, 2), QSize(width() - 4, height() - 4));
    QPainterPath path;
    path.addRoundedRect(trackGeometry, 3, 3);
    painter.setClipPath(path);
    painter.drawRect(trackGeometry);

    // No handle when there is nothing to scroll over (the scale would not be finite).
    const qreal span = maximum() - minimum() + pageStep() - 1;
    if (span <= 0)
        return;

    // Pixels per scroll unit. With a minimum of 0, a maximum of 181 and a page step of 20, span is
    // 200; a vertical bar 100 high gives q = 0.5, so position 60 puts the handle at y = 30 with a
    // length of 10.
    const qreal q = (orientation() == Qt::Horizontal ? width() : height()) / span;
    QRect handle = orientation() == Qt::Horizontal
        ? QRect(static_cast<int>(sliderPosition() * q), 0, static_cast<int>(pageStep() * q), height())
        : QRect(0, static_cast<int>(sliderPosition() * q), width(), static_cast<int>(pageStep() * q));

    brush.setColor(sliderColor());
    painter.setBrush(brush);
    painter.drawRoundedRect(handle, 9, 9);
}

void QtMaterialScrollBar::sliderChange(SliderChange change)
{
    Q_D(QtMaterialScrollBar);
    // Range, step and orientation changes do not reveal the bar. The machine takes ownership of
    // the posted event.
    if (change == QAbstractSlider::SliderValueChange)
        d->stateMachine->postEvent(new QtMaterialStateTransitionEvent(ScrollBarMovedTransition));
    // The base class still has to handle every change, including the ordinary repaint.
    QScrollBar::sliderChange(change);
}
