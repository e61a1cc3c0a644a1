#include "settings/PageSetting3DViewManager.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "setup/SetupPageForm.h"
#include "shell/ManagerItem.h"
#include "shell/TileGrid.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QGridLayout>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

constexpr int kTileWidth = 300;
constexpr int kTileHeight = 160;
const char* const kDefaultPicture = "3d_view_01";

} // namespace

PageSetting3DViewManager::PageSetting3DViewManager(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
    SetupPageForm("PageSetting3DViewManager").setupUi(this);

    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");
    canvas = new QtMaterialCanvas(Qt::Vertical, this);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);

    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageSetting3DViewManager::slotsPageEnter);
}

PageSetting3DViewManager::~PageSetting3DViewManager() = default;

void PageSetting3DViewManager::slotsPageEnter()
{
    if (isVisible())
        updatelist();
}

void PageSetting3DViewManager::updatelist()
{
    const TileGrid geometry = tileGridFor(screen_cx, kTileWidth);
    if (m_grid) {
        for (ManagerItem* tile : groupBox->findChildren<ManagerItem*>()) {
            m_grid->removeWidget(tile);
            tile->hide();
            tile->deleteLater();
        }
    } else {
        m_grid = new QGridLayout;
        m_grid->setSizeConstraint(QLayout::SetNoConstraint);
        m_grid->setHorizontalSpacing(geometry.spacing);
        m_grid->setVerticalSpacing(20);
    }
    m_tiles.clear();

    QList<QWidget*> placed;
    QSqlQuery query =
        gl_sqlite3db.execQuery(tr("select * from tbl_room order by region_id asc,floor_id asc,room_id asc"));
    while (query.next()) {
        const QString roomName = query.value("room_name").toString();
        const int roomId = query.value("room_id").toInt();
        const int floorId = query.value("floor_id").toInt();
        const int regionId = query.value("region_id").toInt();
        QString regionName, floorName;
        getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name", regionName);
        getTextFromDb("select floor_name from tbl_floor where region_id=? and floor_id=?", {regionId, floorId},
                      "floor_name", floorName);

        QString iconName;
        if (!getTextFromDb("select icon_name from tbl_3d_view_manager where room_id=?", {roomId}, "icon_name",
                           iconName)) {
            iconName = kDefaultPicture;
            gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)",
                                 {iconName, roomId});
        }

        const QString caption = QString("%1-%2-%3").arg(regionName, floorName, roomName);
        auto* tile = new ManagerItem(2, roomId, caption, iconName, false, QColor(0x1F, 0x29, 0x33), kTileWidth,
                                     kTileHeight, nullptr);
        connect(tile, &ManagerItem::signalsEdit, this, &PageSetting3DViewManager::slotsEdit);
        m_tiles.append(tile);
        placed.append(tile);
    }
    query.finish();

    placeTiles(m_grid, placed, geometry.columns);
    if (groupBox->layout() != m_grid)
        groupBox->setLayout(m_grid);
}

void PageSetting3DViewManager::slotsEdit(int type, int id)
{
    if (type != 2)
        return;
    emit gl_socket.signalsPageIdChanged(tr("3D View Setting"), tr("3D View Setting"), QString::number(id), "");
}
