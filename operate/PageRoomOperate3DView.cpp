#include "PageRoomOperate3DView.h"

#include <QGridLayout>

#include "PageForm.h"
#include "PageRoomOperate3DViewTabs.h"
#include "RoomTabPages.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialTabs.h"

namespace {
using namespace RoomTabPages;

const RoomTabInfo kTabs[] = {
    {"Lighting", ":/myImages/png/edit_room/icon-room-lighting.png", kLightingPresence},
    {"AC", ":/myImages/png/edit_room/icon-room-ac.png", kAcPresence},
    {"Floor Heat", ":/myImages/png/edit_room/icon-room-floorheat.png", kFloorHeatPresence},
    {"Security Zones", ":/myImages/png/icon-security-zones.png", "select id from tbl_sensor where room_id=?"},
};
} // namespace

PageRoomOperate3DView::PageRoomOperate3DView(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent), ui(new PageForm("PageRoomOperate3DView"))
{
    tabStrip = new QtMaterialTabs;
    ui->setupUi(this);
    connect(tabStrip, &QtMaterialTabs::currentChanged, this, &PageRoomOperate3DView::currentChanged);
    pages << new PageRoomOperate3DViewLighting << new PageRoomOperate3DViewAC << new PageRoomOperate3DViewFloorHeat
          << new PageRoomOperate3DViewSecurityZones;
    QList<QWidget*> stacked;
    for (QWidget* page : pages)
        stacked << page;
    setLayout(stack(stacked, tabStrip));
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageRoomOperate3DView::slotsPageEnter);
}

PageRoomOperate3DView::~PageRoomOperate3DView()
{
    delete ui;
}

QStringList PageRoomOperate3DView::captions()
{
    return RoomTabPages::captions(kTabs);
}

void PageRoomOperate3DView::slotsPageEnter(QString roomId)
{
    if (!isVisible())
        return;
    room_id = roomId.toInt();
    rebuild(tabStrip, pages, kTabs, staticMetaObject.className(), room_id,
            [this](int i) { return present(kTabs[i], room_id); });
    tabStrip->setVisible(tabStrip->count() > 0);
}

void PageRoomOperate3DView::currentChanged(int index)
{
    emit gl_socket.signalsStopRefresh(false);
    select(tabStrip, pages, kTabs, staticMetaObject.className(), index);
}
