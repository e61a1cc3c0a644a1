#include "settings/ManagerTilePage.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialGroupBox.h"
#include "shell/ManagerItem.h"
#include "store/QueryHelpers.h"

#include <QGridLayout>

ManagerTilePage::ManagerTilePage(QString id, QString name, QWidget* parent)
    : TileGridPage(id, name, parent)
{
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &ManagerTilePage::slotsPageEnter);
}

ManagerTilePage::~ManagerTilePage() = default;

void ManagerTilePage::slotsPageEnter()
{
    if (isVisible())
        updatelist();
}

TileGrid ManagerTilePage::clearTiles(int tileWidth)
{
    if (m_grid) {
        for (ManagerItem* tile : groupBox->findChildren<ManagerItem*>()) {
            m_grid->removeWidget(tile);
            tile->hide();
            tile->deleteLater();
        }
    }
    m_tiles.clear();
    return makeGrid(tileWidth);
}

void ManagerTilePage::showTiles(int columns)
{
    QList<QWidget*> placed;
    for (ManagerItem* tile : qAsConst(m_tiles))
        placed.append(tile);
    TileGridPage::showTiles(placed, columns);
}

QString ManagerTilePage::roomCaption(int regionId, int floorId, const QString& roomName)
{
    QString regionName, floorName;
    getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name",
                  regionName);
    getTextFromDb("select floor_name from tbl_floor where region_id=? and floor_id=?", {regionId, floorId},
                  "floor_name", floorName);
    return QString("%1-%2-%3").arg(regionName, floorName, roomName);
}
