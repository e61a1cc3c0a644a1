/*
 * Lists the rooms as tiles and opens the setting page for the one chosen. Each refresh clears the
 * old tiles, adds the rooms through a callback that supplies the picture name, and then shows
 * them. Choosing a tile emits a page change that carries the room id as text.
 */
#include "settings/PageSetting3DViewManager.h"

#include "link/BroadcastSocket.h"
#include "setup/SetupPageForm.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QSqlQuery>

namespace {

const char* const kDefaultPicture = "3d_view_01";

} // namespace

PageSetting3DViewManager::PageSetting3DViewManager(QString id, QString name, QWidget* parent)
    : ManagerTilePage(id, name, parent)
{
    SetupPageForm("PageSetting3DViewManager").setupUi(this);
}

PageSetting3DViewManager::~PageSetting3DViewManager() = default;

void PageSetting3DViewManager::updatelist()
{
    clearTiles(kRoomTileWidth, kRoomTileHeight);
    addRoomTiles(ManagerItem3DView, false, [](const QSqlQuery& room) {
        const int roomId = room.value("room_id").toInt();
        QString iconName;
        if (!getTextFromDb("select icon_name from tbl_3d_view_manager where room_id=?", {roomId}, "icon_name",
                           iconName)) {
            iconName = kDefaultPicture;
            // The setting page saves a new picture with an update by room_id, which would change
            // nothing if the room had no row.
            gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)",
                                 {iconName, roomId});
        }
        return iconName;
    });
    showTiles();
}

void PageSetting3DViewManager::slotsEdit(int type, int id)
{
    if (type != ManagerItem3DView)
        return;
    emit gl_socket.signalsPageIdChanged(tr("3D View Setting"), tr("3D View Setting"), QString::number(id), "");
}
