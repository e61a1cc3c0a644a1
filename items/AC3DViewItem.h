#pragma once

// The air conditioners of a room (numbers 0 and 1) on the room's picture.

#include "items/RoomPictureMarkers.h"
#include "store/Records.h"

class ACItem;

struct acMarker
{
    int32_t xp1;
    int32_t yp1;
    airConditioner ac;
    ACItem* item;
};

class AC3DViewItem : public RoomPictureMarkers<acMarker>
{
    Q_OBJECT

public:
    explicit AC3DViewItem(QWidget* parent = nullptr);

    // The state line of an air conditioner that is on: the set point of its mode, or "FAN".
    static QString stateText(const airConditioner& record);

protected:
    DeviceItem* item(int index) const override;
    void loadMarkers(int room_id) override;
    void copyBack(int index) override;
    void paintMarker(QPainter& painter, int index) override;
};
