/*
 * Builds the tab as data: one Member record names the query, columns, editor page, id source and
 * delete statement, and the base class RoomDeviceListTab works from it.
 */
#include "setup/PageSettingRoomManagerWaterManager.h"

#include "store/IdAllocators.h"

namespace {

RoomDeviceListTab::Member waterManagerMember()
{
    RoomDeviceListTab::Member m;
    m.className = "PageSettingRoomManagerWaterManager";
    m.kind = 10;
    m.listQuery = "select * from tbl_water_manager where room_id=? order by water_manager_id asc";
    m.captionColumn = "water_manager_remark";
    m.idColumn = "water_manager_id";
    m.page = PageSettingRoomManagerWaterManager::tr("Water Manager Information");
    m.nextId = [](int) { return getWaterManagerId(); };
    // Takes the water manager id before the room id.
    m.deletes = QStringList{"delete from tbl_water_manager where water_manager_id=? and room_id=?"};
    return m;
}

} // namespace

PageSettingRoomManagerWaterManager::PageSettingRoomManagerWaterManager(QWidget* parent)
    : RoomDeviceListTab(waterManagerMember(), parent)
{
}
