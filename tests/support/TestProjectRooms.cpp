/*
 * Builds a project with all device categories by running the other support helpers and then
 * writing sensor, mood and weather rows directly. What the helpers return is gathered in locals
 * and moved into one struct, through which a test reaches the simulated devices.
 */
#include "TestProjectRooms.h"

#include "sim/SimWeatherStation.h"
#include "store/StoreGlobals.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectLights.h"

namespace
{
void write(const char* sql, const QVariantList& values)
{
    if (!gl_sqlite3db.execDML(sql, values))
        qFatal("test project: room device row not written");
}
} // namespace

TestRoomDevices addTestRoomDevices(TestProject& project)
{
    addTestLights(project);
    addTestClimate(project);
    TestEnergyMeters energy = addTestEnergyMeters(project);
    TestBmsChannels bms = addTestBmsChannels(project);
    TestWaterManagers water = addTestWaterManagers(project);
    std::vector<TestHealthSensor> health;
    // Indexes 0 to 2 become the names "Air 1" to "Air 3".
    for (int i = 0; i < 3; ++i)
        health.push_back(addTestHealthSensor(project, i, TestProject::kBedroom, QString("Air %1").arg(i + 1)));

    // No subnet, device or channel is given, which leaves this sensor without a module address.
    write("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,room_id) values(1,0,'Window',?)",
          {TestProject::kKitchen});
    write("insert into tbl_mood(mood_id,mood_name,mood_icon_name,room_id) values(1,'Evening','moods_1',?)",
          {TestProject::kLivingRoom});
    write("insert into tbl_mood(mood_id,mood_name,mood_icon_name,room_id) values(2,'Movie','moods_2',?)",
          {TestProject::kLivingRoom});
    const int station = TestProject::kWeatherBase;
    write("insert into tbl_weather(type,subnet_id,device_id,room_id) values(0,?,?,?)",
          {TestProject::kSubnet, station, TestProject::kLivingRoom});
    // A second row two numbers above the first. Only the first address gets a simulated station
    // below.
    write("insert into tbl_weather(type,subnet_id,device_id,room_id) values(0,?,?,?)",
          {TestProject::kSubnet, station + 2, TestProject::kLivingRoom});
    SimWeatherStation weather(project.bus().addDevice(quint8(TestProject::kSubnet), quint8(station)));
    // The values follow the member order of TestRoomDevices, so reordering the struct means
    // reordering this list.
    return TestRoomDevices{std::move(energy), std::move(bms), std::move(water), std::move(health), weather};
}
