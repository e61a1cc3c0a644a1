#include "PageRoomOperate3DView.h"

#include <QGridLayout>

#include "PageForm.h"
#include "PageRoomOperate3DViewTabs.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialTabs.h"
#include "store/QueryHelpers.h"

namespace {
struct TabInfo
{
    const char* caption;
    const char* icon;
    const char* presence;
};

const TabInfo kTabs[] = {
    {"Lighting", ":/myImages/png/edit_room/icon-room-lighting.png", "select id from tbl_light where room_id=?"},
    {"AC", ":/myImages/png/edit_room/icon-room-ac.png",
     "select id from tbl_air_conditioner where room_id=? and air_conditioner_no<=1 order by air_conditioner_no asc"},
    {"Floor Heat", ":/myImages/png/edit_room/icon-room-floorheat.png",
     "select id from tbl_air_conditioner where room_id=? and air_conditioner_no>1 order by air_conditioner_no asc"},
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
    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    for (PageRoomOperate3DViewTab* page : pages) {
        page->hide();
        layout->addWidget(page, 0, 0);
    }
    layout->addWidget(tabStrip, 1, 0);
    layout->setRowStretch(0, 1);
    setLayout(layout);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageRoomOperate3DView::slotsPageEnter);
}

PageRoomOperate3DView::~PageRoomOperate3DView()
{
    delete ui;
}

QStringList PageRoomOperate3DView::captions()
{
    QStringList list;
    for (const TabInfo& t : kTabs)
        list << t.caption;
    return list;
}

void PageRoomOperate3DView::slotsPageEnter(QString roomId)
{
    if (!isVisible())
        return;
    room_id = roomId.toInt();
    tabStrip->clear();
    for (int i = 0; i < pages.size(); ++i) {
        if (isRecordExist(kTabs[i].presence, {room_id})) {
            tabStrip->addTab(tr(kTabs[i].icon), tr(kTabs[i].caption));
            pages[i]->updatelist(room_id);
        } else {
            pages[i]->hide();
        }
    }
    if (tabStrip->count() > 0)
        tabStrip->setCurrentIndex(0);
    tabStrip->setVisible(tabStrip->count() > 0);
}

void PageRoomOperate3DView::currentChanged(int index)
{
    emit gl_socket.signalsStopRefresh(false);
    const QString text = tabStrip->tabText(index);
    for (int i = 0; i < pages.size(); ++i) {
        const bool match = text == tr(kTabs[i].caption);
        pages[i]->setVisible(match);
        if (match)
            pages[i]->startRefresh();
    }
}
