#include "items/FloorHeat3DViewItem.h"

#include <QPainter>
#include <cstring>

#include "items/DeviceRecords.h"
#include "items/FloorHeatItem.h"
#include "items/ReadingText.h"

FloorHeat3DViewItem::FloorHeat3DViewItem(QWidget* parent) : RoomPictureView(parent) {}

QPoint FloorHeat3DViewItem::position(int index) const
{
    const floorHeatMarker& m = markerList.at(index);
    return QPoint(m.xp1, m.yp1);
}

DeviceItem* FloorHeat3DViewItem::item(int index) const
{
    return markerList.at(index).item;
}

void FloorHeat3DViewItem::loadMarkers(int room_id)
{
    for (const airConditioner& record : readRoomFloorHeats(room_id)) {
        floorHeatMarker m;
        std::memset(&m, 0, sizeof m);
        m.ac = record;
        const QPoint at =
            storedPosition("tbl_3d_air_conditioner", "air_conditioner_no", record.air_conditioner_no, room_id);
        m.xp1 = at.x();
        m.yp1 = at.y();
        m.item = new FloorHeatItem(record, true, this);
        m.item->hide();
        markerList.append(m);
    }
}

void FloorHeat3DViewItem::copyBack(int index)
{
    floorHeatMarker& m = markerList[index];
    m.ac = m.item->getAirConditioner();
}

void FloorHeat3DViewItem::paintMarker(QPainter& painter, int index)
{
    const floorHeatMarker& m = markerList.at(index);
    paintClimateMarker(painter, QPoint(m.xp1, m.yp1), m.ac.status >= 1,
                       temperatureText(m.ac.current_temperature, m.ac.temperature_unit), fieldText(m.ac.remark));
}
