#include "settings/PageSetting3DViewManager.h"

#include "link/BroadcastSocket.h"
#include "setup/SetupPageForm.h"
#include "shell/ManagerItem.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QSqlQuery>

namespace {

constexpr int kTileWidth = 300;
constexpr int kTileHeight = 160;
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
    const TileGrid geometry = clearTiles(kTileWidth);

    QSqlQuery query =
        gl_sqlite3db.execQuery(tr("select * from tbl_room order by region_id asc,floor_id asc,room_id asc"));
    while (query.next()) {
        const QString roomName = query.value("room_name").toString();
        const int roomId = query.value("room_id").toInt();
        const int floorId = query.value("floor_id").toInt();
        const int regionId = query.value("region_id").toInt();
        QString iconName;
        if (!getTextFromDb("select icon_name from tbl_3d_view_manager where room_id=?", {roomId}, "icon_name",
                           iconName)) {
            iconName = kDefaultPicture;
            gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)",
                                 {iconName, roomId});
        }

        const QString caption = roomCaption(regionId, floorId, roomName);
        auto* tile = new ManagerItem(2, roomId, caption, iconName, false, QColor(0x1F, 0x29, 0x33), kTileWidth,
                                     kTileHeight, nullptr);
        connect(tile, &ManagerItem::signalsEdit, this, &PageSetting3DViewManager::slotsEdit);
        m_tiles.append(tile);
    }
    query.finish();

    showTiles(geometry.columns);
}

void PageSetting3DViewManager::slotsEdit(int type, int id)
{
    if (type != 2)
        return;
    emit gl_socket.signalsPageIdChanged(tr("3D View Setting"), tr("3D View Setting"), QString::number(id), "");
}
