/*
 * Turns rows of tbl_light into light records. readRoomLights selects the main rows of a room and
 * passes the query, standing on one row at a time, to readLightRecord. That fills index 0 of the
 * per-channel arrays and then, by light_type, either splits the packed brightness or runs further
 * queries for the remaining channel rows.
 */
#include "items/LightRecords.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"

light readLightRecord(const QSqlQuery& q)
{
    light record;
    // Whatever is not filled below stays 0, so a type 2 light without a white row, for example,
    // ends up with zeros at index 3.
    std::memset(&record, 0, sizeof record);
    record.light_id = q.value("light_id").toInt();
    record.light_type = q.value("light_type").toInt();
    record.us_id = q.value("us_id").toInt();
    record.fade = q.value("fade").toInt();
    record.room_id = q.value("room_id").toInt();
    record.brightness[0] = q.value("brightness").toInt();
    record.rgb[0] = q.value("rgb").toInt();
    record.original_type[0] = q.value("original_type").toInt();
    record.subnet_id[0] = q.value("subnet_id").toInt();
    record.device_id[0] = q.value("device_id").toInt();
    record.channel[0] = q.value("channel").toInt();
    copyLightText(record.light_remark, q.value("light_remark").toString());
    copyLightText(record.icon_name_of_light_on, q.value("icon_name_of_light_on").toString());
    copyLightText(record.icon_name_of_light_off, q.value("icon_name_of_light_off").toString());
    copyLightText(record.version[0], q.value("version").toString());

    // Kept aside because brightness[0] is overwritten while the other parts are still to be taken
    // from the packed number. Type 8 with 25650 (100 * 256 + 50) gives 100 and 50; type 6 with
    // 6566430 gives 100, 50 and 30.
    const int packed = record.brightness[0];
    if (record.light_type == 8) {
        record.brightness[0] = (packed >> 8) & 0xFF;
        record.brightness[1] = packed & 0xFF;
    } else if (record.light_type == 6) {
        record.brightness[0] = (packed >> 16) & 0xFF;
        record.brightness[1] = (packed >> 8) & 0xFF;
        record.brightness[2] = packed & 0xFF;
    } else if (record.light_type == 2) {
        for (int i = 1; i <= 3; ++i) {
            // Array index i holds the row whose rgb is i + 1, so green (rgb 2) lands at index 1.
            QSqlQuery row = gl_sqlite3db.execQuery(
                "select * from tbl_light where room_id=? and light_id=? and rgb=?",
                {record.room_id, record.light_id, i + 1});
            if (!row.next())
                continue;
            record.brightness[i] = row.value("brightness").toInt();
            record.rgb[i] = row.value("rgb").toInt();
            record.original_type[i] = row.value("original_type").toInt();
            record.subnet_id[i] = row.value("subnet_id").toInt();
            record.device_id[i] = row.value("device_id").toInt();
            record.channel[i] = row.value("channel").toInt();
            copyLightText(record.version[i], row.value("version").toString());
        }
    }
    return record;
}

QVector<light> readRoomLights(int roomId)
{
    QVector<light> lights;
    QSqlQuery q = gl_sqlite3db.execQuery(
        "select * from tbl_light where room_id=? and (rgb=0 or rgb=1) order by light_id asc", {roomId});
    while (q.next())
        lights.append(readLightRecord(q));
    return lights;
}
