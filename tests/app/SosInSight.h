#pragma once

// The SOS icon of the first security panel on a category page, scrolled whole into sight.

#include <QtTest>

#include "PageCanvases.h"
#include "material/QtMaterialLabel.h"
#include "operate/PageDeviceOperate.h"
#include "operate/RoomItem.h"
#include "security/SecurityItem.h"
#include "security/SecurityMenuBarItem.h"

// Null if the page has no security panel or its icon never shows whole and still.
inline QWidget* sosInSight(PageDeviceOperate* category, int guardMs)
{
    SecurityItem* panel = nullptr;
    for (RoomItem* room : category->roomItems()) {
        for (QWidget* w : room->items())
            panel = panel ? panel : qobject_cast<SecurityItem*>(w);
    }
    if (!panel)
        return nullptr;
    QWidget* sos = panel->menu()->sos();
    if (QtMaterialCanvas* canvas = pageCanvas(sos))
        canvas->ensureWidgetVisible(sos, 0, 0);
    return QTest::qWaitFor([sos] { return inSight(sos) && canvasesStill(sos); }, guardMs) ? sos : nullptr;
}
