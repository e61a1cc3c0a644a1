#pragma once

// A room's picture with one round 80 x 80 marker per device of one kind, at the position an
// installer stored for it. Each marker has a hidden device item (always active, so it polls
// and takes replies while hidden); a press on a marker shows that item centred on the view,
// a press anywhere else hides it. The picture is stretched into the view less a 10 pixel
// margin; positions are view pixels and do not follow a resize.
//
// A subclass keeps its marker list and says how to load, draw and copy back one marker.

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

class DeviceItem;
class QPainter;

class RoomPictureView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMargin = 10;
    static constexpr int kMarkerSize = 80;

    explicit RoomPictureView(QWidget* parent = nullptr);

    // Loads the room's picture name and devices, one hidden item per device; repaints.
    void updatelist(int room_id);
    // Polls the items 100 ms apart and checks every 100 ms whether all are done.
    virtual void startRefresh();
    // True once the last refresh saw every item finished.
    bool status() const { return finished; }
    // True when every item's cycle ended with its device's answer, none by giving up.
    bool answered() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Where an item of size goes on view: centred on the part of view that shows (all of it
    // unless it is scrolled), its top left kept in sight when it is larger than that part.
    static QPoint centredIn(const QWidget* view, const QSize& size);

    // The file or resource the picture name stands for; empty when there is none to read.
    static QString picturePath(const QString& pictureName);

    // Test seams.
    QString pictureName() const { return m_pictureName; }
    bool isRefreshRunning() const { return finishTimer.isActive(); }
    int markerCount() const { return count(); }
    QPoint markerPosition(int index) const { return position(index); }
    DeviceItem* markerItem(int index) const { return item(index); }

protected:
    void paintEvent(QPaintEvent* event) override;

    // The marker list.
    virtual int count() const = 0;
    virtual QPoint position(int index) const = 0;
    virtual DeviceItem* item(int index) const = 0;
    // Empties the list (the items are already on their way out).
    virtual void clearMarkers() = 0;
    // Reads the room's devices and appends one marker (with its hidden item) per device.
    virtual void loadMarkers(int room_id) = 0;
    // Replaces the marker's record by its item's current copy.
    virtual void copyBack(int index) = 0;
    // Draws the marker whose square starts at position(index).
    virtual void paintMarker(QPainter& painter, int index) = 0;

    // The round marker body, filled dark when on and in the panel colour when off.
    static void paintMarkerCircle(QPainter& painter, const QPoint& at, bool on);
    // A line of marker text in the overline font, elided to the marker's width.
    static void paintMarkerText(QPainter& painter, const QRect& rect, const QString& text, const QColor& color);
    // A climate marker: power icon, the state line (stateOn, or "OFF" when off) and the name.
    static void paintClimateMarker(QPainter& painter, const QPoint& at, bool on, const QString& stateOn,
                                   const QString& name);
    // "%d°F" when unit is above 0, else "%d°C".
    static QString temperatureText(int value, int unit);
    // A picture drawn scaled into rect (decoded once, see PictureCache); a missing one draws nothing.
    static void paintPicture(QPainter& painter, const QRect& rect, const QString& path);

private slots:
    void finishRefresh();

private:
    QString m_pictureName;
    bool finished = false;
    QTimer finishTimer;
};
