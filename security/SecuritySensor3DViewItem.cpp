/*
 * Paints a room picture with a round marker for each security sensor and keeps one hidden tile per
 * marker. The tiles do the communication: startRefresh() asks each for its state, a timer polls
 * them, and painting reads the state back from them. updatelist() must run first, because it loads
 * the picture name, the sensors and their places. A press on a marker brings up its tile in the
 * middle of the view.
 */
#include "security/SecuritySensor3DViewItem.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "items/ReadingText.h"
#include "items/RoomPictureView.h"
#include "security/SecuritySensorItem.h"
#include "security/SecuritySensorRecords.h"
#include "shell/MarkerPlaces.h"
#include "shell/PictureCache.h"
#include "store/CppSQLite3DB.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

SecuritySensor3DViewItem::SecuritySensor3DViewItem(QWidget* parent) : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(38, 52, 64));
    setPalette(pal);
    setAutoFillBackground(true);
    installEventFilter(this);
    connect(&finishTimer, &QTimer::timeout, this, &SecuritySensor3DViewItem::finishRefresh);
}

void SecuritySensor3DViewItem::updatelist(int roomId)
{
    // The old tiles are stopped and hidden at once but deleted later from the event loop. Clearing
    // the list straight after keeps painting and the timer from reaching a tile that is about to
    // go.
    for (const sensorMarker& m : qAsConst(markers)) {
        m.tile->stopRefresh();
        m.tile->hide();
        m.tile->deleteLater();
    }
    markers.clear();

    // Emptied before the lookup so that the previous room's picture name cannot carry over.
    pictureName.clear();
    getTextFromDb("select icon_name from tbl_3d_view_manager where room_id=?", {roomId}, "icon_name", pictureName);
    MarkerPlaces places("tbl_3d_view_sensor", "sensor_id", roomId);
    for (const securitySensor& sensor : readRoomSecuritySensors(roomId)) {
        sensorMarker m;
        m.sensor = sensor;
        const QPoint at = places.place(sensor.sensor_id);
        m.xp1 = at.x();
        m.yp1 = at.y();
        // Created with alwaysListen set, because the marker needs the sensor's state while its
        // tile is hidden.
        m.tile = new SecuritySensorItem(sensor, true, this);
        m.tile->hide();
        markers.append(m);
    }
    update();
}

// Spreads the queries by handing the tiles rising delays: three markers get 0, 100 and 200 ms. The
// timer then calls finishRefresh() every 100 ms until the round ends.
void SecuritySensor3DViewItem::startRefresh()
{
    refreshed = false;
    finishTimer.stop();
    int ms = 0;
    for (const sensorMarker& m : qAsConst(markers)) {
        m.tile->getStatus(ms);
        ms += 100;
    }
    finishTimer.start(100);
}

void SecuritySensor3DViewItem::finishRefresh()
{
    // A hidden view gives up polling and leaves refreshed at false; another startRefresh() is
    // needed to complete a round.
    if (!isVisible()) {
        finishTimer.stop();
        return;
    }
    for (const sensorMarker& m : qAsConst(markers)) {
        if (!m.tile->status()) {
            refreshed = false;
            return;
        }
    }
    finishTimer.stop();
    update();
    refreshed = true;
}

// The view filters its own events, as installed in the constructor. The press is not consumed and
// goes on to the normal handling.
bool SecuritySensor3DViewItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        const QPoint p = static_cast<QMouseEvent*>(event)->localPos().toPoint();
        bool anyShown = false;
        for (const sensorMarker& m : qAsConst(markers)) {
            anyShown = anyShown || m.tile->isVisible();
            m.tile->move(RoomPictureView::centredIn(this, m.tile->size()));
            // Tests the 80 pixel square around the circle, corners included: a marker at x 100
            // takes presses from 100 to 179. Where markers overlap, each one hit shows its tile
            // and the last in the list ends on top.
            const bool inside = p.x() >= m.xp1 && p.x() <= m.xp1 + 79 && p.y() >= m.yp1 && p.y() <= m.yp1 + 79;
            if (inside) {
                m.tile->show();
                m.tile->raise();
            } else {
                m.tile->hide();
            }
        }
        if (anyShown)
            update();
    }
    return QWidget::eventFilter(watched, event);
}

QString SecuritySensor3DViewItem::picturePath() const
{
    if (pictureName.isEmpty())
        return QString();
    QString name = pictureName;
    if (!name.contains(".png"))
        name += ".png";
    // A stored picture name is a plain file name, as for the other room pictures.
    if (!isValidProjectName(name))
        return QString();
    // Names containing "photo" are looked up among the user's pictures and must exist on disk.
    // Others are built into the program: "living" becomes ":/myImages/png/3d_view/living.png",
    // without a check that the resource exists.
    if (!pictureName.contains("photo"))
        return ":/myImages/png/3d_view/" + name;
    const QString file = PictureCache::instance().userPicturePath(name);
    return !file.isEmpty() && QFileInfo::exists(file) ? file : QString();
}

void SecuritySensor3DViewItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    const QString path = picturePath();
    if (!path.isEmpty())
        PictureCache::draw(painter, QRect(10, 10, w - 20, h - 20), path);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom;
    for (const sensorMarker& m : qAsConst(markers)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(31, 41, 51));
        // Inside the 80 pixel circle the icon takes rows 10 to 25, the state text 29 to 48 and the
        // name 49 to 68, so a change to one offset must leave room for the others.
        painter.drawEllipse(QRect(m.xp1, m.yp1, 80, 80));
        const int state = m.tile->getSecuritySensorStatus().second;
        PictureCache::draw(painter, QRect(m.xp1 + 32, m.yp1 + 10, 16, 16),
                           SecuritySensorItem::iconPathOf(m.sensor, state));
        drawReadingText(painter, QRect(m.xp1, m.yp1 + 49, 80, 20), flags, fieldText(m.sensor.sensor_remark),
                        Material::FontOverline, Qt::white, 80);
        const QColor color = state == 1 ? QColor(171, 210, 101) : state == 2 ? QColor(227, 81, 81) : QColor(Qt::white);
        drawReadingText(painter, QRect(m.xp1, m.yp1 + 29, 80, 20), flags, SecuritySensorItem::stateTextOf(state),
                        Material::FontOverline, color, 80);
    }
    painter.end();
    QWidget::paintEvent(event);
}
