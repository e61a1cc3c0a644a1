/*
 * Shows a room's lights as markers on its picture, each paired with a LightItem; painting reads
 * the marker's own copy of the record, which copyBack refreshes from the item.
 */
#include "items/Light3DViewItem.h"

#include <QPainter>

#include "items/LightItem.h"
#include "items/LightRecords.h"
#include "items/ReadingText.h"
#include "shell/MarkerPlaces.h"

Light3DViewItem::Light3DViewItem(QWidget* parent) : RoomPictureMarkers(parent) {}

bool Light3DViewItem::isLightOn(const light& record)
{
    if (record.brightness[0] >= 1)
        return true;
    // Other types keep different values in the later rows: a type 8 light at level 0 with colour
    // temperature 50 is off.
    if (record.light_type == 2)
        for (int i = 1; i < 4; ++i)
            if (record.brightness[i] >= 1)
                return true;
    return false;
}

DeviceItem* Light3DViewItem::item(int index) const
{
    return markerList.at(index).item;
}

void Light3DViewItem::loadMarkers(int room_id)
{
    MarkerPlaces places("tbl_3d_view_light", "light_id", room_id);
    for (const light& record : readRoomLights(room_id))
        appendMarker(&lightMarker::light, record, places.place(record.light_id), new LightItem(record, true, this));
}

void Light3DViewItem::copyBack(int index)
{
    lightMarker& m = markerList[index];
    // The item's record may hold a level the device has not confirmed yet.
    m.light = m.item->getLight();
}

void Light3DViewItem::paintMarker(QPainter& painter, int index)
{
    const lightMarker& m = markerList.at(index);
    const bool on = isLightOn(m.light);
    const QPoint at(m.xp1, m.yp1);
    paintMarkerCircle(painter, at, on);
    // picturePath adds ".png" only when missing, so "lamp" and "lamp.png" give the same picture.
    paintPicture(painter, QRect(m.xp1 + 22, m.yp1 + 10, 36, 36),
                 LightItem::picturePath(fieldText(on ? m.light.icon_name_of_light_on : m.light.icon_name_of_light_off)));
    paintMarkerText(painter, QRect(m.xp1, m.yp1 + 49, kMarkerSize, 20), fieldText(m.light.light_remark), Qt::white);
}
