/*
 * Draws a plain rectangle through a rounded clip path, which cuts the outline too; call it from
 * the widget's paintEvent, where Qt allows painting on it.
 */
#include "RoundedBackground.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

void paintRoundedBackground(QWidget* widget, const QColor& color, int radius)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(0, 0, widget->width(), widget->height(), radius, radius);
    painter.setClipPath(path);
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawRect(0, 0, widget->width(), widget->height());
}
