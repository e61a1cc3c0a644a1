#include "HomeManagerItem.h"

#include <QGridLayout>
#include <QPainter>
#include <QSqlQuery>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialStyle.h"
#include "shell/ManagerItem.h"
#include "shell/RoundedBackground.h"
#include "shell/TileGrid.h"
#include "store/StoreGlobals.h"

namespace {

// Picture and caption of a shortcut tile.
void paintShortcut(QWidget* tile, const QRect& pictureRect, const QString& picture, const QString& caption)
{
    QPainter painter(tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QImage image(picture);
    if (!image.isNull())
        painter.drawImage(pictureRect, image);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    painter.setPen(Qt::white);
    const int w = tile->width();
    const int h = tile->height();
    painter.drawText(QRect(0, h - 21, w, 20), Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom,
                     QFontMetrics(painter.font()).elidedText(caption, Qt::ElideRight, w));
}

// "region-floor-room" of a room; a missing region or floor leaves its part empty.
QString roomAddress(const QString& regionName, const QString& floorName, const QString& roomName)
{
    return QString("%1-%2-%3").arg(regionName, floorName, roomName);
}

// The rooms with their region and floor names (the first matching row of each), in
// region, floor and room order.
const char* const kRoomsSql =
    "select r.room_id,r.room_name,r.icon_name,"
    "(select region_name from tbl_region where region_id=r.region_id limit 1) as region_name,"
    "(select floor_name from tbl_floor where region_id=r.region_id and floor_id=r.floor_id limit 1) as floor_name "
    "from tbl_room r";

} // namespace

HomeManagerItem::HomeManagerItem(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(300);
    m_rooms = new QtMaterialGroupBox("", nullptr);
    m_rooms->setStyleSheet("QGroupBox{border:none;}");

    auto* canvas = new QtMaterialCanvas(Qt::Horizontal, nullptr);
    canvas->setWidget(m_rooms);
    canvas->setWidgetResizable(true);

    auto* grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(new HomeManager3DViewIconItem(nullptr), 0, 0);
    grid->addWidget(new HomeManagerRoomsIconItem(nullptr), 1, 0);
    grid->addWidget(canvas, 0, 1, 2, 1);
    grid->setColumnStretch(1, 1);
    setLayout(grid);

    connect(&gl_socket, &BroadcastSocket::signalsProjectStateChanged, this,
            &HomeManagerItem::slotsProjectStateChanged);
}

QWidget* HomeManagerItem::roomContainer() const
{
    return m_rooms;
}

void HomeManagerItem::slotsProjectStateChanged()
{
    updatelist();
}

void HomeManagerItem::updatelist()
{
    const TileGrid geometry = tileGridFor(screen_cx - 128, 300);
    auto* grid = qobject_cast<QGridLayout*>(m_rooms->layout());
    if (!grid) {
        grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->setHorizontalSpacing(geometry.spacing);
        grid->setVerticalSpacing(20);
        m_rooms->setLayout(grid);
    } else {
        for (ManagerItem* item : m_rooms->findChildren<ManagerItem*>()) {
            grid->removeWidget(item);
            item->hide();
            item->deleteLater();
        }
    }

    QList<QWidget*> tiles;
    QSqlQuery query = gl_sqlite3db.execQuery(
        QString(kRoomsSql) + tr(" order by region_id asc,floor_id asc,room_id asc"));
    while (query.next()) {
        const QString roomName = query.value("room_name").toString();
        const QString caption =
            roomAddress(query.value("region_name").toString(), query.value("floor_name").toString(), roomName);
        auto* item = new ManagerItem(1, query.value("room_id").toInt(), caption,
                                     query.value("icon_name").toString(), false, QColor(31, 41, 51), 300, 160,
                                     nullptr);
        item->setRoomName(roomName);
        connect(item, &ManagerItem::signalsEdit, this, &HomeManagerItem::slotsEdit);
        tiles.append(item);
    }
    query.finish();
    placeTiles(grid, tiles, geometry.columns);
}

void HomeManagerItem::slotsEdit(int type, int id)
{
    if (type != 1)
        return;
    QSqlQuery query = gl_sqlite3db.execQuery(QString(kRoomsSql) + " where r.room_id=?", {id});
    if (!query.next())
        return;
    const QString name = roomAddress(query.value("region_name").toString(), query.value("floor_name").toString(),
                                     query.value("room_name").toString());
    query.finish();
    emit gl_socket.signalsPageIdChanged(tr("Operate Room"), name, QString::number(id), tr("1"));
}

void HomeManagerItem::paintEvent(QPaintEvent* event)
{
    paintRoundedBackground(this, QColor(61, 83, 102));
    QWidget::paintEvent(event);
}

HomeManager3DViewIconItem::HomeManager3DViewIconItem(QWidget* parent) : DynamicWidget(QColor(61, 83, 102), parent)
{
    setFixedSize(128, 128);
    connect(this, &DynamicWidget::signalsPressed, this, &HomeManager3DViewIconItem::slotsPressed);
}

void HomeManager3DViewIconItem::paintEvent(QPaintEvent* event)
{
    DynamicWidget::paintEvent(event);
    paintShortcut(this, QRect((width() - 96) / 2, (height() - 116) / 2, 96, 96),
                  tr(":/myImages/png/settings/icon-settings-3dview.png"), tr("3D View"));
}

void HomeManager3DViewIconItem::slotsPressed()
{
    emit gl_socket.signalsPageIdChanged(tr("3D View"), tr("3D View"), "", "");
}

HomeManagerRoomsIconItem::HomeManagerRoomsIconItem(QWidget* parent) : DynamicWidget(QColor(61, 83, 102), parent)
{
    setFixedSize(128, 128);
    connect(this, &DynamicWidget::signalsPressed, this, &HomeManagerRoomsIconItem::slotsPressed);
}

void HomeManagerRoomsIconItem::paintEvent(QPaintEvent* event)
{
    DynamicWidget::paintEvent(event);
    paintShortcut(this, QRect((width() - 64) / 2, (height() - 84) / 2, 64, 64),
                  tr(":/myImages/png/settings/icon-settings-roomsmanager.png"), tr("Rooms"));
}

void HomeManagerRoomsIconItem::slotsPressed()
{
    emit gl_socket.signalsPageIdChanged(tr("Rooms"), tr("Rooms"), "", "");
}
