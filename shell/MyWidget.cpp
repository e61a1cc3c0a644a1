/*
 * Gives the widget a filled dark background of its own and leaves refreshing to subclasses.
 */
#include "shell/MyWidget.h"

#include <QPalette>

MyWidget::MyWidget(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags())
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(38, 52, 64));
    setPalette(pal);
}

void MyWidget::startRefresh()
{
}
