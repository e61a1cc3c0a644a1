#pragma once

#include <QHash>
#include <QPoint>
#include <QString>

#include <QPoint>
#include <QString>

// Where the markers of one device kind stand on a room's picture: a device's stored place, or,
// for a device without one, its start place, which is stored. Start places lie side by side
// in rows under the room's name, across the picture's full-HD width, so that the editor and
// the operation pages put a new marker at the same place whichever of them stores it first.
class MarkerPlaces
{
public:
    static constexpr int kMarkerSize = 80;
    // The room's name is written over the picture from here.
    static constexpr int kNameX = 20;
    static constexpr int kNameY = 20;

    // The box corner of the n-th marker waiting at the start places (n from 0).
    static QPoint startPlace(int n);

    // table holds the places (keyColumn, xp1, yp1, room_id) of the room's devices.
    MarkerPlaces(const QString& table, const QString& keyColumn, int roomId);

    // The stored place of the device; without one, the first start place no marker of the room
    // stands on, stored for it.
    QPoint place(int key);

private:
    QString m_table;
    QString m_keyColumn;
    int m_roomId;
    QHash<int, QPoint> m_places; // the room's stored places, read once
    int m_nextStart = 0;
};
