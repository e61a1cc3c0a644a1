#pragma once

// The lights of a room on the room's picture; a press on a marker opens the light's item.

#include "items/RoomPictureMarkers.h"
#include "store/Records.h"

class LightItem;

struct lightMarker
{
    int32_t xp1;
    int32_t yp1;
    ::light light;
    LightItem* item;
};

class Light3DViewItem : public RoomPictureMarkers<lightMarker>
{
    Q_OBJECT

public:
    explicit Light3DViewItem(QWidget* parent = nullptr);

    // True when the light counts as on (type 2: any of its rows).
    static bool isLightOn(const light& record);

protected:
    DeviceItem* item(int index) const override;
    void loadMarkers(int room_id) override;
    void copyBack(int index) override;
    void paintMarker(QPainter& painter, int index) override;
};
