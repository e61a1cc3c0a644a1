/*
 * Removes a room in three stages: its rows in one transaction, then its picture files, and last
 * the call to the registered handler. The ids needed to find moods, floor and region are read
 * before the first delete, because the rows holding them go too. Files wait for the commit, since
 * a rollback can't bring them back.
 */
#include "store/RoomRemoval.h"

#include "store/ProjectList.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
std::function<void(int, int)> g_roomRemoved;
}

void setRoomRemovedHandler(std::function<void(int room_id, int type)> handler)
{
    g_roomRemoved = std::move(handler);
}

bool remove_external_photo(QString name)
{
    if (!name.startsWith("photo_") || !isValidProjectName(name))
        return false;
    if (!name.contains(".png"))
        name.append(".png");
    const QString folder = projectFolderPath(currentProjectName());
    if (folder.isEmpty() || !QDir(folder).exists())
        return false;
    const QString path = folder + "/" + name;
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() keeps such a link
    // removable.
    if (!info.exists() && !info.isSymLink())
        return false;
    if (info.isDir() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

bool removeRoom(int room_id)
{
    const QVariantList id{room_id};

    QStringList moodIds;
    getValuesFromDb("select mood_id from tbl_mood where room_id=?", id, "mood_id", moodIds);
    const int floor_id = getValueFromDb("select * from tbl_room where room_id=?", id, "floor_id");
    const int region_id = getValueFromDb("select * from tbl_room where room_id=?", id, "region_id");

    static const char* const byRoom[] = {
        "tbl_3d_air_conditioner", "tbl_3d_view_light", "tbl_3d_view_manager", "tbl_3d_view_sensor",
        "tbl_air_conditioner", "tbl_bms", "tbl_health_sensor", "tbl_light", "tbl_message_log", "tbl_mood",
        "tbl_mood_air_conditioner_status", "tbl_mood_command", "tbl_mood_light_status", "tbl_panel",
        "tbl_power_meter", "tbl_security", "tbl_sensor", "tbl_water_manager", "tbl_weather", "tbl_room"};

    bool ok = false;
    {
        StoreTransaction transaction;
        ok = transaction.isActive();
        for (const char* table : byRoom) {
            if (!ok)
                break;
            ok = gl_sqlite3db.execDML(QString("delete from %1 where room_id=?").arg(table), id);
        }
        // The room's own row is already gone here, so a match means another room still uses the
        // floor. With rooms 5 and 6 on floor 2, removing 5 keeps the floor and removing 6
        // afterwards deletes it.
        if (ok && !isRecordExist("select id from tbl_room where floor_id=?", {floor_id}))
            ok = gl_sqlite3db.execDML("delete from tbl_floor where floor_id=?", {floor_id});
        if (ok && !isRecordExist("select id from tbl_room where region_id=?", {region_id}))
            ok = gl_sqlite3db.execDML("delete from tbl_region where region_id=?", {region_id});
        ok = ok && transaction.commit();
    }
    if (!ok)
        return false;

    // The results are ignored: a room or mood without a picture gives false, which must not turn a
    // committed removal into a failure.
    remove_external_photo(QString::asprintf("photo_3dView_%d", room_id));
    for (const QString& mood : moodIds)
        remove_external_photo(QString("photo_Mood_%1").arg(mood));
    remove_external_photo(QString::asprintf("photo_Room_%d", room_id));

    // Calling an empty std::function throws, so the handler stays optional.
    if (g_roomRemoved)
        g_roomRemoved(room_id, 1);
    return true;
}
