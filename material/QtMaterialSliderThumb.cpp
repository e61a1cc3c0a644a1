/*
 * Draws the slider's thumb and halo on an overlay above the parent widget. The setters store a
 * value and ask for a repaint, so the slider and the state machine can change the look one
 * property at a time. paintEvent then combines these values with the slider's own state, which it
 * reads afresh at each repaint.
 */
#include "material/QtMaterialSliderThumb.h"

#include "material/QtMaterialSlider.h"

#include <QEvent>
#include <QPainter>

QtMaterialSliderThumb::QtMaterialSliderThumb(QtMaterialSlider *slider)
    : QtMaterialSliderOverlay(slider),
      m_diameter(11),
      m_borderWidth(2),
      m_haloSize(0),
      m_offset(0)
{
}

QtMaterialSliderThumb::~QtMaterialSliderThumb()
{
}

void QtMaterialSliderThumb::setDiameter(qreal diameter)
{
    m_diameter = diameter;
    update();
}

void QtMaterialSliderThumb::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void QtMaterialSliderThumb::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void QtMaterialSliderThumb::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void QtMaterialSliderThumb::setHaloSize(qreal size)
{
    m_haloSize = size;
    update();
}

void QtMaterialSliderThumb::setHaloColor(const QColor &color)
{
    m_haloColor = color;
    update();
}

void QtMaterialSliderThumb::setOffset(int offset)
{
    m_offset = offset;
    update();
}

QPointF QtMaterialSliderThumb::thumbCenter() const
{
    // The overlay lies over the parent, so the slider's position is added. A horizontal slider at
    // (10, 20), 34 high, with offset 50 gives (90, 37).
    const QPoint origin = m_slider->pos();
    if (m_slider->orientation() == Qt::Horizontal)
        return QPointF(origin.x() + m_offset + 30, origin.y() + m_slider->height() / 2);
    return QPointF(origin.x() + m_slider->width() / 2, origin.y() + m_offset + 30);
}

void QtMaterialSliderThumb::paintEvent(QPaintEvent *)
{
    if (isSliderHidden())
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPointF center = thumbCenter();

    // Halo
    QBrush brush(Qt::SolidPattern);
    brush.setColor(m_haloColor);
    painter.setBrush(brush);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(0.15);
    // The halo size is a diameter, hence the halves.
    painter.drawEllipse(center, m_haloSize / 2, m_haloSize / 2);

    // Thumb
    const bool enabled = m_slider->isEnabled();
    const bool atMinimum = m_slider->value() == m_slider->minimum();

    brush.setColor(enabled ? m_fillColor : m_slider->disabledColor());
    // A disabled slider shows its value by shape: an empty ring at the minimum, a small filled
    // disc elsewhere.
    painter.setBrush(!enabled && atMinimum ? QBrush(Qt::NoBrush) : brush);

    if (!enabled && !atMinimum) {
        painter.setPen(Qt::NoPen);
    } else {
        const qreal width = enabled ? m_borderWidth : 1.7;
        // A pen of width 0 would still draw a line one pixel wide in Qt, so a border without width
        // needs no pen at all.
        if (width > 0) {
            QPen pen;
            pen.setColor(m_borderColor);
            pen.setWidthF(width);
            painter.setPen(pen);
        } else {
            painter.setPen(Qt::NoPen);
        }
    }

    // Undoes the faint opacity used for the halo.
    painter.setOpacity(1);
    const qreal d = enabled ? m_diameter : 7;
    // The outline is centred on the edge: with diameter 11 and border 2 the ring is 13 across
    // outside and 9 inside.
    painter.drawEllipse(center, d / 2, d / 2);
}
