/*
 * Writes seven RUR channel rows to tbl_bms and puts two simulated modules on the project's bus at
 * the addresses those rows name. Each row is also built as a bmsDevice record, which goes back to
 * the test together with the modules, so ids and addresses need not be read from the table. The
 * input and output values are set on the modules alone; the rows hold no live state.
 */
#include "TestProjectBms.h"

#include <cstring>

#include "store/IdAllocators.h"
#include "store/StoreGlobals.h"

namespace
{
// Takes a new id, fills a zeroed record and inserts a row under that id. The record holds UTF-8
// cut to its field sizes, while the row gets the full strings. A failed insert ends the run
// through qFatal.
bmsDevice addRow(int type, int device, int channel, const QString& remark, const QString& icon,
                 const QString& unit, const QString& open = QString(), const QString& close = QString())
{
    bmsDevice d;
    // strncpy writes no terminator when it cuts a text. The zeroed last byte, which the size - 1
    // limits below leave alone, ends such a text.
    std::memset(&d, 0, sizeof d);
    d.bms_id = getBMSId();
    d.bms_type = type;
    d.subnet_id = TestProject::kSubnet;
    d.device_id = device;
    d.channel = channel;
    d.room_id = TestProject::kKitchen;
    std::strncpy(d.bms_remark, remark.toUtf8().constData(), sizeof d.bms_remark - 1);
    std::strncpy(d.icon_name, icon.toUtf8().constData(), sizeof d.icon_name - 1);
    std::strncpy(d.unit, unit.toUtf8().constData(), sizeof d.unit - 1);
    std::strncpy(d.open, open.toUtf8().constData(), sizeof d.open - 1);
    std::strncpy(d.close, close.toUtf8().constData(), sizeof d.close - 1);
    if (!gl_sqlite3db.execDML("insert into tbl_bms(bms_id,bms_type,bms_remark,icon_name,subnet_id,device_id,channel,"
                              "unit,measure_low,measure_high,min_value,max_value,open,close,room_id) "
                              "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                              {d.bms_id, type, remark, icon, d.subnet_id, device, channel, unit, 0.0, 10.0, 0.0,
                               100.0, open, close, d.room_id}))
        qFatal("test project: RUR channel row not written");
    return d;
}
} // namespace

TestBmsChannels addTestBmsChannels(TestProject& project)
{
    const int base = TestProject::kBmsBase;
    SimDevice& main = project.bus().addDevice(quint8(TestProject::kSubnet), quint8(base));
    SimDevice& shifted = project.bus().addDevice(quint8(TestProject::kSubnet), quint8(base + 1), 0x1B80);
    // Braced initialisers run left to right, so ids are taken in member order, and the order here
    // must follow the struct. The seventh row alone uses base + 1.
    TestBmsChannels c{addRow(0, base, 2, "Tank Voltage", "bms_01", "V"),
                      addRow(1, base, 1, "Loop Current", "bms_02.png", "mA"),
                      addRow(2, base, 1, "Outdoor Temp", "bms_03", "°C"),
                      addRow(3, base, 1, "Door Contact", "bms_04", "", "Open", "Closed"),
                      addRow(4, base, 1, "Fan Relay", "bms_05", ""),
                      addRow(5, base, 2, "Valve Output", "bms_05", "%"),
                      addRow(3, base + 1, 1, "Gate Contact", "bms_04", "", "Open", "Closed"),
                      SimBmsModule(main, 4),
                      SimBmsModule(shifted, 0)};
    c.module.setAnalogInputs({10, 37, 0, 0});
    c.module.setTemperatures({25, -10});
    c.module.setDigitalInputs({1, 0});
    // Outputs 1 and 2 carry the channel numbers of the Fan Relay and Valve Output rows.
    c.module.setOutput(1, 100);
    c.module.setOutput(2, 75);
    c.shiftedModule.setDigitalInputs({1, 0});
    return c;
}
