/*
 * Describes the tab of a room's tbl_bms rows, with the queries, columns and page name that
 * RoomDeviceListTab works from.
 */
#include "setup/PageSettingRoomManagerBMS.h"

#include "store/IdAllocators.h"

namespace {

RoomDeviceListTab::Member bmsMember()
{
    RoomDeviceListTab::Member m;
    m.className = "PageSettingRoomManagerBMS";
    m.kind = 12;
    m.listQuery = "select * from tbl_bms where room_id=? order by bms_id asc";
    m.captionColumn = "bms_remark";
    m.iconColumn = "icon_name";
    m.idColumn = "bms_id";
    m.page = PageSettingRoomManagerBMS::tr("RUR Information");
    // The room is ignored: the id is drawn without regard to it.
    m.nextId = [](int) { return getBMSId(); };
    m.deletes = QStringList{"delete from tbl_bms where bms_id=? and room_id=?"};
    return m;
}

} // namespace

PageSettingRoomManagerBMS::PageSettingRoomManagerBMS(QWidget* parent) : RoomDeviceListTab(bmsMember(), parent)
{
}
