/*
 * Loads one room's device rows from the project database into the fixed-layout records of
 * store/Records.h. List readers run one select with the room id bound and turn each row into a
 * zeroed record; climate rows share one field mapper and then get default limits, and the other
 * lists pass a small fill function to a shared row loop. The energy meter, security and weather
 * readers instead test whether a row exists and then fetch it column by column into the caller's
 * record, returning a bool. All of them use the global gl_sqlite3db connection or the store
 * helpers, and defaults go only into the returned records, not back to the database.
 */
#include "items/DeviceRecords.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cstring>

#include "items/LightRecords.h"
#include "store/CppSQLite3DB.h"
#include "store/DashedNumbers.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

namespace {

// Overwrites the whole record with zero bytes, so T has to stay a plain struct of numbers and
// character arrays; a member with a constructor, such as a QString, would be corrupted by it. Zero
// numbers and empty texts are what the readers then rely on for fields they don't fill.
template <typename T>
void clear(T& record)
{
    std::memset(&record, 0, sizeof record);
}

// Both ends belong to the range: with 17 and 30, the values 17 and 30 pass while 16 and 31 don't.
bool inRange(int v, int low, int high)
{
    return v >= low && v <= high;
}

// Maps the current row of q, so the caller must have had a successful next() before. Columns are
// looked up by name, which keeps the mapping independent of the table's column order. A NULL
// column becomes 0 or an empty text, and the two callers turn an empty limit into their own
// defaults.
airConditioner readClimateRow(const QSqlQuery& q)
{
    airConditioner r;
    clear(r);
    r.air_conditioner_no = q.value("air_conditioner_no").toInt();
    r.air_conditioner_type = q.value("air_conditioner_type").toInt();
    r.status = q.value("status").toInt();
    r.mode = q.value("mode").toInt();
    r.room_id = q.value("room_id").toInt();
    r.speed = q.value("speed").toInt();
    r.current_temperature = q.value("current_temperature").toInt();
    r.current_cool_temperature = q.value("current_cool_temperature").toInt();
    r.current_heat_temperature = q.value("current_heat_temperature").toInt();
    r.current_auto_temperature = q.value("current_auto_temperature").toInt();
    r.current_dry_temperature = q.value("current_dry_temperature").toInt();
    r.temperature_unit = q.value("temperature_unit").toInt();
    r.subnet_id = q.value("subnet_id").toInt();
    r.device_id = q.value("device_id").toInt();
    r.channel = q.value("channel").toInt();
    r.room_temperature = q.value("room_temperature").toInt();
    r.room_temperature_type = q.value("room_temperature_type").toInt();
    r.original_type = q.value("original_type").toInt();
    copyLightText(r.remark, q.value("remark").toString());
    copyLightText(r.function, q.value("function").toString());
    copyLightText(r.high_limit, q.value("high_limit").toString());
    copyLightText(r.low_limit, q.value("low_limit").toString());
    copyLightText(r.version, q.value("version").toString());
    return r;
}

// Runs sql with roomId as its single bound value and returns one record for each row, in the order
// the statement gives. fill sees the query placed on a row and a zeroed record, so a field it
// doesn't set is 0 or empty. It must only read from the query: moving it there would make the loop
// skip rows.
template <typename T, typename F>
QVector<T> readRows(const QString& sql, int roomId, F fill)
{
    QVector<T> out;
    QSqlQuery q = gl_sqlite3db.execQuery(sql, {roomId});
    while (q.next()) {
        T r;
        // T r leaves plain members uninitialised, so the record has to be zeroed before fill runs;
        // otherwise unset fields would hold leftover stack bytes.
        clear(r);
        fill(q, r);
        out.append(r);
    }
    return out;
}

} // namespace

// Row order decides the position in the result: number 0 comes before 1, but a room with only
// number 1 has it at index 0, so callers should go by air_conditioner_no and not by the index.
QVector<airConditioner> readRoomAirConditioners(int roomId)
{
    QVector<airConditioner> out;
    QSqlQuery q = gl_sqlite3db.execQuery(
        "select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=0 or air_conditioner_no=1) "
        "order by air_conditioner_no asc",
        {roomId});
    while (q.next()) {
        airConditioner r = readClimateRow(q);
        // Type 1 decides both the set-point check below and which default limits apply.
        const bool ir = r.air_conditioner_type == 1;
        if (ir) {
            // The list holds pointers to the record's own fields, so the assignment changes r
            // itself. Each set point is checked separately: a stored 0 or 31 becomes 26, while 17
            // and 30 stay. Other types keep whatever the row holds.
            for (int32_t* t : {&r.current_cool_temperature, &r.current_heat_temperature,
                               &r.current_auto_temperature, &r.current_dry_temperature})
                if (!inRange(*t, 17, 30))
                    *t = 26;
        }
        // An empty first character means the row has no limit text. Only then is a default put in,
        // three numbers joined by dashes; a text that is present is kept unchecked. High and low
        // are tested separately, so a row may combine a stored limit with a default one.
        if (r.high_limit[0] == 0)
            copyLightText(r.high_limit, ir ? QStringLiteral("30-30-30") : QStringLiteral("60-60-60"));
        if (r.low_limit[0] == 0)
            copyLightText(r.low_limit, ir ? QStringLiteral("17-17-17") : QStringLiteral("0-0-0"));
        out.append(r);
    }
    return out;
}

// Reads the same table as the air conditioners, told apart by air_conditioner_no alone. Set points
// are returned as stored, without the range check of the other reader.
QVector<airConditioner> readRoomFloorHeats(int roomId)
{
    QVector<airConditioner> out;
    QSqlQuery q = gl_sqlite3db.execQuery(
        "select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=2 or air_conditioner_no=3) "
        "order by air_conditioner_no asc",
        {roomId});
    while (q.next()) {
        airConditioner r = readClimateRow(q);
        // The default here is a single number, not the three-part text used for air conditioners,
        // so code that splits limits has to know which kind of record it holds.
        if (r.high_limit[0] == 0)
            copyLightText(r.high_limit, QStringLiteral("60"));
        if (r.low_limit[0] == 0)
            copyLightText(r.low_limit, QStringLiteral("0"));
        out.append(r);
    }
    return out;
}

// The four range values are read as doubles because they may have fractions; ids, type and channel
// are whole numbers.
QVector<bmsDevice> readRoomBms(int roomId)
{
    return readRows<bmsDevice>("select * from tbl_bms where room_id=? order by bms_id asc", roomId,
                               [](const QSqlQuery& q, bmsDevice& r) {
                                   r.bms_id = q.value("bms_id").toInt();
                                   r.bms_type = q.value("bms_type").toInt();
                                   r.subnet_id = q.value("subnet_id").toInt();
                                   r.device_id = q.value("device_id").toInt();
                                   r.channel = q.value("channel").toInt();
                                   r.room_id = q.value("room_id").toInt();
                                   r.measure_low = q.value("measure_low").toDouble();
                                   r.measure_high = q.value("measure_high").toDouble();
                                   r.min_value = q.value("min_value").toDouble();
                                   r.max_value = q.value("max_value").toDouble();
                                   copyLightText(r.bms_remark, q.value("bms_remark").toString());
                                   copyLightText(r.icon_name, q.value("icon_name").toString());
                                   copyLightText(r.unit, q.value("unit").toString());
                                   copyLightText(r.open, q.value("open").toString());
                                   copyLightText(r.close, q.value("close").toString());
                               });
}

// The layout depends on the type column: type 1 keeps three meters in one row as dashed lists,
// other types keep one meter with plain numbers. Fields that don't belong to the row's type stay
// 0, for example ladder and electricity_price for type 2.
bool readRoomEnergyMeter(int roomId, energyMeter& out)
{
    const QString sql = "select * from tbl_power_meter where room_id=?";
    // Tested before out is cleared, so on false the caller's record is left as it was.
    if (!isRecordExist(sql, {roomId}))
        return false;
    clear(out);
    out.type = getValueFromDb(sql, {roomId}, "type");
    // The address columns are fetched as text for every type, since only the type tells whether
    // they hold a list or one number.
    QString subnets, devices, channel, degree, ladder, unit;
    getTextFromDb(sql, {roomId}, "subnet_id", subnets);
    getTextFromDb(sql, {roomId}, "device_id", devices);
    getTextFromDb(sql, {roomId}, "channel", channel);
    getTextFromDb(sql, {roomId}, "degree", degree);
    getTextFromDb(sql, {roomId}, "ladder", ladder);
    getTextFromDb(sql, {roomId}, "price_unit", unit);
    if (out.type == 1) {
        // The second argument is the number of values the loops below take with at(), which needs
        // the index to exist. It has to be changed together with the loop bounds: three for
        // addresses and degrees, four for the ladder.
        const QList<double> s = scanDashedNumbers(subnets, 3, false);
        const QList<double> d = scanDashedNumbers(devices, 3, false);
        const QList<double> p = scanDashedNumbers(ladder, 4, true);
        const QList<double> t = scanDashedNumbers(degree, 3, false);
        for (int i = 0; i < 3; ++i) {
            out.subnet_ids[i] = static_cast<int32_t>(s.at(i));
            out.device_ids[i] = static_cast<int32_t>(d.at(i));
            // Degrees lose their fraction here (100.9 becomes 100), whereas the ladder values
            // below keep theirs as floats.
            out.degree[i] = static_cast<int32_t>(t.at(i));
        }
        for (int i = 0; i < 4; ++i)
            out.ladder[i] = static_cast<float>(p.at(i));
        // The single address repeats the first meter of the list: with subnets 1, 1 and 2,
        // subnet_id is 1. Code that looks only at subnet_id and device_id thus sees the first of
        // the three.
        out.subnet_id = out.subnet_ids[0];
        out.device_id = out.device_ids[0];
        // The price belongs to the current project and not to the meter row, so it is looked up by
        // project name. toFloat() gives 0 when the text is empty or no number.
        QString projectName, price;
        getCurrentProject(projectName);
        getProjectNode(projectName, "electricity_price", price);
        out.electricity_price = price.toFloat();
    } else {
        // toInt() takes the whole text or nothing: "12" gives 12, while an empty text or a dashed
        // list such as "1-2-3" gives 0.
        out.subnet_id = subnets.toInt();
        out.device_id = devices.toInt();
        if (out.type == 2)
            out.channel = channel.toInt();
    }
    // Price unit and room are filled for every type; the room id comes from the argument, which is
    // what the row was selected by.
    copyLightText(out.price_unit, unit);
    out.room_id = roomId;
    return true;
}

// Ordered by sensor id, so the result keeps the same order from one read to the next.
QVector<healthSensor> readRoomHealthSensors(int roomId)
{
    return readRows<healthSensor>(
        "select * from tbl_health_sensor where room_id=? order by health_sensor_id asc", roomId,
        [](const QSqlQuery& q, healthSensor& r) {
            r.health_sensor_id = q.value("health_sensor_id").toInt();
            r.subnet_id = q.value("subnet_id").toInt();
            r.device_id = q.value("device_id").toInt();
            r.room_id = q.value("room_id").toInt();
            copyLightText(r.health_sensor_remark, q.value("health_sensor_remark").toString());
        });
}

// The _bool columns are copied as integers and not reduced to 0 or 1, so a reader of the record
// should test them against 0.
QVector<mood> readRoomMoods(int roomId)
{
    return readRows<mood>("select * from tbl_mood where room_id=? order by mood_id asc", roomId,
                          [](const QSqlQuery& q, mood& r) {
                              r.mood_id = q.value("mood_id").toInt();
                              r.light_bool = q.value("light_bool").toInt();
                              r.ac1_bool = q.value("ac1_bool").toInt();
                              r.ac2_bool = q.value("ac2_bool").toInt();
                              r.floor_heat1_bool = q.value("floor_heat1_bool").toInt();
                              r.floor_heat2_bool = q.value("floor_heat2_bool").toInt();
                              r.curtain_bool = q.value("curtain_bool").toInt();
                              r.audio_bool = q.value("audio_bool").toInt();
                              r.diy_bool = q.value("diy_bool").toInt();
                              r.room_id = q.value("room_id").toInt();
                              copyLightText(r.mood_name, q.value("mood_name").toString());
                              copyLightText(r.mood_icon_name, q.value("mood_icon_name").toString());
                          });
}

// Unlike the meter and weather readers, this one clears out first, so on false the caller gets a
// zeroed record and any earlier contents are gone.
bool readRoomSecurity(int roomId, security& out)
{
    clear(out);
    const QString sql = "select * from tbl_security where room_id=?";
    // Three outcomes: a security row fills address and area; without one, a row in tbl_sensor is
    // enough for true with address and area left at 0; with neither the result is false. A caller
    // that needs a real address therefore can't go by the result alone.
    if (isRecordExist(sql, {roomId})) {
        out.subnet_id = getValueFromDb(sql, {roomId}, "subnet_id");
        out.device_id = getValueFromDb(sql, {roomId}, "device_id");
        out.area_no = getValueFromDb(sql, {roomId}, "area_no");
    } else if (!isRecordExist("select id from tbl_sensor where room_id=?", {roomId})) {
        return false;
    }
    out.room_id = roomId;
    return true;
}

// One row joins up to four device addresses (meter, temperature, tank and pump), each with its own
// subnet, device and channel. A NULL address column reads as 0. Tank capacities and measuring
// values are doubles.
QVector<waterManager> readRoomWaterManagers(int roomId)
{
    return readRows<waterManager>(
        "select * from tbl_water_manager where room_id=? order by water_manager_id asc", roomId,
        [](const QSqlQuery& q, waterManager& r) {
            r.water_manager_id = q.value("water_manager_id").toInt();
            r.water_meter_subnet_id = q.value("water_meter_subnet_id").toInt();
            r.water_meter_device_id = q.value("water_meter_device_id").toInt();
            r.water_meter_channel = q.value("water_meter_channel").toInt();
            r.water_temp_subnet_id = q.value("water_temp_subnet_id").toInt();
            r.water_temp_device_id = q.value("water_temp_device_id").toInt();
            r.water_temp_channel = q.value("water_temp_channel").toInt();
            r.water_tank_subnet_id = q.value("water_tank_subnet_id").toInt();
            r.water_tank_device_id = q.value("water_tank_device_id").toInt();
            r.water_tank_channel = q.value("water_tank_channel").toInt();
            r.water_tank_type = q.value("water_tank_type").toInt();
            r.water_tank_min_capacity = q.value("water_tank_min_capacity").toDouble();
            r.water_tank_max_capacity = q.value("water_tank_max_capacity").toDouble();
            r.water_tank_min_value = q.value("water_tank_min_value").toDouble();
            r.water_tank_max_value = q.value("water_tank_max_value").toDouble();
            r.water_pump_subnet_id = q.value("water_pump_subnet_id").toInt();
            r.water_pump_device_id = q.value("water_pump_device_id").toInt();
            r.water_pump_channel = q.value("water_pump_channel").toInt();
            r.room_id = q.value("room_id").toInt();
            copyLightText(r.water_manager_remark, q.value("water_manager_remark").toString());
            copyLightText(r.water_tank_unit, q.value("water_tank_unit").toString());
        });
}

// The existence test comes before the clearing, so false leaves out untouched. Each column is then
// fetched by its own call with the same statement and room id.
bool readRoomWeatherStation(int roomId, weatherStation& out)
{
    const QString sql = "select * from tbl_weather where room_id=?";
    if (!isRecordExist(sql, {roomId}))
        return false;
    clear(out);
    out.type = getValueFromDb(sql, {roomId}, "type");
    out.subnet_id = getValueFromDb(sql, {roomId}, "subnet_id");
    out.device_id = getValueFromDb(sql, {roomId}, "device_id");
    out.server_subnet_id = getValueFromDb(sql, {roomId}, "server_subnet_id");
    out.server_device_id = getValueFromDb(sql, {roomId}, "server_device_id");
    QString mac, password, server;
    getTextFromDb(sql, {roomId}, "ip_port_mac", mac);
    getTextFromDb(sql, {roomId}, "password", password);
    getTextFromDb(sql, {roomId}, "server_ip", server);
    copyLightText(out.ip_port_mac, mac);
    copyLightText(out.password, password);
    copyLightText(out.server_ip, server);
    out.room_id = roomId;
    return true;
}
