/*
 * Shows one room as a strip: a caption and a scrolling box of its devices of one kind, painted
 * over the room's picture. The constructor reads the names, builds the layout and calls loadDevice
 * once. A page starts a refresh with getStatus, at once or after a delay, then asks status until
 * it is true and answered for the outcome. Building, starting and querying the items is left to
 * RoomDevices.
 */
#include "RoomItem.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

#include "RoomDevices.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "shell/PictureCache.h"
#include "shell/TileGrid.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

RoomItem::RoomItem(int room_id, int kind, QWidget* parent) : QWidget(parent), room_id(room_id), kind(kind)
{
    const QString roomSql = "select * from tbl_room where room_id=?";
    // The region and floor ids have to be read first, since the name queries below depend on them.
    const int floorId = getValueFromDb(roomSql, {room_id}, "floor_id");
    const int regionId = getValueFromDb(roomSql, {room_id}, "region_id");
    QString roomName, regionName, floorName;
    getTextFromDb(roomSql, {room_id}, "room_name", roomName);
    getTextFromDb(roomSql, {room_id}, "icon_name", iconName);
    getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name", regionName);
    getTextFromDb("select floor_name from tbl_floor where floor_id=? and region_id=?", {floorId, regionId},
                  "floor_name", floorName);

    labelTitle = new QtMaterialLabel(QString("%1-%2-%3").arg(regionName, floorName, roomName));
    box = new QtMaterialGroupBox;
    box->setTitle(QString());
    box->setStyleSheet("QGroupBox{border:none;}");
    auto* canvas = new QtMaterialCanvas(Qt::Horizontal, this);
    canvas->setWidget(box);
    canvas->setWidgetResizable(true);

    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(labelTitle, 0, 0);
    layout->addWidget(canvas, 1, 0);
    layout->setRowStretch(1, 1);
    setLayout(layout);
    // The height of a strip with one row. It must be set before loadDevice, which raises it for
    // more rows.
    setFixedHeight(400);

    // A delayed start fires once; a repeating timer would restart the items again and again.
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &RoomItem::startRefresh);
    // A start still pending when the page stops its refresh must not poll a page left.
    connect(&gl_socket, &BroadcastSocket::signalsStopRefresh, this, &RoomItem::slotsStopRefresh);
    loadDevice();
}

QString RoomItem::title() const
{
    return labelTitle->text();
}

QList<QWidget*> RoomItem::items() const
{
    return RoomDevices::itemsBelow(this, kind);
}

void RoomItem::loadDevice()
{
    const RoomDevices::Placement placement = RoomDevices::placementOf(kind);
    // The strip takes the column spacing of the Grid placement for every kind, also where the
    // items are stacked or single.
    grid = RoomDevices::newItemGrid(RoomDevices::Placement::Grid);
    const int columns = RoomDevices::itemGrid().columns;
    const QList<QWidget*> list = RoomDevices::buildItems(kind, room_id, RoomDevices::stripItemColor());
    // placeItems is skipped for a kind without placement; the empty first row just takes the
    // height.
    if (placement == RoomDevices::Placement::None)
        grid->setRowStretch(0, 1);
    else
        RoomDevices::placeItems(grid, list, placement, columns);
    box->setLayout(grid);
    // The strip grows with its rows so that a room with many devices is shown whole.
    const int rows = placement == RoomDevices::Placement::Grid
        ? (list.size() + columns - 1) / columns
        : list.size();
    // The row count is rounded up: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows and a height
    // of 400 + 2 * 340 = 1080. With one row or none the strip stays at 400.
    if (rows > 1)
        setFixedHeight(400 + (rows - 1) * (320 + 20));
}

// A new request replaces a start that is still waiting. With 0 or less the items are started
// before the call returns.
void RoomItem::getStatus(int ms)
{
    timer.stop();
    if (ms <= 0)
        startRefresh();
    else
        timer.start(ms);
}

void RoomItem::startRefresh()
{
    // A direct call may overtake a delayed start, which would otherwise start the items a second
    // time.
    if (timer.isActive())
        timer.stop();
    int i = 0;
    for (QWidget* item : items())
        RoomDevices::startItem(item, 100 * i++);
}

// Cancels only a start that is still waiting; items already polling are not touched here.
void RoomItem::slotsStopRefresh()
{
    timer.stop();
}

// A strip without items is done as soon as no start is pending.
bool RoomItem::status() const
{
    // Items whose start is still pending have not been asked in this refresh.
    if (timer.isActive())
        return false;
    for (QWidget* item : items()) {
        if (!RoomDevices::itemDone(item))
            return false;
    }
    return true;
}

// Stops at the first item without an answer. The result describes a finished refresh, so status()
// should be true first. An empty strip counts as answered.
bool RoomItem::answered() const
{
    for (QWidget* item : items()) {
        if (!RoomDevices::itemAnswered(item))
            return false;
    }
    return true;
}

void RoomItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width(), height()), 10, 10);
    // Set before the picture is drawn so that its corners are cut to a radius of 10.
    painter.setClipPath(clip);

    QString name = iconName;
    QString picture;
    // Names containing "photo" are user pictures with a .png ending, so "photo3" becomes
    // "photo3.png". Others are built-in resources: "kitchen" becomes
    // ":/myImages/jpg/room/kitchen.jpg".
    if (name.contains("photo")) {
        if (!name.contains(".png"))
            name += ".png";
        // Only a plain file name inside the project folder is read; a missing one draws nothing.
        picture = PictureCache::instance().userPicturePath(name);
    } else if (!name.isEmpty()) {
        if (!name.contains(".jpg"))
            name += ".jpg";
        // A name that fails the check leaves the picture path empty.
        if (isValidProjectName(name))
            picture = ":/myImages/jpg/room/" + name;
    }
    PictureCache::draw(painter, QRect(0, 0, width(), height()), picture);

    // A dark backing under the caption keeps it legible on a pale picture.
    const QString caption = labelTitle->text();
    if (!caption.isEmpty()) {
        const QFontMetrics metrics(labelTitle->font());
        // The backing ends with the text, or with the label where the caption is longer than the
        // label is wide.
        const int textWidth = qMin(metrics.horizontalAdvance(caption), labelTitle->width());
        // Centred on the label's height: a 40-pixel label with 20-pixel text puts the top 10
        // pixels below the label's own. The label is a child widget and is painted afterwards, on
        // top of this.
        const QRect text(labelTitle->x(), labelTitle->y() + (labelTitle->height() - metrics.height()) / 2, textWidth,
                         metrics.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRoundedRect(text.adjusted(-6, -2, 6, 2), 4, 4);
    }
    // The painter has to be finished before the base class handles the event, as a widget can have
    // only one active painter.
    painter.end();
    QWidget::paintEvent(event);
}
