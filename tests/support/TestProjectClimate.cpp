/*
 * Fills tbl_air_conditioner from a fixed table, sets up the three simulated climate devices those
 * rows address, and reads rows back as airConditioner records. Setup and the accessors find a
 * device through the same bus lookup, so a test reaches the devices that setup configured. Stored
 * and simulated state differ on purpose of comparison: the rows say status 0 and cool 24, while
 * panel unit 1 is on with cool 25. A value that came over the bus can thus be told from a stored
 * one.
 */
#include "TestProjectClimate.h"

#include <QSqlQuery>
#include <QVariant>

#include <cstring>

#include "sim/SimAirConditioner.h"
#include "sim/SimFloorHeat.h"
#include "store/StoreGlobals.h"

namespace
{

// One row to insert. The limits are text because their form varies: panel and infrared rows hold
// three numbers joined by dashes, floor-heating rows a single number.
struct Row {
    int roomId;
    int no;
    int type;
    const char* remark;
    int device;
    int channel;
    const char* low;
    const char* high;
};

// Room and number together identify a row, as testClimateRecord looks it up. The bedroom uses 0, 2
// and 3, so numbers in a room can have gaps. Floor-heating rows share type 0 with the panel rows;
// the device and a number of 2 or more set them apart.
const Row kRows[] = {
    {TestProject::kLivingRoom, 0, 0, "Living AC", TestClimate::kPanel, 1, "16-16-16", "30-30-30"},
    {TestProject::kLivingRoom, 1, 1, "Living IR", TestClimate::kIr, 1, "16-16-16", "30-30-30"},
    {TestProject::kLivingRoom, 2, 0, "Living Floor", TestClimate::kFloorHeat, 1, "5", "35"},
    {TestProject::kBedroom, 0, 0, "Bedroom AC", TestClimate::kPanel, 2, "16-16-16", "30-30-30"},
    {TestProject::kBedroom, 2, 0, "Bedroom Floor", TestClimate::kFloorHeat, 2, "5", "35"},
    {TestProject::kBedroom, 3, 0, "Bedroom Floor 2", TestClimate::kFloorHeat, 3, "5", "35"},
};

// Returns the device already on the bus, or adds one without giving a type code. Code that needs a
// certain type code must add the device itself first, as addTestClimate does.
SimDevice& deviceAt(TestProject& project, int device)
{
    SimDevice* d = project.bus().device(TestProject::kSubnet, quint8(device));
    return d ? *d : project.bus().addDevice(TestProject::kSubnet, quint8(device));
}

// Zero-fills the field and copies at most size - 1 bytes, so the result is terminated even when
// cut. The size must be at least 1, since size - 1 would wrap at 0. The cut counts bytes and can
// split a multi-byte UTF-8 character.
void copyText(char* out, size_t size, const QString& text)
{
    std::memset(out, 0, size);
    const QByteArray utf8 = text.toUtf8();
    std::memcpy(out, utf8.constData(), qMin(size - 1, size_t(utf8.size())));
}

} // namespace

// The 2 covers the highest unit number that kRows uses on this panel.
SimAcPanel& testAcPanel(TestProject& project)
{
    return SimAcPanel::attach(deviceAt(project, TestClimate::kPanel), 2);
}

SimIrController& testIrController(TestProject& project)
{
    return SimIrController::attach(deviceAt(project, TestClimate::kIr));
}

// The 3 matches the channels in kRows and the loop in addTestClimate that resets channels 1 to 3.
SimFloorHeat& testFloorHeat(TestProject& project)
{
    return SimFloorHeat::attach(deviceAt(project, TestClimate::kFloorHeat), 3);
}

// Writes the rows, then handles each device in the same order: add it with its type code, make it
// answer, attach its model, set the values. Adding comes before the accessor call because deviceAt
// would otherwise create the device without that code.
void addTestClimate(TestProject& project)
{
    // Without this, a second call would insert the same room and number pairs again, and
    // testClimateRecord takes just the first match.
    gl_sqlite3db.execDML("delete from tbl_air_conditioner");
    for (const Row& r : kRows) {
        // The literals give all rows the same stored state: off, current 20, cool 24, heat 20,
        // auto 22, dry 24. The column list puts high_limit before low_limit, the reverse of Row,
        // so the bound values swap them too.
        const bool ok = gl_sqlite3db.execDML(
            "insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,subnet_id,device_id,"
            "channel,status,mode,speed,current_temperature,current_cool_temperature,current_heat_temperature,"
            "current_auto_temperature,current_dry_temperature,temperature_unit,function,high_limit,low_limit,"
            "room_temperature,room_temperature_type,original_type,version,room_id) "
            "values(?,?,?,?,?,?,0,0,0,20,24,20,22,24,0,'',?,?,0,0,0,'',?)",
            {r.no, r.type, QString(r.remark), TestProject::kSubnet, r.device, r.channel, QString(r.high),
             QString(r.low), r.roomId});
        if (!ok)
            qFatal("test project: climate row not written");
    }

    SimDevice& panelDevice = project.bus().addDevice(TestProject::kSubnet, TestClimate::kPanel, 0x0270);
    // A test may have silenced the device; a repeated setup makes it answer again.
    panelDevice.setSilent(false);
    SimAcPanel& panel = testAcPanel(project);
    panel.setTemperatureUnit(0);
    panel.setLongStateReply(false);
    SimAcPanel::Unit& one = panel.unit(1);
    // A fresh Unit drops whatever an earlier test left, including fields that are not assigned
    // below.
    one = SimAcPanel::Unit();
    one.status = 1;
    one.cool = 25;
    // The high four bits hold the mode and the low four the speed: 0x01 is mode 0 with speed 1,
    // and 0x13 on unit two is mode 1 with speed 3.
    one.modeSpeed = 0x01; // cool, high
    one.heat = 21;
    one.autoPoint = 23;
    one.dry = 24;
    one.room = 26;
    // Each mode has its own range here, 18-30, 16-28 and 17-29, so a mix-up between modes shows.
    // Unit two is left with the limits a new Unit has.
    one.lowCool = 18;
    one.highCool = 30;
    one.lowHeat = 16;
    one.highHeat = 28;
    one.lowAuto = 17;
    one.highAuto = 29;
    SimAcPanel::Unit& two = panel.unit(2);
    two = SimAcPanel::Unit();
    two.status = 1;
    two.cool = 22;
    two.modeSpeed = 0x13; // heat, low
    two.heat = 27;
    two.autoPoint = 24;
    two.dry = 23;
    two.room = 19;
    // The explicit length is needed: from the pointer alone, QByteArray would stop at the leading
    // zero byte and be empty. Both lists include the unit's own setting, mode 1 and speed 3.
    two.modes = QByteArray("\x00\x01", 2);
    two.speeds = QByteArray("\x00\x03", 2);

    SimDevice& irDevice = project.bus().addDevice(TestProject::kSubnet, TestClimate::kIr, 0x0290);
    irDevice.setSilent(false);
    SimIrController& ir = testIrController(project);
    ir.setRoomTemperature(21);
    ir.setTemperatureUnit(0);
    ir.clearCodes();

    SimDevice& fhDevice = project.bus().addDevice(TestProject::kSubnet, TestClimate::kFloorHeat, 0x0300);
    fhDevice.setSilent(false);
    fhDevice.keepReplies();
    SimFloorHeat& fh = testFloorHeat(project);
    fh.setTemperatureUnit(0);
    fh.setLongStatusReply(false);
    for (int c = 1; c <= 3; ++c) {
        SimFloorHeat::Channel& ch = fh.channel(c);
        ch = SimFloorHeat::Channel();
        // Values follow the channel number, so a reply for the wrong channel is noticed. Channel 2
        // gets room 22, low 12 and high 32, against 5 and 35 in its row.
        ch.room = quint8(20 + c);
        ch.low = quint8(10 + c);
        ch.high = quint8(30 + c);
    }
    fh.channel(1).status = 1;
    // 26 lies inside channel 1's range of 11 to 31.
    fh.channel(1).points[0] = 26;
}

// Reads one row by room and number. A missing row gives an all-zero record and no error, so a
// caller can check device_id, which is not zero in the rows written here.
airConditioner testClimateRecord(int roomId, int airConditionerNo)
{
    airConditioner ac;
    std::memset(&ac, 0, sizeof ac);
    QSqlQuery q = gl_sqlite3db.execQuery("select * from tbl_air_conditioner where room_id=? and air_conditioner_no=?",
                                         {roomId, airConditionerNo});
    if (!q.next())
        return ac;
    ac.temperature_unit = q.value("temperature_unit").toInt();
    ac.status = q.value("status").toInt();
    ac.mode = q.value("mode").toInt();
    ac.speed = q.value("speed").toInt();
    ac.current_temperature = q.value("current_temperature").toInt();
    ac.current_cool_temperature = q.value("current_cool_temperature").toInt();
    ac.current_heat_temperature = q.value("current_heat_temperature").toInt();
    ac.current_auto_temperature = q.value("current_auto_temperature").toInt();
    ac.current_dry_temperature = q.value("current_dry_temperature").toInt();
    ac.air_conditioner_type = q.value("air_conditioner_type").toInt();
    ac.original_type = q.value("original_type").toInt();
    ac.subnet_id = q.value("subnet_id").toInt();
    ac.device_id = q.value("device_id").toInt();
    ac.channel = q.value("channel").toInt();
    ac.air_conditioner_no = q.value("air_conditioner_no").toInt();
    ac.room_temperature = q.value("room_temperature").toInt();
    ac.room_temperature_type = q.value("room_temperature_type").toInt();
    ac.room_id = q.value("room_id").toInt();
    copyText(ac.remark, sizeof ac.remark, q.value("remark").toString());
    copyText(ac.function, sizeof ac.function, q.value("function").toString());
    copyText(ac.high_limit, sizeof ac.high_limit, q.value("high_limit").toString());
    copyText(ac.low_limit, sizeof ac.low_limit, q.value("low_limit").toString());
    copyText(ac.version, sizeof ac.version, q.value("version").toString());
    return ac;
}

// Lists the keys in order and loads each record through testClimateRecord, which costs one query
// per row but keeps the column mapping in one place.
QList<airConditioner> testClimateRecords()
{
    QList<airConditioner> list;
    QSqlQuery q = gl_sqlite3db.execQuery(
        "select room_id,air_conditioner_no from tbl_air_conditioner order by room_id,air_conditioner_no");
    // The keys are collected first, so the outer query has been read to its end before the per-row
    // queries start.
    QList<QPair<int, int>> keys;
    while (q.next())
        keys.append({q.value(0).toInt(), q.value(1).toInt()});
    for (const auto& k : keys)
        list.append(testClimateRecord(k.first, k.second));
    return list;
}
