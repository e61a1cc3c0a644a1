#include "setup/PageSettingRoomManagerAC.h"

#include "store/IdAllocators.h"

namespace {

RoomDeviceListTab::Member member()
{
    RoomDeviceListTab::Member m;
    m.className = "PageSettingRoomManagerAC";
    m.kind = 5;
    m.listQuery = "select * from tbl_air_conditioner where room_id=? "
                  "and air_conditioner_no<=1 order by air_conditioner_no asc";
    m.captionColumn = "remark";
    m.idColumn = "air_conditioner_no";
    m.page = PageSettingRoomManagerAC::tr("AC Information");
    m.nextId = [](int roomId) { return getACNO(roomId); };
    m.limitQuery = "select air_conditioner_no from tbl_air_conditioner where room_id=? and air_conditioner_no<=1";
    m.deletes = QStringList{"delete from tbl_air_conditioner where air_conditioner_no=? and room_id=?",
                 "delete from tbl_3d_air_conditioner where air_conditioner_no=? and room_id=?"};
    return m;
}

} // namespace

PageSettingRoomManagerAC::PageSettingRoomManagerAC(QWidget* parent) : RoomDeviceListTab(member(), parent)
{
}
