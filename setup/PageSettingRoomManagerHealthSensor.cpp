/*
 * Describes a room's health sensors to RoomDeviceListTab, which works from the queries, column
 * names and id source filled in here.
 */
#include "setup/PageSettingRoomManagerHealthSensor.h"

#include "store/IdAllocators.h"

namespace {

RoomDeviceListTab::Member healthSensorMember()
{
    RoomDeviceListTab::Member m;
    m.className = "PageSettingRoomManagerHealthSensor";
    m.kind = 8;
    m.listQuery = "select * from tbl_health_sensor where room_id=? order by health_sensor_id asc";
    m.captionColumn = "health_sensor_remark";
    m.idColumn = "health_sensor_id";
    m.page = PageSettingRoomManagerHealthSensor::tr("Health Sensor Information");
    m.nextId = [](int) { return getHealthSensorId(); };
    // The sensor id is the first placeholder and the room id the second, so the values have to be
    // bound in that order.
    m.deletes = QStringList{"delete from tbl_health_sensor where health_sensor_id=? and room_id=?"};
    return m;
}

} // namespace

PageSettingRoomManagerHealthSensor::PageSettingRoomManagerHealthSensor(QWidget* parent) : RoomDeviceListTab(healthSensorMember(), parent)
{
}
