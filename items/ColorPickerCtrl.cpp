/*
 * Lets the user pick a hue by dragging a marker round a colour ring, with the chosen colour in a
 * disc at the centre. A press or drag on the ring becomes an angle, the angle a colour, and
 * colorChanged reports it; a press on the disc emits colorSelected. paintEvent also stores the
 * rectangles that the mouse handlers test against, so hit testing follows the last painted size. A
 * colour given through setColor is shown in the disc without moving the marker.
 */
#include "items/ColorPickerCtrl.h"

#include "material/QtMaterialCanvas.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace
{
constexpr double kDegreesPerRadian = 57.29577951308232;

// The ring's stops, from angle 0 counter-clockwise on screen.
const QColor& stopColor(int i)
{
    // Red stands at both ends, so the ring closes without a seam and segment 5 has an end colour
    // to mix towards.
    static const QColor stops[7] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
    return stops[i];
}

QConicalGradient ringGradient(const QPointF& centre)
{
    QConicalGradient gradient(centre, 0);
    for (int i = 0; i <= 6; ++i)
        gradient.setColorAt(i / 6.0, stopColor(i));
    return gradient;
}

// Square of side 2r around the centre, corner and side truncated.
QRect squareAround(const QPoint& centre, double r)
{
    return QRect(int(centre.x() - r), int(centre.y() - r), int(2 * r), int(2 * r));
}

} // namespace

ColorPickerCtrl::ColorPickerCtrl(QWidget* parent) : QWidget(parent)
{
    setPalette(QPalette(Qt::white));
    setMinimumSize(150, 150);
}

QColor ColorPickerCtrl::colorAtAngle(double degrees)
{
    // Screen angles grow clockwise; the conical gradient runs counter-clockwise.
    double t = std::fmod(360.0 - degrees, 360.0);
    // fmod keeps the sign of its input, so 400 degrees gives -40 here and becomes 320.
    if (t < 0)
        t += 360.0;
    t /= 60.0; // six segments
    int segment = int(t);
    if (segment > 5)
        segment = 5;
    // At 30 degrees t is 5.5: segment 5, halfway from magenta to red, which gives (255, 0, 128).
    const double f = t - segment;
    const QColor& a = stopColor(segment);
    const QColor& b = stopColor(segment + 1);
    auto mix = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

void ColorPickerCtrl::setColor(QColor c)
{
    // During a drag the user's choice wins, and a colour from outside is dropped.
    if (pressed)
        return;
    // Keeps paintEvent from replacing this colour with the one at the marker's angle.
    externalColor = true;
    color = c;
    update();
}

void ColorPickerCtrl::getColor(const QPoint& point)
{
    color = colorAtAngle(angleAt(point));
}

double ColorPickerCtrl::angleAt(const QPoint& pos) const
{
    // Screen y grows downwards, so 0 is to the right and 90 is straight down. The result lies
    // between -180 and 180.
    return std::atan2(double(pos.y() - (height() - 1) / 2), double(pos.x() - (width() - 1) / 2))
           * kDegreesPerRadian;
}

bool ColorPickerCtrl::onRing(const QPoint& pos) const
{
    return ringRect.contains(pos) && !holeRect.contains(pos);
}

void ColorPickerCtrl::moveMarker(const QPoint& pos)
{
    angle = angleAt(pos);
    color = colorAtAngle(angle);
    update();
}

bool ColorPickerCtrl::event(QEvent* event)
{
    if (event->type() == QtMaterialCanvas::DragStart::eventType()) {
        // The accepted flag is the answer to the sender: a drag belongs to this control only if it
        // starts on the ring.
        event->setAccepted(onRing(static_cast<QtMaterialCanvas::DragStart*>(event)->pos()));
        return true;
    }
    return QWidget::event(event);
}

void ColorPickerCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->localPos().toPoint();
        if (discRect.contains(pos)) {
            emit colorSelected();
        } else if (onRing(pos)) {
            pressed = true;
            // Returning without the base handler keeps the press accepted, as QWidget's own
            // handler would ignore it.
            event->accept();
            externalColor = false;
            moveMarker(pos);
            emit colorChanged(color);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void ColorPickerCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed) {
        const QPoint pos = event->localPos().toPoint();
        // Off the ring the marker holds its last place, but the drag goes on and resumes when the
        // pointer returns.
        if (onRing(pos)) {
            moveMarker(pos);
            emit colorChanged(color);
        }
    }
    QWidget::mouseMoveEvent(event);
}

void ColorPickerCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressed) {
        // Emitted while pressed is still set, so a setColor called directly from a connected slot
        // has no effect.
        emit colorChanged(color);
        pressed = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void ColorPickerCtrl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    update();
}

void ColorPickerCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int side = qMin(width(), height());
    const QPoint centre(width() / 2, height() / 2);
    // A side of 150 gives r = 60: the ring runs from 48 to 60, the marker's centre lies at 54 with
    // radius 12, and the disc has radius 30. The margin leaves room for the marker, which reaches
    // out to 66 of the 75 available.
    const double r = side / 2 - side / 10.0;
    const QConicalGradient gradient = ringGradient(centre);

    // The ring.
    QPainterPath ring;
    ring.addEllipse(QPointF(centre), r, r);
    // The path's default odd-even fill leaves this inner ellipse empty, which makes the ring.
    ring.addEllipse(QPointF(centre), 0.8 * r, 0.8 * r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(ring);
    ringRect = squareAround(centre, r);
    holeRect = squareAround(centre, 0.8 * r);

    // The marker.
    const double radians = angle / kDegreesPerRadian;
    const QPointF marker(centre.x() + 0.9 * r * std::cos(radians), centre.y() + 0.9 * r * std::sin(radians));
    painter.setPen(QColor(0x12, 0x8b, 0xf1));
    painter.setBrush(gradient);
    painter.drawEllipse(marker, 0.2 * r, 0.2 * r);

    if (!externalColor)
        color = colorAtAngle(angle);

    // The centre disc.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(centre), 0.5 * r, 0.5 * r);
    discRect = squareAround(centre, 0.5 * r);
}
