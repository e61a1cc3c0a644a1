#pragma once

// The floor-heating channels of a room (numbers 2 and 3) on the room's picture.

#include <QList>

#include "items/RoomPictureView.h"
#include "store/Records.h"

class FloorHeatItem;

struct floorHeatMarker
{
    int32_t xp1;
    int32_t yp1;
    airConditioner ac;
    FloorHeatItem* item;
};

class FloorHeat3DViewItem : public RoomPictureView
{
    Q_OBJECT

public:
    explicit FloorHeat3DViewItem(QWidget* parent = nullptr);

    // Test seam.
    const QList<floorHeatMarker>& markers() const { return markerList; }

protected:
    int count() const override { return markerList.size(); }
    QPoint position(int index) const override;
    DeviceItem* item(int index) const override;
    void clearMarkers() override { markerList.clear(); }
    void loadMarkers(int room_id) override;
    void copyBack(int index) override;
    void paintMarker(QPainter& painter, int index) override;

private:
    QList<floorHeatMarker> markerList;
};
