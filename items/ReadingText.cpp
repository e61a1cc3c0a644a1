#include "ReadingText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

void paintItemPanel(QPainter& painter, const QWidget* widget, const QColor& color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(0, 0, widget->width(), widget->height(), 10, 10);
    painter.setClipPath(path);
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawRect(0, 0, widget->width(), widget->height());
}

void drawReadingText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                     Material::FontType type, const QColor& color, int elideWidth)
{
    painter.setFont(QtMaterialStyle::instance().themeFont(type));
    painter.setPen(color);
    const int width = elideWidth < 0 ? rect.width() : elideWidth;
    painter.drawText(rect, flags, QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, width));
}
