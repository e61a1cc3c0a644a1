/*
 * Shows the rooms as tiles plus one tile for adding, and handles the edit and delete requests of
 * those tiles. The base class builds the tiles; the type passed to the slots tells a room tile
 * from the add tile. Adding and deleting both end in updatelist, which rebuilds the whole set from
 * the database.
 */
#include "settings/PageSettingRoomManager.h"

#include "link/BroadcastSocket.h"
#include "settings/RoomAddDlg.h"
#include "shell/OVUMessageBox.h"
#include "store/QueryHelpers.h"
#include "store/RoomRemoval.h"
#include "store/StoreGlobals.h"

#include <QSqlQuery>

PageSettingRoomManager::PageSettingRoomManager(QString id, QString name, QWidget* parent)
    : ManagerTilePage(id, name, parent)
{
}

PageSettingRoomManager::~PageSettingRoomManager() = default;

void PageSettingRoomManager::updatelist()
{
    clearTiles(kRoomTileWidth, kRoomTileHeight);
    addRoomTiles(ManagerItemRoom, true, [](const QSqlQuery& room) { return room.value("icon_name").toString(); });
    addAddTile();
    showTiles();
}

void PageSettingRoomManager::slotsEdit(int type, int id)
{
    if (type == ManagerItemRoom) {
        emit gl_socket.signalsPageIdChanged(tr("Edit Room"), tr("Edit Room"), QString::number(id), tr("1"));
    } else if (type == ManagerItemAdd) {
        RoomAddDlg dlg(nullptr);
        if (dlg.exec() == QDialog::Accepted)
            updatelist();
    }
}

void PageSettingRoomManager::slotsDelete(int type, int id)
{
    if (type != ManagerItemRoom)
        return;
    QString roomName;
    // If the name cannot be read, no question is asked and nothing is deleted.
    if (!getTextFromDb("select room_name from tbl_room where room_id=?", {id}, "room_name", roomName))
        return;
    OVUMessageBox box(QString("Are you sure to delete room %1 and all the information associated with it?").arg(roomName),
                      500, 160, ovuMessageBoxCancelOk, nullptr);
    if (box.exec() != QDialog::Accepted)
        return;
    if (!removeRoom(id))
        emit gl_socket.signalsInformation(tr("Failed to delete the room!"));
    // Runs after a failed removal too, so the tiles show what the database holds.
    updatelist();
}
