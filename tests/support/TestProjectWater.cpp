/*
 * Writes two water managers that share one tank input and starts a single simulator for them.
 * tankOnly() builds the common part, addTestWaterManagers() adds the temperature, pump and meter
 * addresses to the garden one, and insertRow() stores each finished record. The returned records
 * hold the same values as the rows.
 */
#include "TestProjectWater.h"

#include <cstring>

#include "store/IdAllocators.h"
#include "store/StoreGlobals.h"

namespace
{
// The values are bound by position, so they must keep the order of the column list; the tank's
// maximum stands before its minimum in both pairs.
void insertRow(const waterManager& m)
{
    if (!gl_sqlite3db.execDML(
            "insert into tbl_water_manager(water_manager_id,water_manager_remark,water_meter_subnet_id,"
            "water_meter_device_id,water_meter_channel,water_temp_subnet_id,water_temp_device_id,"
            "water_temp_channel,water_tank_subnet_id,water_tank_device_id,water_tank_channel,water_tank_type,"
            "water_tank_unit,water_tank_max_capacity,water_tank_min_capacity,water_tank_max_value,"
            "water_tank_min_value,water_pump_subnet_id,water_pump_device_id,water_pump_channel,room_id) "
            "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {m.water_manager_id, QString::fromUtf8(m.water_manager_remark), m.water_meter_subnet_id,
             m.water_meter_device_id, m.water_meter_channel, m.water_temp_subnet_id, m.water_temp_device_id,
             m.water_temp_channel, m.water_tank_subnet_id, m.water_tank_device_id, m.water_tank_channel,
             m.water_tank_type, QString::fromUtf8(m.water_tank_unit), m.water_tank_max_capacity,
             m.water_tank_min_capacity, m.water_tank_max_value, m.water_tank_min_value, m.water_pump_subnet_id,
             m.water_pump_device_id, m.water_pump_channel, m.room_id}))
        qFatal("test project: water manager row not written");
}

// Addresses of parts not set here stay zero from the memset, which is how the rain tank goes
// without temperature sensor, pump and meter.
waterManager tankOnly(const char* remark)
{
    waterManager m;
    std::memset(&m, 0, sizeof m);
    m.water_manager_id = getWaterManagerId();
    m.room_id = TestProject::kKitchen;
    m.water_tank_subnet_id = TestProject::kSubnet;
    m.water_tank_device_id = TestProject::kWaterBase;
    m.water_tank_channel = 1;
    m.water_tank_type = 0;
    m.water_tank_min_value = 0;
    // The top input value 10 belongs to 1000 L; the bottom value 0 belongs to the minimum
    // capacity, left at zero by the memset.
    m.water_tank_max_value = 10;
    m.water_tank_max_capacity = 1000;
    std::strcpy(m.water_tank_unit, "L");
    // The last byte is never written and stays zero, so a long remark is cut but still terminated.
    std::strncpy(m.water_manager_remark, remark, sizeof m.water_manager_remark - 1);
    return m;
}
} // namespace

TestWaterManagers addTestWaterManagers(TestProject& project)
{
    const int s = TestProject::kSubnet;
    const int d = TestProject::kWaterBase;
    waterManager garden = tankOnly("Garden Water");
    // The parts follow the tank's device number: with the base at 60 they are 61, 62 and 63.
    garden.water_temp_subnet_id = s;
    garden.water_temp_device_id = d + 1;
    garden.water_temp_channel = 1;
    garden.water_pump_subnet_id = s;
    garden.water_pump_device_id = d + 2;
    garden.water_pump_channel = 1;
    garden.water_meter_subnet_id = s;
    garden.water_meter_device_id = d + 3;
    garden.water_meter_channel = 1;
    // Stored before the next tankOnly() call draws an id, so the garden's id is already in the
    // table by then.
    insertRow(garden);
    waterManager rain = tankOnly("Rain Tank");
    insertRow(rain);
    // One simulator at the tank's base address serves both managers. Its date is fixed, not taken
    // from the day of the run.
    return TestWaterManagers{garden, rain, SimWaterManager(project.bus(), quint8(s), quint8(d), QDate(2024, 6, 15))};
}
