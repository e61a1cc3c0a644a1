#include "PageRoomOperate.h"

#include <QGridLayout>

#include "PageForm.h"
#include "PageRoomOperateTabs.h"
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
    {"Security", ":/myImages/png/edit_room/icon-room-security.png", "select id from tbl_security where room_id=?"},
    {"Energy Meter", ":/myImages/png/edit_room/icon-room-energy.png",
     "select id from tbl_power_meter where room_id=?"},
    {"Moods", ":/myImages/png/edit_room/icon-room-moods.png",
     "select id from tbl_mood where room_id=? order by mood_id asc"},
    {"Weather Station", ":/myImages/png/edit_room/icon-room-weather.png", "select id from tbl_weather where room_id=?"},
    {"Health Sensor", ":/myImages/png/edit_room/icon-room-health-sensor.png",
     "select id from tbl_health_sensor where room_id=? order by health_sensor_id asc"},
    {"Water Manager", ":/myImages/png/edit_room/icon-room-water.png",
     "select id from tbl_water_manager where room_id=? order by water_manager_id asc"},
    {"RUR", ":/myImages/png/edit_room/icon-room-bms.png", "select id from tbl_bms where room_id=? order by bms_id asc"},
};
} // namespace

PageRoomOperate::PageRoomOperate(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent), ui(new PageForm("PageRoomOperate"))
{
    tabStrip = new QtMaterialTabs;
    ui->setupUi(this);
    connect(tabStrip, &QtMaterialTabs::currentChanged, this, &PageRoomOperate::currentChanged);
    pages << new PageRoomOperateLighting << new PageRoomOperateAC << new PageRoomOperateFloorHeat
          << new PageRoomOperateSecurity << new PageRoomOperateEnergyMeter << new PageRoomOperateMoods
          << new PageRoomOperateWeatherStation << new PageRoomOperateHealthSensor
          << new PageRoomOperateWaterManager << new PageRoomOperateBMS;
    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(20);
    for (PageRoomOperateTab* page : pages) {
        page->hide();
        layout->addWidget(page, 0, 0);
    }
    layout->addWidget(tabStrip, 1, 0);
    layout->setRowStretch(0, 1);
    setLayout(layout);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageRoomOperate::slotsPageEnter);
}

PageRoomOperate::~PageRoomOperate()
{
    delete ui;
}

QStringList PageRoomOperate::captions()
{
    QStringList list;
    for (const TabInfo& t : kTabs)
        list << t.caption;
    return list;
}

void PageRoomOperate::slotsPageEnter(QString roomId, QString resetTabs)
{
    if (!isVisible())
        return;
    room_id = roomId.toInt();
    if (resetTabs.toInt() > 0) {
        tabStrip->clear();
        for (int i = 0; i < pages.size(); ++i) {
            bool present = isRecordExist(kTabs[i].presence, {room_id});
            if (!present && i == 3)
                present = isRecordExist("select id from tbl_sensor where room_id=?", {room_id});
            if (present) {
                tabStrip->addTab(tr(kTabs[i].icon), tr(kTabs[i].caption));
                pages[i]->updatelist(room_id);
            } else {
                pages[i]->hide();
            }
        }
        if (tabStrip->count() > 0)
            tabStrip->setCurrentIndex(0);
    }
    tabStrip->setVisible(tabStrip->count() > 0);
}

void PageRoomOperate::currentChanged(int index)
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
