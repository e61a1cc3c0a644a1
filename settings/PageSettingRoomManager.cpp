#include "settings/PageSettingRoomManager.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialGroupBox.h"
#include "settings/RoomAddDlg.h"
#include "shell/ManagerItem.h"
#include "shell/OVUMessageBox.h"
#include "store/QueryHelpers.h"
#include "store/RoomRemoval.h"
#include "store/StoreGlobals.h"

#include <QSqlQuery>

namespace {

constexpr int kTileWidth = 300;
constexpr int kTileHeight = 160;

} // namespace

PageSettingRoomManager::PageSettingRoomManager(QString id, QString name, QWidget* parent)
    : ManagerTilePage(id, name, parent)
{
}

PageSettingRoomManager::~PageSettingRoomManager() = default;

void PageSettingRoomManager::updatelist()
{
    const TileGrid geometry = clearTiles(kTileWidth);

    QSqlQuery query = gl_sqlite3db.execQuery(tr("select * from tbl_room order by region_id asc,floor_id asc,room_id asc"));
    while (query.next()) {
        const QString roomName = query.value("room_name").toString();
        const QString iconName = query.value("icon_name").toString();
        const int roomId = query.value("room_id").toInt();
        const int floorId = query.value("floor_id").toInt();
        const int regionId = query.value("region_id").toInt();
        const QString caption = roomCaption(regionId, floorId, roomName);
        auto* tile = new ManagerItem(1, roomId, caption, iconName, true, QColor(0x1F, 0x29, 0x33), kTileWidth,
                                     kTileHeight, groupBox);
        connect(tile, &ManagerItem::signalsEdit, this, &PageSettingRoomManager::slotsEdit);
        connect(tile, &ManagerItem::signalsDelete, this, &PageSettingRoomManager::slotsDelete);
        m_tiles.append(tile);
    }
    query.finish();

    auto* add = new ManagerItem(0, 0, QString(), QString(), false, QColor(0x3D, 0x53, 0x66), kTileWidth, kTileHeight,
                                groupBox);
    connect(add, &ManagerItem::signalsEdit, this, &PageSettingRoomManager::slotsEdit);
    m_tiles.append(add);

    showTiles(geometry.columns);
}

void PageSettingRoomManager::slotsEdit(int type, int id)
{
    if (type == 1) {
        emit gl_socket.signalsPageIdChanged(tr("Edit Room"), tr("Edit Room"), QString::number(id), tr("1"));
    } else if (type == 0) {
        RoomAddDlg dlg(nullptr);
        if (dlg.exec() == QDialog::Accepted)
            updatelist();
    }
}

void PageSettingRoomManager::slotsDelete(int type, int id)
{
    if (type != 1)
        return;
    QString roomName;
    if (!getTextFromDb("select room_name from tbl_room where room_id=?", {id}, "room_name", roomName))
        return;
    OVUMessageBox box(QString("Are you sure to delete room %1 and all the information associated with it?").arg(roomName),
                      500, 160, ovuMessageBoxCancelOk, nullptr);
    if (box.exec() != QDialog::Accepted)
        return;
    if (!removeRoom(id))
        emit gl_socket.signalsInformation(tr("Failed to delete the room!"));
    updatelist();
}
