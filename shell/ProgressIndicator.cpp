#include "ProgressIndicator.h"

#include <QLayout>

ProgressIndicator::ProgressIndicator(QWidget* parent) : QProgressIndicator(parent)
{
    setFixedSize(32, 32);
}

void ProgressIndicator::startAnimation()
{
    QProgressIndicator::startAnimation();
    // Centred at the top of a parent that does not lay it out.
    if (parentWidget() && !(parentWidget()->layout() && parentWidget()->layout()->indexOf(this) >= 0))
        move((parentWidget()->width() - width()) / 2, 0);
}
