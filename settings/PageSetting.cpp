/*
 * Fills the settings page with one tile per caption, in list order, as soon as it is constructed,
 * taking captions and pictures from two parallel lists joined by index.
 */
#include "settings/PageSetting.h"

#include "shell/SettingItem.h"

namespace {

const int kTileSize = 256;

} // namespace

PageSetting::PageSetting(QString id, QString name, QWidget* parent)
    : TileGridPage(id, name, parent)
{
    preInit();
}

// Entry i belongs to entry i of tilePictures, so both lists must keep the same length and order; a
// missing picture would make at(i) run out of range.
QStringList PageSetting::tileCaptions()
{
    return {tr("Project Setting"),       tr("Rooms Manager"),   tr("Message Manager"), tr("Change Device Address"),
            tr("Network Setting"),       tr("3D View Manager"), tr("About")};
}

QStringList PageSetting::tilePictures()
{
    return {tr(":/myImages/png/settings/icon-settings-projectsettings.png"),
            tr(":/myImages/png/settings/icon-settings-roomsmanager.png"),
            tr(":/myImages/png/settings/icon-settings-messagemanager.png"),
            tr(":/myImages/png/settings/icon-settings-deviceaddress.png"),
            tr(":/myImages/png/settings/icon-settings-networksetting.png"),
            tr(":/myImages/png/settings/icon-settings-3dview.png"),
            tr(":/myImages/png/settings/icon-settings-about.png")};
}

void PageSetting::preInit()
{
    const TileGrid geometry = makeGrid(kTileSize);

    const QStringList captions = tileCaptions();
    const QStringList pictures = tilePictures();
    QList<QWidget*> widgets;
    for (int i = 0; i < captions.size(); ++i) {
        // The comparison uses tr because the captions are already translated. This tile gets
        // picture size 160, the others 128.
        const int picture = captions.at(i) == tr("3D View Manager") ? 160 : 128;
        SettingItem* tile = new SettingItem(captions.at(i), pictures.at(i), picture, picture, kTileSize, kTileSize,
                                            nullptr);
        m_tiles.append(tile);
        widgets.append(tile);
    }
    showTiles(widgets, geometry.columns);
}
