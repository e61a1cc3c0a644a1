#pragma once

#include "settings/TileGridPage.h"
#include "store/Records.h"

#include <functional>

class ManagerItem;
class QSqlQuery;

// A tile page of ManagerItem tiles, built again each time the page is entered while shown.
// A tile's press reaches slotsEdit, a deletable tile's delete icon slotsDelete.
class ManagerTilePage : public TileGridPage
{
    Q_OBJECT

public:
    ManagerTilePage(QString id, QString name, QWidget* parent);
    ~ManagerTilePage() override;

    // The tiles in grid order; empty before the first build.
    QList<ManagerItem*> tiles() const { return m_tiles; }

public slots:
    void slotsPageEnter();
    virtual void updatelist() = 0;
    virtual void slotsEdit(int type, int id) = 0;
    virtual void slotsDelete(int type, int id);

protected:
    // Drops the tiles of an earlier build; the tiles that follow are this large.
    void clearTiles(int tileWidth, int tileHeight);
    // Appends a tile in the tile colour.
    ManagerItem* addTile(int type, int id, const QString& caption, const QString& picture, bool deletable);
    // Appends the "add" tile.
    void addAddTile();
    // Appends one tile per room, by region, floor and room, captioned "region-floor-room";
    // picture gives a room's picture from its tbl_room row.
    void addRoomTiles(int type, bool deletable, const std::function<QString(const QSqlQuery&)>& picture);
    // Places the tiles added since clearTiles.
    void showTiles();

    // Room tiles.
    static constexpr int kRoomTileWidth = 300;
    static constexpr int kRoomTileHeight = 160;

private:
    // "region-floor-room" of a room.
    static QString roomCaption(int regionId, int floorId, const QString& roomName);

    QList<ManagerItem*> m_tiles;
    QSize tileSize;
    TileGrid gridShape;
};
