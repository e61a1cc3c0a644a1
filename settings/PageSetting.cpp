#include "settings/PageSetting.h"

#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "shell/SettingItem.h"
#include "shell/TileGrid.h"
#include "store/StoreGlobals.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

const int kTileSize = 256;

} // namespace

PageSetting::PageSetting(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");

    canvas = new QtMaterialCanvas(Qt::Vertical, this);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);

    preInit();
}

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
    const TileGrid geometry = tileGridFor(screen_cx, kTileSize);
    m_grid = new QGridLayout;
    m_grid->setSizeConstraint(QLayout::SetNoConstraint);
    m_grid->setHorizontalSpacing(geometry.spacing);
    m_grid->setVerticalSpacing(20);

    const QStringList captions = tileCaptions();
    const QStringList pictures = tilePictures();
    QList<QWidget*> widgets;
    for (int i = 0; i < captions.size(); ++i) {
        const int picture = captions.at(i) == tr("3D View Manager") ? 160 : 128;
        SettingItem* tile = new SettingItem(captions.at(i), pictures.at(i), picture, picture, kTileSize, kTileSize,
                                            nullptr);
        m_tiles.append(tile);
        widgets.append(tile);
    }
    placeTiles(m_grid, widgets, geometry.columns);
    groupBox->setLayout(m_grid);
}
