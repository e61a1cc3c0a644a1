#pragma once

// The floor-heating channels of a room (numbers 2 and 3) on the room's picture.

#include "items/RoomPictureMarkers.h"
#include "store/Records.h"

class FloorHeatItem;

struct floorHeatMarker
{
    int32_t xp1;
    int32_t yp1;
    airConditioner ac;
    FloorHeatItem* item;
};

class FloorHeat3DViewItem : public RoomPictureMarkers<floorHeatMarker>
{
    Q_OBJECT

public:
    explicit FloorHeat3DViewItem(QWidget* parent = nullptr);

protected:
    DeviceItem* item(int index) const override;
    void loadMarkers(int room_id) override;
    void copyBack(int index) override;
    void paintMarker(QPainter& painter, int index) override;
};
