#pragma once

#include "settings/TileGridPage.h"

class ManagerItem;

// A tile page of ManagerItem tiles, built again each time the page is entered while shown.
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

protected:
    // Drops the tiles of an earlier build; gives the grid geometry for tiles this wide.
    TileGrid clearTiles(int tileWidth);
    // Places the tiles added since clearTiles.
    void showTiles(int columns);

    // "region-floor-room" of a room.
    static QString roomCaption(int regionId, int floorId, const QString& roomName);

    QList<ManagerItem*> m_tiles;
};
