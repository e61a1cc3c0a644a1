#include "DynamicWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "material/QtMaterialCanvas.h"
#include "shell/RoundedBackground.h"

DynamicWidget::DynamicWidget(QColor color, QWidget* parent)
    : QWidget(parent), m_normalColor(color), m_currentColor(color)
{
    // Held still, it shows pressed; it acts only at a release inside.
    QtMaterialCanvas::setHoldsPress(this);
}

void DynamicWidget::drawEllipse(bool ellipse)
{
    m_ellipse = ellipse;
    update();
}

bool DynamicWidget::isInside(const QPoint& pos) const
{
    return QRect(0, 0, width(), height()).contains(pos);
}

void DynamicWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isInside(event->pos())) {
        m_pressed = true;
        m_currentColor = pressColor();
        update();
    }
    QWidget::mousePressEvent(event);
}

void DynamicWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed) {
        m_pressed = false;
        m_currentColor = m_normalColor;
        update();
        if (isInside(event->pos()))
            emit signalsPressed();
    }
    QWidget::mouseReleaseEvent(event);
}

void DynamicWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && !isInside(event->pos())) {
        m_pressed = false;
        m_currentColor = m_normalColor;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void DynamicWidget::paintEvent(QPaintEvent* event)
{
    if (m_ellipse) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_currentColor);
        painter.setBrush(m_currentColor);
        painter.drawEllipse(0, 0, width(), width());
    } else {
        paintRoundedBackground(this, m_currentColor);
    }
    QWidget::paintEvent(event);
}
