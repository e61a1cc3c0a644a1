#include "settings/PageSettingRoomManager.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "settings/RoomAddDlg.h"
#include "shell/ManagerItem.h"
#include "shell/OVUMessageBox.h"
#include "shell/TileGrid.h"
#include "store/QueryHelpers.h"
#include "store/RoomRemoval.h"
#include "store/StoreGlobals.h"

#include <QGridLayout>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

constexpr int kTileWidth = 300;
constexpr int kTileHeight = 160;

} // namespace

PageSettingRoomManager::PageSettingRoomManager(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");
    canvas = new QtMaterialCanvas(Qt::Vertical, this);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);

    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageSettingRoomManager::slotsPageEnter);
}

PageSettingRoomManager::~PageSettingRoomManager() = default;

QList<ManagerItem*> PageSettingRoomManager::tiles() const
{
    return m_tiles;
}

void PageSettingRoomManager::slotsPageEnter()
{
    if (isVisible())
        updatelist();
}

void PageSettingRoomManager::updatelist()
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
    QSqlQuery query = gl_sqlite3db.execQuery(tr("select * from tbl_room order by region_id asc,floor_id asc,room_id asc"));
    while (query.next()) {
        const QString roomName = query.value("room_name").toString();
        const QString iconName = query.value("icon_name").toString();
        const int roomId = query.value("room_id").toInt();
        const int floorId = query.value("floor_id").toInt();
        const int regionId = query.value("region_id").toInt();
        QString regionName, floorName;
        getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name", regionName);
        getTextFromDb("select floor_name from tbl_floor where region_id=? and floor_id=?", {regionId, floorId},
                      "floor_name", floorName);
        const QString caption = QString("%1-%2-%3").arg(regionName, floorName, roomName);
        auto* tile = new ManagerItem(1, roomId, caption, iconName, true, QColor(0x1F, 0x29, 0x33), kTileWidth,
                                     kTileHeight, groupBox);
        connect(tile, &ManagerItem::signalsEdit, this, &PageSettingRoomManager::slotsEdit);
        connect(tile, &ManagerItem::signalsDelete, this, &PageSettingRoomManager::slotsDelete);
        m_tiles.append(tile);
        placed.append(tile);
    }
    query.finish();

    auto* add = new ManagerItem(0, 0, QString(), QString(), false, QColor(0x3D, 0x53, 0x66), kTileWidth, kTileHeight,
                                groupBox);
    connect(add, &ManagerItem::signalsEdit, this, &PageSettingRoomManager::slotsEdit);
    m_tiles.append(add);
    placed.append(add);

    placeTiles(m_grid, placed, geometry.columns);
    if (groupBox->layout() != m_grid)
        groupBox->setLayout(m_grid);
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
