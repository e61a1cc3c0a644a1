#pragma once

// The canvases around a widget of a page: which one scrolls the page, whether the widget shows
// whole, whether they are still.

#include <QScrollBar>
#include <QScroller>
#include <QWidget>

#include "material/QtMaterialCanvas.h"

// The innermost vertical canvas around the widget with something to scroll: the page's.
inline QtMaterialCanvas* pageCanvas(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* canvas = qobject_cast<QtMaterialCanvas*>(w);
        if (canvas && canvas->orientation() == Qt::Vertical && canvas->verticalScrollBar()->maximum() > 0)
            return canvas;
    }
    return nullptr;
}

// The widget lies whole in the sight of every canvas around it.
inline bool inSight(QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* canvas = qobject_cast<QtMaterialCanvas*>(w);
        if (!canvas)
            continue;
        const QRect shown(widget->mapTo(canvas->viewport(), QPoint(0, 0)), widget->size());
        if (!canvas->viewport()->rect().contains(shown))
            return false;
    }
    return widget->isVisible();
}

// Every canvas around the widget is still.
inline bool canvasesStill(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* canvas = qobject_cast<QtMaterialCanvas*>(w);
        if (canvas && QScroller::scroller(canvas->viewport())->state() != QScroller::Inactive)
            return false;
    }
    return true;
}
