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

// The widget lies whole (or, with whole false, some of it) in the sight of every canvas around
// it (a room's strip taller than the page's sight shows only in part).
inline bool inSight(QWidget* widget, bool whole = true)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* canvas = qobject_cast<QtMaterialCanvas*>(w);
        if (!canvas)
            continue;
        const QRect shown(widget->mapTo(canvas->viewport(), QPoint(0, 0)), widget->size());
        const QRect sight = canvas->viewport()->rect();
        if (whole ? !sight.contains(shown) : !sight.intersects(shown))
            return false;
    }
    return widget->isVisible();
}

inline bool shownInPart(QWidget* widget)
{
    return inSight(widget, false);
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
