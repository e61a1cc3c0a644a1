/*
 * Shows one room's climate devices as markers on its picture, with a table of three function
 * pointers deciding which device kind is handled. loadMarkers reads the rows, finds each a place
 * by device number and makes an item for it. From then on the item holds the live record: copyBack
 * brings it into the marker, and paintMarker draws from the marker's copy.
 */
#include "items/Climate3DViewItem.h"

#include <QPainter>

#include "items/ACItem.h"
#include "items/DeviceRecords.h"
#include "items/FloorHeatItem.h"
#include "items/ReadingText.h"
#include "shell/MarkerPlaces.h"

namespace {

template <typename Item> ClimateItem* makeItem(const airConditioner& record, QWidget* parent)
{
    return new Item(record, true, parent);
}

} // namespace

const Climate3DViewItem::Kind Climate3DViewItem::airConditioners = {readRoomAirConditioners, makeItem<ACItem>,
                                                                    acState};
const Climate3DViewItem::Kind Climate3DViewItem::floorHeats = {readRoomFloorHeats, makeItem<FloorHeatItem>,
                                                               floorHeatState};

QString Climate3DViewItem::acState(const airConditioner& record)
{
    // Mode 2 has no set point to show. A mode other than 1, 2 or 3 gets the cooling set point, so
    // the line is never left without a case.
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

QString Climate3DViewItem::floorHeatState(const airConditioner& record)
{
    return temperatureText(record.current_temperature, record.temperature_unit);
}

// The kind is held by reference, so it must outlive this object, as the two static kinds do.
Climate3DViewItem::Climate3DViewItem(const Kind& kind, QWidget* parent) : RoomPictureMarkers(parent), kind(kind) {}

DeviceItem* Climate3DViewItem::item(int index) const
{
    return markerList.at(index).item;
}

void Climate3DViewItem::loadMarkers(int room_id)
{
    MarkerPlaces places("tbl_3d_air_conditioner", "air_conditioner_no", room_id);
    for (const airConditioner& record : kind.readRoom(room_id))
        appendMarker(&climateMarker::ac, record, places.place(record.air_conditioner_no), kind.makeItem(record, this));
}

void Climate3DViewItem::copyBack(int index)
{
    climateMarker& m = markerList[index];
    m.ac = m.item->getAirConditioner();
}

void Climate3DViewItem::paintMarker(QPainter& painter, int index)
{
    const climateMarker& m = markerList.at(index);
    paintClimateMarker(painter, QPoint(m.xp1, m.yp1), m.ac.status >= 1, kind.stateText(m.ac), fieldText(m.ac.remark));
}
