/*
 * Adds one health sensor per call, as a table row and a simulated device at the same address, and
 * returns both so a test can change the sensor and compare with the record.
 */
#include "TestProjectHealth.h"

#include <cstring>

#include "store/IdAllocators.h"
#include "store/StoreGlobals.h"

TestHealthSensor addTestHealthSensor(TestProject& project, int index, int roomId, const QString& remark)
{
    healthSensor record;
    std::memset(&record, 0, sizeof record);
    record.health_sensor_id = getHealthSensorId();
    record.room_id = roomId;
    record.subnet_id = TestProject::kSubnet;
    // The index is the offset from the base address: index 2 gives device 47. Two sensors need
    // different indexes to have separate addresses.
    record.device_id = TestProject::kHealthBase + index;
    std::strncpy(record.health_sensor_remark, remark.toUtf8().constData(), sizeof record.health_sensor_remark - 1);
    if (!gl_sqlite3db.execDML("insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,"
                              "device_id,room_id) values(?,?,?,?,?)",
                              {record.health_sensor_id, remark, record.subnet_id, record.device_id, roomId}))
        qFatal("test project: health sensor row not written");
    SimDevice& device = project.bus().addDevice(quint8(record.subnet_id), quint8(record.device_id));
    return TestHealthSensor{record, SimHealthSensor(device)};
}
