/*
 * Shows one room as tabs, one for each device category the room contains. kTabs gives every tab a
 * caption, a picture and a test for presence, either a query or a function. On page entry
 * slotsPageEnter stores the room and, if asked to, rebuilds the tabs by running those tests. Tab
 * changes are passed on to selectTab of the base class.
 */
#include "PageRoomOperate.h"

#include "PageRoomOperateTabs.h"
#include "RoomDevices.h"
#include "store/QueryHelpers.h"

namespace {
using namespace RoomTabPages;

// The position of an entry matters: the constructor lists its pages in the same order, and
// slotsPageEnter refers to Security as index 3. Adding or moving an entry means changing those
// places too.
const RoomTabInfo kTabs[] = {
    kLightingTab,
    kAcTab,
    kFloorHeatTab,
    {"Security", ":/myImages/png/edit_room/icon-room-security.png", RoomDevices::securityModuleTest},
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
    : RoomTabsDialog(id, name, parent, staticMetaObject.className(), kTabs)
{
    connect(tabStrip, &QtMaterialTabs::currentChanged, this, &PageRoomOperate::currentChanged);
    setPages({new PageRoomOperateLighting, new PageRoomOperateAC, new PageRoomOperateFloorHeat,
              new PageRoomOperateSecurity, new PageRoomOperateEnergyMeter, new PageRoomOperateMoods,
              new PageRoomOperateWeatherStation, new PageRoomOperateHealthSensor,
              new PageRoomOperateWaterManager, new PageRoomOperateBMS});
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageRoomOperate::slotsPageEnter);
}

QStringList PageRoomOperate::captions()
{
    return RoomTabPages::captions(kTabs);
}

// Without a positive resetTabs the existing tabs are kept and only room_id changes. Text that is
// not a number converts to 0 and so also keeps them.
void PageRoomOperate::slotsPageEnter(QString roomId, QString resetTabs)
{
    if (!isVisible())
        return;
    room_id = roomId.toInt();
    if (resetTabs.toInt() > 0) {
        // The security tab also shows for a room that has sensors only.
        rebuildTabs([this](int i) {
            return present(kTabs[i], room_id)
                   || (i == 3 && isRecordExist("select id from tbl_sensor where room_id=?", {room_id}));
        });
    }
    tabStrip->setVisible(tabStrip->count() > 0);
}

void PageRoomOperate::currentChanged(int index)
{
    selectTab(index);
}
