#pragma once

// The demonstration house's living room inside the whole program: its room page on the
// lighting or the security tab, and the tiles of the reading lamp and of the security area.

#include <QtTest>

#include "items/LightItem.h"
#include "link/BroadcastSocket.h"
#include "operate/PageRoomOperate.h"
#include "operate/PageRoomOperateTabs.h"
#include "security/SecurityItem.h"
#include "shell/MainWindow.h"
#include "sim/BusSimulator.h"
#include "sim/demo/DemoProject.h"
#include "support/HandTicks.h"

namespace LivingRoom
{
constexpr int kLightingTab = 0;
constexpr int kSecurityTab = 3;
constexpr int kLampId = 1; // the "Reading Lamp", a dimmer at 1/10 channel 2

// The room page on the tab, once its refresh ended and the bus went quiet; null otherwise.
inline PageRoomOperate* open(MainWindow* window, BusSimulator& bus, int tab)
{
    emit gl_socket.signalsPageIdChanged("Operate Room", "Living Room",
                                        QString::number(DemoProject::kLivingRoom), "1");
    auto* page = qobject_cast<PageRoomOperate*>(window->findPage("Operate Room"));
    if (!page || !page->isVisible())
        return nullptr;
    const QString caption = tab == kSecurityTab ? "Security" : "Lighting";
    for (int i = 0; i < page->tabs()->count(); ++i)
        if (page->tabs()->tabText(i) == caption)
            page->tabs()->setCurrentIndex(i);
    if (!page->tabPage(tab)->isVisible())
        return nullptr;
    if (!QTest::qWaitFor([&] { return !page->tabPage(tab)->isRefreshRunning(); }, 20000) || !settleBus(bus))
        return nullptr;
    return page;
}

// The security area's tile on the security tab, the reading lamp's on the lighting tab.
inline DeviceItem* tile(PageRoomOperate* page, int tab)
{
    for (QWidget* w : page->tabPage(tab)->items()) {
        if (auto* panel = qobject_cast<SecurityItem*>(w))
            return panel;
        auto* light = qobject_cast<LightItem*>(w);
        if (light && light->getLight().light_id == kLampId)
            return light;
    }
    return nullptr;
}
} // namespace LivingRoom
