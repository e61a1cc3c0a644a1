/*
 * Rebuilds a grid of manager tiles whenever the page is entered while visible. A subclass's
 * updatelist() is expected to call clearTiles() first, which fixes tile size and column count,
 * then add tiles in the wanted order, and finish with showTiles(). Presses on the tiles arrive in
 * the subclass through the virtual slots.
 */
#include "settings/ManagerTilePage.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialGroupBox.h"
#include "shell/ManagerItem.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QGridLayout>
#include <QSqlQuery>

ManagerTilePage::ManagerTilePage(QString id, QString name, QWidget* parent)
    : TileGridPage(id, name, parent)
{
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &ManagerTilePage::slotsPageEnter);
}

ManagerTilePage::~ManagerTilePage() = default;

void ManagerTilePage::slotsPageEnter()
{
    // The socket's signal is not tied to one page, so hidden pages skip the rebuild.
    if (isVisible())
        updatelist();
}

// Does nothing by default, so pages without deletable tiles need not override it.
void ManagerTilePage::slotsDelete(int, int) {}

void ManagerTilePage::clearTiles(int tileWidth, int tileHeight)
{
    if (m_grid) {
        for (ManagerItem* tile : groupBox->findChildren<ManagerItem*>()) {
            m_grid->removeWidget(tile);
            tile->hide();
            // Deletion waits for the event loop, so a rebuild begun from a tile's own signal does
            // not destroy the sender while it is still emitting.
            tile->deleteLater();
        }
    }
    m_tiles.clear();
    tileSize = QSize(tileWidth, tileHeight);
    gridShape = makeGrid(tileWidth);
}

// Uses the size set by clearTiles(). The returned tile is already in the list and belongs to the
// group box; callers may set more on it, as addRoomTiles() does.
ManagerItem* ManagerTilePage::addTile(int type, int id, const QString& caption, const QString& picture,
                                      bool deletable)
{
    auto* tile = new ManagerItem(type, id, caption, picture, deletable, QColor(0x1F, 0x29, 0x33), tileSize.width(),
                                 tileSize.height(), groupBox);
    connect(tile, &ManagerItem::signalsEdit, this, &ManagerTilePage::slotsEdit);
    if (deletable)
        connect(tile, &ManagerItem::signalsDelete, this, &ManagerTilePage::slotsDelete);
    m_tiles.append(tile);
    return tile;
}

void ManagerTilePage::addAddTile()
{
    // Has type 0 and id 0 and reports to slotsEdit like the others, so slotsEdit has to tell it
    // apart from real entries.
    auto* add = new ManagerItem(0, 0, QString(), QString(), false, QColor(0x3D, 0x53, 0x66), tileSize.width(),
                                tileSize.height(), groupBox);
    connect(add, &ManagerItem::signalsEdit, this, &ManagerTilePage::slotsEdit);
    m_tiles.append(add);
}

void ManagerTilePage::addRoomTiles(int type, bool deletable, const std::function<QString(const QSqlQuery&)>& picture)
{
    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_room order by region_id asc,floor_id asc,room_id asc");
    while (query.next()) {
        const QString roomName = query.value("room_name").toString();
        const QString caption =
            roomCaption(query.value("region_id").toInt(), query.value("floor_id").toInt(), roomName);
        // picture is called while the query stands on this room's row, so it can read any tbl_room
        // column but must not keep the reference.
        addTile(type, query.value("room_id").toInt(), caption, picture(query), deletable)->setRoomName(roomName);
    }
    query.finish();
}

void ManagerTilePage::showTiles()
{
    QList<QWidget*> placed;
    for (ManagerItem* tile : qAsConst(m_tiles))
        placed.append(tile);
    // The column count dates from clearTiles(), not from the page's width at this moment.
    TileGridPage::showTiles(placed, gridShape.columns);
}

// Runs two lookups per call, so 20 rooms cost 40 on top of the room query. The floor is looked up
// by region and floor id together.
QString ManagerTilePage::roomCaption(int regionId, int floorId, const QString& roomName)
{
    QString regionName, floorName;
    getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name",
                  regionName);
    getTextFromDb("select floor_name from tbl_floor where region_id=? and floor_id=?", {regionId, floorId},
                  "floor_name", floorName);
    // Home, Ground and Kitchen give "Home-Ground-Kitchen"; an empty name keeps its dash. Passing
    // all three in one arg() call keeps a "%1" inside a name from being replaced.
    return QString("%1-%2-%3").arg(regionName, floorName, roomName);
}
