/*
 * Paints a filled circle with an optional text in its middle; each setter stores its value and
 * asks for a repaint, and paintEvent draws from the stored values.
 */
#include "items/ColorLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include "material/QtMaterialStyle.h"

ColorLabel::ColorLabel(QWidget* parent) : QWidget(parent)
{
    setFixedSize(40, 40);
}

void ColorLabel::setBackgroundColor(QColor color)
{
    m_background = color;
    update();
}

void ColorLabel::setTextColor(QColor color)
{
    m_textColor = color;
    update();
}

void ColorLabel::setText(QString text)
{
    m_text = text;
    update();
}

QString ColorLabel::shownText() const
{
    // Must be the font that paintEvent sets, or the text would be cut for a width other than the
    // painted one.
    const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    return metrics.elidedText(m_text, Qt::ElideRight, width());
}

void ColorLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawEllipse(rect());
    if (m_text.isEmpty())
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    painter.setPen(m_textColor);
    painter.drawText(rect(), Qt::AlignCenter, shownText());
}
