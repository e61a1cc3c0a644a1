#pragma once

// The lights of a room on the room's picture; a press on a marker opens the light's item.

#include <QList>

#include "items/RoomPictureView.h"
#include "store/Records.h"

class LightItem;

struct lightMarker
{
    int32_t xp1;
    int32_t yp1;
    ::light light;
    LightItem* item;
};

class Light3DViewItem : public RoomPictureView
{
    Q_OBJECT

public:
    explicit Light3DViewItem(QWidget* parent = nullptr);

    // Test seam.
    const QList<lightMarker>& markers() const { return markerList; }

    // True when the light counts as on (type 2: any of its rows).
    static bool isLightOn(const light& record);

protected:
    int count() const override { return markerList.size(); }
    QPoint position(int index) const override;
    DeviceItem* item(int index) const override;
    void clearMarkers() override { markerList.clear(); }
    void loadMarkers(int room_id) override;
    void copyBack(int index) override;
    void paintMarker(QPainter& painter, int index) override;

private:
    QList<lightMarker> markerList;
};
