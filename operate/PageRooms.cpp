/*
 * Shows the rooms as tiles and opens a room's page when its tile reports an edit. PageRoomTiles
 * does the work for both pages, and tileKind decides where the picture comes from and which page
 * opens. When signalsPageEnter arrives and the page is visible, updatelist drops the old tiles and
 * builds new ones from tbl_room. A tile's signalsEdit leads to slotsEdit, which reads the room
 * again and emits signalsPageIdChanged on gl_socket.
 */
#include "PageRooms.h"

#include <QGridLayout>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QVariant>

#include "PageForm.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "shell/ManagerItem.h"
#include "shell/TileGrid.h"
#include "store/CppSQLite3DB.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

namespace {
const char* const kDefault3DView = "3d_view_01";

// Floors are looked up by region and floor id together. The three-string arg() replaces its
// markers in one pass, so a region name containing "%2" is not expanded again.
QString roomCaption(int regionId, int floorId, const QString& roomName)
{
    QString region, floor;
    getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name", region);
    getTextFromDb("select floor_name from tbl_floor where region_id=? and floor_id=?", {regionId, floorId},
                  "floor_name", floor);
    return QString("%1-%2-%3").arg(region, floor, roomName);
}
} // namespace

PageRoomTiles::PageRoomTiles(const char* className, int tileKind, QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent), tileKind(tileKind), ui(new PageForm(className))
{
    ui->setupUi(this);
    listBox = new QtMaterialGroupBox;
    listBox->setTitle(QString());
    listBox->setStyleSheet("QGroupBox{border:none;}");
    auto* canvas = new QtMaterialCanvas(Qt::Vertical, this);
    canvas->setWidget(listBox);
    canvas->setWidgetResizable(true);
    auto* layout = new QVBoxLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
    setLayout(layout);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageRoomTiles::slotsPageEnter);
}

// The form is not part of the widget tree, so it has to be deleted here.
PageRoomTiles::~PageRoomTiles()
{
    delete ui;
}

QList<ManagerItem*> PageRoomTiles::tiles() const
{
    return listBox->findChildren<ManagerItem*>();
}

// Null until the first updatelist has installed a grid, which is how updatelist recognises its
// first run.
QGridLayout* PageRoomTiles::tileGrid() const
{
    return qobject_cast<QGridLayout*>(listBox->layout());
}

void PageRoomTiles::slotsPageEnter()
{
    // gl_socket is shared between pages, so a hidden page ignores the signal and does not rebuild
    // its tiles.
    if (isVisible())
        updatelist();
}

// Room tiles use the room's own icon. The 3D view keeps its pictures in a separate table, and a
// room without a row there gets one with the default picture, so merely listing the rooms can
// write to the database. The next call then finds that row.
QString PageRoomTiles::pictureOf(int roomId, const QString& iconName)
{
    if (tileKind == ManagerItemRoom)
        return iconName;
    const QString sql = "select icon_name from tbl_3d_view_manager where room_id=?";
    if (isRecordExist(sql, {roomId})) {
        QString name;
        getTextFromDb(sql, {roomId}, "icon_name", name);
        return name;
    }
    gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)",
                         {QString(kDefault3DView), roomId});
    return kDefault3DView;
}

void PageRoomTiles::updatelist()
{
    const TileGrid geometry = tileGridFor(screen_cx, 300);
    QGridLayout* grid = tileGrid();
    if (grid) {
        for (ManagerItem* tile : tiles()) {
            grid->removeWidget(tile);
            tile->hide();
            // Without a parent the tile is no longer found by tiles(), even though deleteLater
            // removes it only once control is back in the event loop. This also lets a tile finish
            // a signal it is still sending.
            tile->setParent(nullptr);
            tile->deleteLater();
        }
    } else {
        grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->setHorizontalSpacing(geometry.spacing);
        grid->setVerticalSpacing(20);
    }
    QList<QWidget*> list;
    QSqlQuery q = gl_sqlite3db.execQuery(tr("select * from tbl_room order by region_id asc,floor_id asc,room_id asc"));
    while (q.next()) {
        const int roomId = q.value("room_id").toInt();
        const QString roomName = q.value("room_name").toString();
        const QString caption = roomCaption(q.value("region_id").toInt(), q.value("floor_id").toInt(), roomName);
        const QString picture = pictureOf(roomId, q.value("icon_name").toString());
        // Tiles are created without a parent and get the list box as theirs through the grid.
        auto* tile = new ManagerItem(tileKind, roomId, caption, picture, false, QColor(31, 41, 51), 300, 160, nullptr);
        tile->setRoomName(roomName);
        connect(tile, &ManagerItem::signalsEdit, this, &PageRoomTiles::slotsEdit);
        list << tile;
    }
    placeTiles(grid, list, geometry.columns);
    if (list.isEmpty()) {
        // Without rooms the free width lies right of where a full first row would end.
        grid->setColumnStretch(0, 0);
        // With 4 columns, column 0 loses its stretch and column 4, just past a full row, receives
        // it.
        grid->setColumnStretch(geometry.columns, 1);
    }
    // Takes effect on the first run only; afterwards the box already has this grid and Qt ignores
    // the call.
    listBox->setLayout(grid);
}

void PageRoomTiles::slotsEdit(int type, int id)
{
    if (type != tileKind)
        return;
    const QString sql = "select * from tbl_room where room_id=?";
    // The room may have been removed since the tile was built, in which case nothing opens.
    if (!isRecordExist(sql, {id}))
        return;
    QString roomName;
    getTextFromDb(sql, {id}, "room_name", roomName);
    const QString caption =
        roomCaption(getValueFromDb(sql, {id}, "region_id"), getValueFromDb(sql, {id}, "floor_id"), roomName);
    if (tileKind == ManagerItemRoom)
        emit gl_socket.signalsPageIdChanged("Operate Room", caption, QString::number(id), tr("1"));
    else
        emit gl_socket.signalsPageIdChanged("Operate Room 3D View", caption, QString::number(id), QString());
}

PageRooms::PageRooms(QString id, QString name, QWidget* parent)
    : PageRoomTiles("PageRooms", ManagerItemRoom, id, name, parent)
{
}

Page3DView::Page3DView(QString id, QString name, QWidget* parent)
    : PageRoomTiles("Page3DView", ManagerItem3DView, id, name, parent)
{
}
