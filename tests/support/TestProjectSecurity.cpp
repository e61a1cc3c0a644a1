/*
 * Creates security modules and their sensors as database rows, together with the record structs
 * that tests pass to the code under test. The module comes first, because a sensor takes its
 * subnet and device number from the module's record. A failed insert ends the program.
 */
#include "TestProjectSecurity.h"

#include <cstring>

#include "store/CppSQLite3DB.h"
#include "store/IdAllocators.h"
#include "store/StoreGlobals.h"

TestSecurityModule addTestSecurityModule(TestProject& project, int index, int roomId, int area,
                                         const QString& unlockPassword, const QString& securityPassword,
                                         SimSecurityModule::Kind kind)
{
    security record;
    // Zeroing gives every field not set below a defined value. The passwords go to the row alone
    // and are not copied into the record.
    std::memset(&record, 0, sizeof record);
    record.subnet_id = TestProject::kSubnet;
    // With the base at 70, index 3 gives device 73.
    record.device_id = TestProject::kSecurityBase + index;
    record.area_no = area;
    record.room_id = roomId;
    if (!gl_sqlite3db.execDML("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
                              "values(?,?,?,?,?,?)",
                              {record.subnet_id, record.device_id, area, unlockPassword, securityPassword, roomId}))
        qFatal("test project: security row not written");
    SimDevice* device = project.bus().device(quint8(record.subnet_id), quint8(record.device_id));
    // A module already simulated at this address is shared, so two rooms can use different areas
    // of one device.
    SimSecurityModule* sim = device ? device->findModel<SimSecurityModule>() : nullptr;
    if (!sim) {
        device = &project.bus().addDevice(quint8(record.subnet_id), quint8(record.device_id));
        // The kind counts only here. When an existing model is reused, the argument has no effect.
        sim = &SimSecurityModule::attach(*device, kind);
    }
    return TestSecurityModule{record, device, sim};
}

securitySensor addTestSecuritySensor(const TestSecurityModule& module, int roomId, int type, int channel,
                                     int condition, const QString& name, const QString& icon)
{
    securitySensor s;
    std::memset(&s, 0, sizeof s);
    s.sensor_id = getSensorId();
    s.sensor_type = type;
    s.subnet_id = module.record.subnet_id;
    s.device_id = module.record.device_id;
    s.channel = channel;
    s.condition = condition;
    s.room_id = roomId;
    // At most size - 1 bytes are copied into the zeroed struct, so the text stays terminated even
    // when the name is too long.
    std::strncpy(s.sensor_remark, name.toUtf8().constData(), sizeof s.sensor_remark - 1);
    std::strncpy(s.icon_name, icon.toUtf8().constData(), sizeof s.icon_name - 1);
    // The row gets the full name and icon, while the record may hold a shortened copy.
    if (!gl_sqlite3db.execDML("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,subnet_id,"
                              "device_id,channel,condition,room_id) values(?,?,?,?,?,?,?,?,?)",
                              {s.sensor_id, type, name, icon, s.subnet_id, s.device_id, channel, condition, roomId}))
        qFatal("test project: sensor row not written");
    return s;
}
