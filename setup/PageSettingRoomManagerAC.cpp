/*
 * Describes the air conditioner tab of a room as a set of queries and hands it to
 * RoomDeviceListTab. climateMember() is static and takes the number range as text, so another tab
 * on the same table can be built from it.
 */
#include "setup/PageSettingRoomManagerAC.h"

#include "store/IdAllocators.h"

RoomDeviceListTab::Member PageSettingRoomManagerAC::climateMember(const char* className, int kind,
                                                                  const char* numbers, const QString& page,
                                                                  std::function<int(int roomId)> nextId)
{
    // With "<=1" this becomes "air_conditioner_no<=1", the same condition for the list and the
    // limit query.
    const QString range = QString("air_conditioner_no") + QLatin1String(numbers);
    Member m;
    m.className = className;
    m.kind = kind;
    m.listQuery =
        "select * from tbl_air_conditioner where room_id=? and " + range + " order by air_conditioner_no asc";
    m.captionColumn = "remark";
    m.idColumn = "air_conditioner_no";
    m.page = page;
    m.nextId = std::move(nextId);
    m.limitQuery = "select air_conditioner_no from tbl_air_conditioner where room_id=? and " + range;
    // Both statements take the number first and then the room, so one pair of values fits both.
    m.deletes = QStringList{"delete from tbl_air_conditioner where air_conditioner_no=? and room_id=?",
                            "delete from tbl_3d_air_conditioner where air_conditioner_no=? and room_id=?"};
    return m;
}

PageSettingRoomManagerAC::PageSettingRoomManagerAC(QWidget* parent)
    : RoomDeviceListTab(climateMember("PageSettingRoomManagerAC", 5, "<=1", tr("AC Information"),
                                      [](int roomId) { return getACNO(roomId); }),
                        parent)
{
}
