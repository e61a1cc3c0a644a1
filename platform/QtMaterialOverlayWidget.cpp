/*
 * Keeps a child widget the size of its parent by filtering the parent's events. The filter has to
 * move along when the widget gets another parent, which event() sees to.
 */
#include "platform/QtMaterialOverlayWidget.h"

#include <QEvent>

QtMaterialOverlayWidget::QtMaterialOverlayWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(overlayGeometry());
        // A child of a shown parent is not shown by Qt on its own.
        if (parent->isVisible())
            show();
    }
}

QtMaterialOverlayWidget::~QtMaterialOverlayWidget()
{
}

bool QtMaterialOverlayWidget::event(QEvent *event)
{
    if (!parent())
        return QWidget::event(event);

    switch (event->type()) {
    case QEvent::ParentChange:
        // parent() is already the new parent here, while in ParentAboutToChange it is still the
        // old one, whose filter has to go.
        parent()->installEventFilter(this);
        setGeometry(overlayGeometry());
        // Reparenting hides a widget; an overlay belongs on top of its shown parent.
        if (parentWidget() && parentWidget()->isVisible())
            show();
        break;
    case QEvent::ParentAboutToChange:
        parent()->removeEventFilter(this);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool QtMaterialOverlayWidget::eventFilter(QObject *obj, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // The geometry is relative to the parent, so a Move gives the same rectangle again.
        setGeometry(overlayGeometry());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(obj, event);
}

QRect QtMaterialOverlayWidget::overlayGeometry() const
{
    QWidget *widget = parentWidget();
    if (!widget)
        return QRect();
    return widget->rect();
}
