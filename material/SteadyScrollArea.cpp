#include "material/SteadyScrollArea.h"

#include <QApplication>

SteadyScrollArea::SteadyScrollArea(QWidget *parent) : QScrollArea(parent)
{
}

bool SteadyScrollArea::focusNextPrevChild(bool next)
{
    // Qt moves the focus on its own only from a widget that can no longer hold it: one disabled
    // (setEnabled clears its state first) or hidden, itself or a widget around it. A Tab comes
    // from a widget in use.
    const QWidget *from = QApplication::focusWidget();
    if (from && (!from->isEnabled() || !from->isVisible()))
        return QWidget::focusNextPrevChild(next);
    return QScrollArea::focusNextPrevChild(next);
}
