#pragma once

// A room picture view whose markers are records of one kind: Marker holds the stored position
// (xp1, yp1), a copy of the device's record and the device's hidden item. item() stays with
// each subclass: turning the item into a DeviceItem needs its class in full.

#include <QList>
#include <cstring>

#include "items/RoomPictureView.h"

template <typename Marker> class RoomPictureMarkers : public RoomPictureView
{
public:
    using RoomPictureView::RoomPictureView;

    // Test seam.
    const QList<Marker>& markers() const { return markerList; }

protected:
    int count() const override { return markerList.size(); }
    QPoint position(int index) const override
    {
        const Marker& m = markerList.at(index);
        return QPoint(m.xp1, m.yp1);
    }
    void clearMarkers() override { markerList.clear(); }

    // Appends a marker at the device's stored position holding record (in its field) and
    // the device's item, which is hidden here.
    template <typename Record, typename Item>
    void appendMarker(Record Marker::*field, const Record& record, const QPoint& at, Item* item)
    {
        Marker m;
        std::memset(&m, 0, sizeof m);
        m.*field = record;
        m.xp1 = at.x();
        m.yp1 = at.y();
        m.item = item;
        m.item->hide();
        markerList.append(m);
    }

    QList<Marker> markerList;
};
