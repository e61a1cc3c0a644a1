/*
 * Loads a room's sensors from the database into fixed-size records. Numbers are read by column
 * name, and texts are cut to fit their char arrays, always with a closing zero.
 */
#include "security/SecuritySensorRecords.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cstring>

#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"

namespace
{
template <size_t N>
void copyText(char (&field)[N], const QVariant& value)
{
    QByteArray utf8 = value.toString().toUtf8();
    // Cut on a character boundary so the stored name stays valid UTF-8.
    int n = qMin(utf8.size(), int(N) - 1);
    // If 130 bytes must fit a 128 byte field, n starts at 127. Should byte 127 continue a two-byte
    // character begun at 126, n drops to 126 and the whole character is left out.
    while (n > 0 && n < utf8.size() && (quint8(utf8[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(field, utf8.constData(), size_t(n));
    field[n] = '\0';
}
} // namespace

QVector<securitySensor> readRoomSecuritySensors(int roomId)
{
    QVector<securitySensor> out;
    QSqlQuery q = gl_sqlite3db.execQuery("select * from tbl_sensor where room_id=? order by sensor_id asc", {roomId});
    const QSqlRecord columns = q.record();
    const auto number = [&](const char* name) { return q.value(columns.indexOf(name)).toInt(); };
    while (q.next()) {
        securitySensor s;
        // Zeroes fields that are not filled below; this requires the record to stay a plain struct
        // without members such as QString.
        std::memset(&s, 0, sizeof s);
        // A NULL number is read as 0.
        s.sensor_id = number("sensor_id");
        s.sensor_type = number("sensor_type");
        s.subnet_id = number("subnet_id");
        s.device_id = number("device_id");
        s.channel = number("channel");
        s.condition = number("condition");
        s.room_id = number("room_id");
        copyText(s.sensor_remark, q.value(columns.indexOf("sensor_remark")));
        copyText(s.icon_name, q.value(columns.indexOf("icon_name")));
        out << s;
    }
    return out;
}
