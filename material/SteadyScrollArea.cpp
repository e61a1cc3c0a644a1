#include "material/SteadyScrollArea.h"

#include <QApplication>

SteadyScrollArea::SteadyScrollArea(QWidget *parent) : QScrollArea(parent)
{
}

bool SteadyScrollArea::focusNextPrevChild(bool next)
{
    // Qt moves the focus on by itself only from a widget that can no longer hold it, and marks it
    // disabled or hidden (itself, or a widget around it) before it does; a Tab comes from a
    // widget in use. Past the area's own step, QWidget's hands the move on to the window.
    const QWidget *from = QApplication::focusWidget();
    if (from && (!from->isEnabled() || !from->isVisible()))
        return QWidget::focusNextPrevChild(next);
    return QScrollArea::focusNextPrevChild(next);
}
