/*
 * Describes a room's lights to RoomDeviceListTab: how they are listed, captioned, numbered and
 * deleted. The list itself is run by the base class from this description.
 */
#include "setup/PageSettingRoomManagerLighting.h"

#include "store/IdAllocators.h"

namespace {

RoomDeviceListTab::Member lightingMember()
{
    RoomDeviceListTab::Member m;
    m.className = "PageSettingRoomManagerLighting";
    m.kind = 4;
    // A light with colour channels is listed once, from its main row.
    m.listQuery = "select * from tbl_light where room_id=? and (rgb=0 or rgb=1) order by light_id asc";
    m.captionColumn = "light_remark";
    m.iconColumn = "icon_name_of_light_on";
    m.idColumn = "light_id";
    m.page = PageSettingRoomManagerLighting::tr("Light Information");
    m.nextId = [](int) { return getLightId(); };
    // There is no rgb condition here, unlike in the list query, so the extra rows 2 to 4 of an RGB
    // light go together with its main row.
    m.deletes = QStringList{"delete from tbl_light where light_id=? and room_id=?",
                            "delete from tbl_3d_view_light where light_id=? and room_id=?"};
    return m;
}

} // namespace

PageSettingRoomManagerLighting::PageSettingRoomManagerLighting(QWidget* parent) : RoomDeviceListTab(lightingMember(), parent)
{
}
