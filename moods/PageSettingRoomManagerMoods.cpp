#include "moods/PageSettingRoomManagerMoods.h"

#include "store/IdAllocators.h"
#include "store/RoomRemoval.h"

namespace {

RoomDeviceListTab::Member member()
{
    RoomDeviceListTab::Member m;
    m.className = "PageSettingRoomManagerMoods";
    m.kind = 9;
    m.listQuery = "select * from tbl_mood where room_id=? order by mood_id asc";
    m.captionColumn = "mood_name";
    m.iconColumn = "mood_icon_name";
    m.idColumn = "mood_id";
    m.page = PageSettingRoomManagerMoods::tr("Moods Information");
    // Free commands left by a mood that was never stored would pass to the new mood.
    m.nextId = [](int) {
        deleteOrphanMoodCommands();
        return getMoodId();
    };
    m.deletes = QStringList{"delete from tbl_mood where mood_id=? and room_id=?",
                            "delete from tbl_mood_light_status where mood_id=? and room_id=?",
                            "delete from tbl_mood_air_conditioner_status where mood_id=? and room_id=?",
                            "delete from tbl_mood_command where mood_id=? and room_id=?"};
    m.tileWidth = 300;
    m.tileHeight = 160;
    m.pageParameters = [](int id, int roomId) {
        return QStringList{QString::asprintf("%d-%d", id, roomId), PageSettingRoomManagerMoods::tr("1")};
    };
    // the picture goes only once the rows are gone, so a failed delete keeps both
    m.afterDelete = [](int id) { remove_external_photo(QString::asprintf("photo_Mood_%d", id)); };
    return m;
}

} // namespace

PageSettingRoomManagerMoods::PageSettingRoomManagerMoods(QWidget* parent) : RoomDeviceListTab(member(), parent)
{
}
