#include "setup/PageSettingRoomManagerFloorHeat.h"

#include "store/IdAllocators.h"

namespace {

RoomDeviceListTab::Member member()
{
    RoomDeviceListTab::Member m;
    m.className = "PageSettingRoomManagerFloorHeat";
    m.kind = 6;
    m.listQuery = "select * from tbl_air_conditioner where room_id=? "
                  "and air_conditioner_no>1 order by air_conditioner_no asc";
    m.captionColumn = "remark";
    m.idColumn = "air_conditioner_no";
    m.page = PageSettingRoomManagerFloorHeat::tr("Floor Heat Information");
    m.nextId = [](int roomId) { return getFHNO(roomId); };
    m.limitQuery = "select air_conditioner_no from tbl_air_conditioner where room_id=? and air_conditioner_no>1";
    m.deletes = QStringList{"delete from tbl_air_conditioner where air_conditioner_no=? and room_id=?",
                 "delete from tbl_3d_air_conditioner where air_conditioner_no=? and room_id=?"};
    return m;
}

} // namespace

PageSettingRoomManagerFloorHeat::PageSettingRoomManagerFloorHeat(QWidget* parent) : RoomDeviceListTab(member(), parent)
{
}
