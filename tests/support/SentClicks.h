#pragma once

// A left press and release sent straight to a widget, as a finger's tap arrives.

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

inline void sendClick(QWidget* widget, const QPoint& at)
{
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

// In the middle of the widget.
inline void sendClick(QWidget* widget)
{
    sendClick(widget, QPoint(widget->width() / 2, widget->height() / 2));
}
