/*
 * Draws a slider's track as two bars that meet at the thumb, one for the value and one for the
 * rest. A paint takes the offset from the thumb and the geometry, orientation and enabled state
 * from the slider; only the rest colour and the track width are stored here. The slider's position
 * is added because the overlay paints in the parent's coordinates.
 */
#include "material/QtMaterialSliderTrack.h"

#include "material/QtMaterialSlider.h"
#include "material/QtMaterialSliderThumb.h"

#include <QEvent>
#include <QPainter>

QtMaterialSliderTrack::QtMaterialSliderTrack(QtMaterialSliderThumb *thumb, QtMaterialSlider *slider)
    : QtMaterialSliderOverlay(slider), m_thumb(thumb), m_trackWidth(2)
{
    // The track is a widget of its own, so it has to ask for a repaint when the thumb is dragged;
    // the empty QOverload picks update() without arguments.
    connect(slider, &QAbstractSlider::sliderMoved, this, QOverload<>::of(&QWidget::update));
}

QtMaterialSliderTrack::~QtMaterialSliderTrack()
{
}

void QtMaterialSliderTrack::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void QtMaterialSliderTrack::setTrackWidth(int width)
{
    m_trackWidth = width;
    update();
}

void QtMaterialSliderTrack::paintEvent(QPaintEvent *)
{
    if (isSliderHidden())
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const bool enabled = m_slider->isEnabled();
    QBrush valueBrush(enabled ? m_slider->thumbColor() : m_slider->disabledColor(), Qt::SolidPattern);
    QBrush restBrush(enabled ? m_fillColor : m_slider->disabledColor(), Qt::SolidPattern);

    const int offset = m_thumb->offset();
    const int w = m_slider->width();
    const int h = m_slider->height();
    const QPoint origin = m_slider->pos();
    const bool horizontal = m_slider->orientation() == Qt::Horizontal;

    QRectF box, first, second;
    if (horizontal) {
        // Starts 30 pixels in and centres the bar across the slider: with height 40 and track
        // width 2 it covers 19 to 21.
        painter.translate(origin.x() + 30, origin.y() + h / 2 - m_trackWidth / 2);
        box = QRectF(0, 0, w - 60, m_trackWidth);
        first = QRectF(0, 0, offset, m_trackWidth);
        // Made w long and then cut to the box, so it ends with the track: with w 260 and offset 50
        // it runs from 50 to 200.
        second = QRectF(offset, 0, w, m_trackWidth).intersected(box);
    } else {
        painter.translate(origin.x() + w / 2 - m_trackWidth / 2, origin.y() + 30);
        box = QRectF(0, 0, m_trackWidth, h - 60);
        first = QRectF(0, 0, m_trackWidth, offset);
        second = QRectF(0, offset, m_trackWidth, h).intersected(box);
    }

    bool drawFirst = true;
    bool drawSecond = true;
    if (!enabled) {
        // A 12-pixel gap around the thumb; parts narrower than 9 pixels disappear.
        if (first.width() < 9)
            drawFirst = false;
        else if (horizontal)
            first.adjust(0, 0, -6, 0);
        else
            first.adjust(0, 0, 0, -6);
        if (second.width() < 9)
            drawSecond = false;
        else if (horizontal)
            second.adjust(6, 0, 0, 0);
        else
            second.adjust(0, 6, 0, 0);
    }

    // The value part lies before the thumb, after it with inverted appearance.
    const bool inverted = m_slider->invertedAppearance();
    const QRectF valuePart = inverted ? second : first;
    const QRectF restPart = inverted ? first : second;
    // The flags swap together with the rectangles, so each one still belongs to its own bar.
    const bool drawValue = inverted ? drawSecond : drawFirst;
    const bool drawRest = inverted ? drawFirst : drawSecond;

    painter.setPen(Qt::NoPen);
    if (drawRest)
        painter.fillRect(restPart, restBrush);
    if (drawValue)
        painter.fillRect(valuePart, valueBrush);
}
