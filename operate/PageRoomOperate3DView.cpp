/*
 * Shows one room's picture views as tabs, one per category found in the room. Entering the page
 * stores the room, tests each entry of k3DViewTabs against the database and rebuilds the tabs from
 * the result. Tab changes go straight to selectTab of the base class.
 */
#include "PageRoomOperate3DView.h"

#include "PageRoomOperate3DViewTabs.h"

namespace {
using namespace RoomTabPages;

const RoomTabInfo k3DViewTabs[] = {
    kLightingTab,
    kAcTab,
    kFloorHeatTab,
    {"Security Zones", ":/myImages/png/icon-security-zones.png", "select id from tbl_sensor where room_id=?"},
};
} // namespace

PageRoomOperate3DView::PageRoomOperate3DView(QString id, QString name, QWidget* parent)
    : RoomTabsDialog(id, name, parent, staticMetaObject.className(), k3DViewTabs)
{
    connect(tabStrip, &QtMaterialTabs::currentChanged, this, &PageRoomOperate3DView::currentChanged);
    // The pages follow the order of k3DViewTabs, so the two lists must be changed together.
    setPages({new PageRoomOperate3DViewLighting, new PageRoomOperate3DViewAC,
              new PageRoomOperate3DViewFloorHeat, new PageRoomOperate3DViewSecurityZones});
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageRoomOperate3DView::slotsPageEnter);
}

QStringList PageRoomOperate3DView::captions()
{
    return RoomTabPages::captions(k3DViewTabs);
}

void PageRoomOperate3DView::slotsPageEnter(QString roomId)
{
    if (!isVisible())
        return;
    // Set before the rebuild, because the test passed to rebuildTabs reads room_id.
    room_id = roomId.toInt();
    rebuildTabs([this](int i) { return present(k3DViewTabs[i], room_id); });
    tabStrip->setVisible(tabStrip->count() > 0);
}

void PageRoomOperate3DView::currentChanged(int index)
{
    selectTab(index);
}
