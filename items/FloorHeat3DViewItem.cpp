/*
 * Puts a room's floor heats on its picture as markers, each pairing a record with an item.
 * loadMarkers fills the list from the stored records and positions, copyBack refreshes a marker's
 * record from its item, and paintMarker draws from that record.
 */
#include "items/FloorHeat3DViewItem.h"

#include <QPainter>

#include "items/DeviceRecords.h"
#include "items/FloorHeatItem.h"
#include "items/ReadingText.h"

FloorHeat3DViewItem::FloorHeat3DViewItem(QWidget* parent) : RoomPictureMarkers(parent) {}

DeviceItem* FloorHeat3DViewItem::item(int index) const
{
    return markerList.at(index).item;
}

void FloorHeat3DViewItem::loadMarkers(int room_id)
{
    for (const airConditioner& record : readRoomFloorHeats(room_id))
        appendMarker(&floorHeatMarker::ac, record,
                     storedPosition("tbl_3d_air_conditioner", "air_conditioner_no", record.air_conditioner_no,
                                    room_id));
}

void FloorHeat3DViewItem::copyBack(int index)
{
    // paintMarker reads the marker's own record, so item changes show only after this copy.
    floorHeatMarker& m = markerList[index];
    m.ac = m.item->getAirConditioner();
}

void FloorHeat3DViewItem::paintMarker(QPainter& painter, int index)
{
    const floorHeatMarker& m = markerList.at(index);
    paintClimateMarker(painter, QPoint(m.xp1, m.yp1), m.ac.status >= 1,
                       temperatureText(m.ac.current_temperature, m.ac.temperature_unit), fieldText(m.ac.remark));
}
