/*
 * Paints a round tile whose picture follows from kind and value, and reports the value when
 * pressed. A press reaches slotsPressed() through the base class's signalsPressed and does not
 * change the value; only setValue() does, which also schedules a repaint.
 */
#include "ModeSpeedItem.h"

#include <QPainter>

#include "shell/ChoiceTilePainting.h"

ModeSpeedItem::ModeSpeedItem(int kind, int value, QString caption, QWidget* parent)
    : DynamicWidget(QColor(31, 41, 51), parent), m_kind(kind), m_value(value), m_caption(caption)
{
    drawEllipse(true);
    setFixedSize(80, 80);
    connect(this, &DynamicWidget::signalsPressed, this, &ModeSpeedItem::slotsPressed);
}

void ModeSpeedItem::setValue(int value)
{
    m_value = value;
    update();
}

void ModeSpeedItem::slotsPressed()
{
    emit signalsEdit(m_value);
}

QString ModeSpeedItem::picturePath() const
{
    static const char* const speeds[] = {"icon-fan-auto.png", "icon-fan-high.png", "icon-fan-medium.png",
                                         "icon-fan-low.png"};
    static const char* const modes[] = {"icon-acmode-cool.png", "icon-acmode-heat.png", "icon-acmode-fan.png",
                                        "icon-acmode-auto.png"};
    // Any value outside 1 to 3 takes entry 0, so 7 shows the auto picture for a speed but the cool
    // one for a mode.
    const int index = (m_value >= 1 && m_value <= 3) ? m_value : 0;
    return tr(":/myImages/png/airConditioner/") + (m_kind == 1 ? speeds[index] : modes[index]);
}

void ModeSpeedItem::paintEvent(QPaintEvent* event)
{
    DynamicWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    // With a caption the picture spans 22 to 58 of the 80 pixels and the caption starts at 59; at
    // 48 it would reach 64 and overlap.
    const int side = m_caption.isEmpty() ? 48 : 36;
    ChoiceTilePainting::drawPicture(painter, QRect((w - side) / 2, (h - side) / 2, side, side), picturePath());
    if (!m_caption.isEmpty())
        ChoiceTilePainting::drawCaption(painter, QRect(0, h - 21, w, 20), m_caption);
}
