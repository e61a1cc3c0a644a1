#include "ProgressIndicator.h"

ProgressIndicator::ProgressIndicator(QWidget* parent) : QProgressIndicator(parent)
{
    setFixedSize(32, 32);
}

void ProgressIndicator::startAnimation()
{
    QProgressIndicator::startAnimation();
    if (parentWidget())
        move((parentWidget()->width() - width()) / 2, 0);
}
