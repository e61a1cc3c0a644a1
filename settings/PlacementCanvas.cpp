/*
 * Draws a room's picture with its device markers and lets a left-button press, move and release
 * carry a marker to a new place. The subclass owns the marker records and supplies the table
 * names, pictures and labels; a Marker holds only pointers, so writing through it changes the
 * subclass's record. The selected flag in the record is the whole drag state: the press sets it,
 * the move reads it, and the release clears it and stores the position. updatelist fills the
 * records and has to run before there is anything to drag.
 */
#include "settings/PlacementCanvas.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialStyle.h"
#include "setup/SetupPageForm.h"
#include "shell/MarkerPlaces.h"
#include "shell/PictureCache.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QSqlQuery>

#include <algorithm>

namespace {

constexpr int kBox = MarkerPlaces::kMarkerSize;
// The room's name is written from here.
const QPoint kNameAt(MarkerPlaces::kNameX, MarkerPlaces::kNameY);

// The suffix is looked for anywhere in the name: "sofa" becomes "sofa.png", while "sofa.png" stays
// as it is.
QString withPng(const QString& name)
{
    return name.contains(".png") ? name : name + ".png";
}

} // namespace

PlacementCanvas::PlacementCanvas(const char* className, QWidget* parent)
    : MyDialog(parent)
{
    SetupPageForm(className).setupUi(this);
}

PlacementCanvas::~PlacementCanvas() = default;

int PlacementCanvas::markerId(int index) const
{
    return index >= 0 && index < count() ? *marker(index).id : 0;
}

QPoint PlacementCanvas::markerPosition(int index) const
{
    // An index out of range gives (0, 0), which is also a corner a marker can be dragged to, so
    // the result alone does not tell the two apart.
    if (index < 0 || index >= count())
        return QPoint();
    const Marker m = marker(index);
    return QPoint(*m.xp1, *m.yp1);
}

bool PlacementCanvas::isMarkerSelected(int index) const
{
    return index >= 0 && index < count() && *marker(index).selected != 0;
}

QString PlacementCanvas::roomPicturePath(const QString& iconName)
{
    // The word "photo" anywhere in the name selects the user pictures: "photo_3" is looked up
    // there as "photo_3.png". Another name, such as "bedroom", gives the built-in path ending in
    // "3d_view/bedroom.png", which is returned without a check that it exists.
    const QString name = withPng(iconName);
    if (!iconName.contains("photo"))
        return ":/myImages/png/3d_view/" + name;
    // A stored name is a plain file name; anything else is not looked up.
    const QString file = PictureCache::instance().userPicturePath(name);
    return !file.isEmpty() && QFileInfo::exists(file) ? file : QString();
}

void PlacementCanvas::updatelist(int roomId)
{
    clearMarkers();

    getTextFromDb("select icon_name from tbl_3d_view_manager where room_id=?", {roomId}, "icon_name", m_iconName);
    getTextFromDb("select room_name from tbl_room where room_id=?", {roomId}, "room_name", m_roomName);

    // One object serves the whole loop, so the start places given to devices without a stored
    // position can follow one another.
    MarkerPlaces places(positionTable(), idColumn(), roomId);
    QSqlQuery rows = gl_sqlite3db.execQuery(deviceStatement(), {roomId});
    while (rows.next()) {
        const Marker m = appendMarker(rows);
        const QPoint at = places.place(*m.id);
        *m.xp1 = at.x();
        *m.yp1 = at.y();
    }
    // Releases the finished select, so that it does not hold on to the database while later
    // statements write positions.
    rows.finish();
    update();
}

void PlacementCanvas::setIconName(QString iconName)
{
    m_iconName = iconName;
    update();
}

QRect PlacementCanvas::roomNameRect() const
{
    const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    // The font and the width limit must match those in paintEvent, or the backing no longer fits
    // the text drawn on it.
    const QString name = metrics.elidedText(m_roomName, Qt::ElideRight, width() - 40);
    if (name.isEmpty())
        return QRect();
    return metrics.boundingRect(QRect(kNameAt.x(), kNameAt.y(), width() - 20, height() - 20),
                                Qt::AlignLeft | Qt::AlignTop, name)
        .adjusted(-6, -2, 6, 2);
}


// Finds the marker being dragged; -1 means that no drag is running, and the move and release
// handlers then change nothing.
int PlacementCanvas::selectedIndex() const
{
    for (int i = 0; i < count(); ++i) {
        if (*marker(i).selected != 0)
            return i;
    }
    return -1;
}

QPoint PlacementCanvas::boxAt(const QPoint& point) const
{
    // For a box of 70 on a canvas 800 wide, a pointer at 400 gives 365. A pointer at 10 gives -25,
    // held at 0, and one at 790 gives 755, held at 729.
    const int x = std::min(std::max(point.x() - kBox / 2, 0), width() - kBox - 1);
    const int y = std::min(std::max(point.y() - kBox / 2, 0), height() - kBox - 1);
    return QPoint(x, y);
}

bool PlacementCanvas::storePosition(const Marker& m)
{
    // Table and column names cannot be bound as parameters, so they are joined into the text,
    // while the values are bound. An update changes only a row that is there, which is why
    // updatelist gives each device a stored place first.
    const QString sql =
        "update " + positionTable() + " set xp1=?,yp1=? where " + idColumn() + "=? and room_id=?";
    return gl_sqlite3db.execDML(sql, {*m.xp1, *m.yp1, *m.id, *m.roomId});
}

int PlacementCanvas::markerAt(const QPoint& point) const
{
    // The test uses the square box, so the corners outside the drawn circle count as a hit too.
    // Both edges belong to the box: one of 70 at x 100 covers 100 to 169.
    for (int i = 0; i < count(); ++i) {
        const Marker m = marker(i);
        if (*m.xp1 <= point.x() && point.x() <= *m.xp1 + kBox - 1 && *m.yp1 <= point.y()
            && point.y() <= *m.yp1 + kBox - 1)
            return i;
    }
    return -1;
}

bool PlacementCanvas::event(QEvent* event)
{
    // A marker follows the pointer from the press on; a drag on the picture pans it.
    if (event->type() == QtMaterialCanvas::DragStart::eventType()) {
        // The accepted flag carries the answer to the canvas, so true is returned in both cases.
        // An accepted event means a marker is under the pointer.
        event->setAccepted(markerAt(static_cast<QtMaterialCanvas::DragStart*>(event)->pos()) >= 0);
        return true;
    }
    return MyDialog::event(event);
}

void PlacementCanvas::mousePressEvent(QMouseEvent* event)
{
    const int index = event->button() == Qt::LeftButton ? markerAt(event->localPos().toPoint()) : -1;
    if (index >= 0) {
        *marker(index).selected = 1;
        // The base handler is skipped here because it ignores the press, which would then travel
        // on to the parent widget.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PlacementCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const int index = selectedIndex();
    if (index >= 0) {
        // Only the record changes during the drag; the database is written once, on release.
        const Marker m = marker(index);
        const QPoint box = boxAt(event->localPos().toPoint());
        *m.xp1 = box.x();
        *m.yp1 = box.y();
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void PlacementCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = selectedIndex();
    if (index >= 0) {
        const Marker m = marker(index);
        // The release point is applied even when no move came before, so a plain click centres the
        // marker on the pointer and stores that place.
        const QPoint box = boxAt(event->localPos().toPoint());
        *m.xp1 = box.x();
        *m.yp1 = box.y();
        *m.selected = 0;
        update();
        if (!storePosition(m))
            emit gl_socket.signalsInformation(tr("Failed to save the position!"));
    }
    QWidget::mouseReleaseEvent(event);
}

void PlacementCanvas::paintEvent(QPaintEvent* event)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // A picture replaced on disk shows at the next repaint (the cache compares file times).
    PictureCache::draw(painter, QRect(10, 10, w - 20, h - 20), roomPicturePath(m_iconName));

    const QtMaterialStyle& style = QtMaterialStyle::instance();
    painter.setFont(style.themeFont(Material::FontBody1));
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    const QString roomName = painter.fontMetrics().elidedText(m_roomName, Qt::ElideRight, w - 40);
    if (!roomName.isEmpty()) {
        // A dark backing keeps the name legible on a pale picture.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRoundedRect(roomNameRect(), 4, 4);
        painter.setPen(Qt::white);
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawText(QRect(kNameAt.x(), kNameAt.y(), w - 20, h - 20), Qt::AlignLeft | Qt::AlignTop, roomName);

    const QFont labelFont = style.themeFont(Material::FontOverline);
    for (int i = 0; i < count(); ++i) {
        const Marker m = marker(i);
        const int x = *m.xp1;
        const int y = *m.yp1;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1F, 0x29, 0x33));
        painter.drawEllipse(QRect(x, y, kBox, kBox));

        // The 36 pixel picture is centred across the box: for a box of 70 the offset is (70 - 1 -
        // 35) / 2 = 17, which leaves 17 on either side.
        PictureCache::draw(painter, QRect(x + (kBox - 1 - 35) / 2, y + 10, 36, 36), markerPicture(i));

        painter.setFont(labelFont);
        painter.setPen(Qt::white);
        painter.setBrush(Qt::NoBrush);
        painter.drawText(QRect(x, y + 49, kBox, 20), Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom,
                         painter.fontMetrics().elidedText(markerLabel(i), Qt::ElideRight, kBox));
    }
    // Ended by hand, so that no painter is active on the widget when the base handler runs.
    painter.end();

    QWidget::paintEvent(event);
}
