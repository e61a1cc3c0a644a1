#include "items/RoomPictureView.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVariant>

#include "items/DeviceItem.h"
#include "items/ReadingText.h"
#include "shell/PictureCache.h"
#include "store/CppSQLite3DB.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

namespace {
QString withPng(QString name)
{
    if (!name.contains(".png"))
        name += ".png";
    return name;
}
} // namespace

RoomPictureView::RoomPictureView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(38, 52, 64));
    setPalette(pal);
    installEventFilter(this);
    connect(&finishTimer, &QTimer::timeout, this, &RoomPictureView::finishRefresh);
}

void RoomPictureView::updatelist(int room_id)
{
    for (int i = 0; i < count(); ++i) {
        if (DeviceItem* it = item(i)) {
            // One with a command on its way lives on until the device confirmed it.
            it->hide();
            it->setParent(nullptr);
            it->retire();
        }
    }
    clearMarkers();
    getTextFromDb("select icon_name from tbl_3d_view_manager where room_id=?", {room_id}, "icon_name",
                  m_pictureName);
    loadMarkers(room_id);
    update();
}

void RoomPictureView::startRefresh()
{
    finished = false;
    finishTimer.stop();
    for (int k = 0; k < count(); ++k)
        item(k)->getStatus(k * 100);
    finishTimer.start(100);
}

void RoomPictureView::finishRefresh()
{
    if (!isVisible()) {
        finishTimer.stop();
        return;
    }
    for (int i = 0; i < count(); ++i) {
        if (!item(i)->status()) {
            finished = false;
            return;
        }
        copyBack(i);
    }
    finishTimer.stop();
    update();
    finished = true;
}

QString RoomPictureView::picturePath(const QString& pictureName)
{
    const QString name = withPng(pictureName);
    // A stored picture name is a plain file name; anything else reads nothing.
    if (!isValidProjectName(name))
        return QString();
    if (name.contains("photo")) {
        const QString file = PictureCache::instance().userPicturePath(name);
        return !file.isEmpty() && QFileInfo::exists(file) ? file : QString();
    }
    return ":/myImages/png/3d_view/" + name;
}

void RoomPictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString path = picturePath(m_pictureName);
    if (!path.isEmpty())
        paintPicture(painter, QRect(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin), path);
    // An open item repaints only the part of the view it covers: markers elsewhere are left.
    const QRegion dirty = event->region();
    for (int i = 0; i < count(); ++i)
        if (dirty.intersects(QRect(position(i), QSize(kMarkerSize, kMarkerSize))))
            paintMarker(painter, i);
    painter.end();
    QWidget::paintEvent(event);
}

bool RoomPictureView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
        bool repaint = false;
        for (int i = 0; i < count(); ++i) {
            DeviceItem* it = item(i);
            if (it->isVisible()) {
                copyBack(i);
                repaint = true;
            }
            it->move(centredIn(this, it->size()));
            const QPoint at = position(i);
            const bool hit = pos.x() >= at.x() && pos.x() <= at.x() + kMarkerSize - 1 && pos.y() >= at.y()
                             && pos.y() <= at.y() + kMarkerSize - 1;
            it->setVisible(hit);
        }
        if (repaint)
            update();
    }
    return QWidget::eventFilter(watched, event);
}

QPoint RoomPictureView::centredIn(const QWidget* view, const QSize& size)
{
    const QRegion visible = view->visibleRegion();
    const QRect shown = visible.isEmpty() ? view->rect() : visible.boundingRect();
    return QPoint(shown.x() + qMax(0, (shown.width() - size.width()) / 2),
                  shown.y() + qMax(0, (shown.height() - size.height()) / 2));
}

void RoomPictureView::paintMarkerCircle(QPainter& painter, const QPoint& at, bool on)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? QColor(31, 41, 51) : QColor(61, 83, 102));
    painter.drawEllipse(QRect(at.x(), at.y(), kMarkerSize, kMarkerSize));
}

void RoomPictureView::paintMarkerText(QPainter& painter, const QRect& rect, const QString& text, const QColor& color)
{
    painter.setBrush(Qt::NoBrush);
    drawReadingText(painter, rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom, text, Material::FontOverline,
                    color, kMarkerSize);
}

void RoomPictureView::paintClimateMarker(QPainter& painter, const QPoint& at, bool on, const QString& stateOn,
                                         const QString& name)
{
    paintMarkerCircle(painter, at, on);
    paintPicture(painter, QRect(at.x() + 32, at.y() + 10, 16, 16),
                 on ? QStringLiteral(":/myImages/png/airConditioner/icon-ac-power-on.png")
                    : QStringLiteral(":/myImages/png/airConditioner/icon-ac-power-off.png"));
    paintMarkerText(painter, QRect(at.x(), at.y() + 29, kMarkerSize, 20), on ? stateOn : tr("OFF"),
                    ItemColors::kGood);
    paintMarkerText(painter, QRect(at.x(), at.y() + 49, kMarkerSize, 20), name, Qt::white);
}

QString RoomPictureView::temperatureText(int value, int unit)
{
    return QString::asprintf("%d%s", value, unit > 0 ? "°F" : "°C");
}

void RoomPictureView::paintPicture(QPainter& painter, const QRect& rect, const QString& path)
{
    PictureCache::draw(painter, rect, path);
}

bool RoomPictureView::answered() const
{
    for (int i = 0; i < count(); ++i) {
        if (!item(i)->answered())
            return false;
    }
    return true;
}
