#pragma once

#include "shell/MyDialog.h"

#include <QPoint>
#include <QString>

#include <cstdint>

class QSqlQuery;

// A room's picture with one round marker per device of one kind. A marker is dragged with the
// left button, held inside the canvas, and its position is stored when the button is released;
// a drag elsewhere on the picture pans it in its area.
class PlacementCanvas : public MyDialog
{
    Q_OBJECT

public:
    ~PlacementCanvas() override;

    // Loads the room's picture name, room name and the markers of its devices. A device
    // without a stored position gets its start place (stored): in rows under the room's name,
    // side by side.
    void updatelist(int roomId);
    // Replaces the picture and repaints; nothing is stored.
    void setIconName(QString iconName);

    QString iconName() const { return m_iconName; }
    QString roomName() const { return m_roomName; }

    // The markers in list order.
    int markerCount() const { return count(); }
    int markerId(int index) const;
    QPoint markerPosition(int index) const;
    bool isMarkerSelected(int index) const;

    // The room's name as written over the picture, with its backing.
    QRect roomNameRect() const;

    // The file a room picture name is drawn from: a user picture in the current project's
    // folder (only when it exists) or a built-in 3D view picture; empty when there is none.
    static QString roomPicturePath(const QString& iconName);

protected:
    // The fields every marker record has.
    struct Marker
    {
        uint8_t* selected;
        int32_t* id;
        int32_t* roomId;
        int32_t* xp1;
        int32_t* yp1;
    };

    PlacementCanvas(const char* className, QWidget* parent);

    // The device rows of a room, in marker order; one "?" for the room id.
    virtual QString deviceStatement() const = 0;
    // The table of the stored positions and its device column.
    virtual QString positionTable() const = 0;
    virtual QString idColumn() const = 0;
    virtual void clearMarkers() = 0;
    virtual int count() const = 0;
    virtual Marker marker(int index) const = 0;
    // Appends a zeroed record filled from a device row and returns it.
    virtual Marker appendMarker(const QSqlQuery& row) = 0;
    virtual QString markerPicture(int index) const = 0;
    virtual QString markerLabel(int index) const = 0;

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int selectedIndex() const;
    // The marker whose box holds the point; -1 if none.
    int markerAt(const QPoint& point) const;
    // The box corner that puts the box's centre on the point, held inside the canvas.
    QPoint boxAt(const QPoint& point) const;
    bool storePosition(const Marker& m);

    QString m_iconName;
    QString m_roomName;
};
