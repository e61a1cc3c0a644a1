/*
 * Puts one room's air conditioners on its picture. loadMarkers joins each record with its stored
 * position, copyBack refreshes a marker's record from its item, and paintMarker draws from that
 * record, not from the item.
 */
#include "items/AC3DViewItem.h"

#include <QPainter>

#include "items/ACItem.h"
#include "items/DeviceRecords.h"
#include "items/ReadingText.h"

AC3DViewItem::AC3DViewItem(QWidget* parent) : RoomPictureMarkers(parent) {}

QString AC3DViewItem::stateText(const airConditioner& record)
{
    // Any mode other than 1, 2 or 3 shows the cool set point.
    switch (record.mode) {
    case 1:
        return temperatureText(record.current_heat_temperature, record.temperature_unit);
    case 2:
        return tr("FAN");
    case 3:
        return temperatureText(record.current_auto_temperature, record.temperature_unit);
    default:
        return temperatureText(record.current_cool_temperature, record.temperature_unit);
    }
}

DeviceItem* AC3DViewItem::item(int index) const
{
    return markerList.at(index).item;
}

void AC3DViewItem::loadMarkers(int room_id)
{
    for (const airConditioner& record : readRoomAirConditioners(room_id))
        appendMarker(&acMarker::ac, record,
                     storedPosition("tbl_3d_air_conditioner", "air_conditioner_no", record.air_conditioner_no,
                                    room_id));
}

void AC3DViewItem::copyBack(int index)
{
    acMarker& m = markerList[index];
    // paintMarker reads m.ac, so without this copy it would go on drawing the status and set point
    // from before the change.
    m.ac = m.item->getAirConditioner();
}

void AC3DViewItem::paintMarker(QPainter& painter, int index)
{
    const acMarker& m = markerList.at(index);
    paintClimateMarker(painter, QPoint(m.xp1, m.yp1), m.ac.status >= 1, stateText(m.ac), fieldText(m.ac.remark));
}
