#pragma once

#include "settings/TileGridPage.h"

class SettingItem;

// The "Setting" page: one tile per settings page; a tile's caption is the page id it opens.
class PageSetting : public TileGridPage
{
    Q_OBJECT

public:
    PageSetting(QString id, QString name, QWidget* parent);

    QList<SettingItem*> tiles() const { return m_tiles; }

    // Captions (page ids) and pictures of the tiles, in grid order.
    static QStringList tileCaptions();
    static QStringList tilePictures();

private:
    void preInit();

    QList<SettingItem*> m_tiles;
};
