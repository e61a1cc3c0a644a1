#include "store/EventLog.h"

#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The local time as "yyyy-MM-dd hh:mm:ss", formatted once per second: each conversion to local
// time reads the time zone afresh, which costs more than the rest of an event.
QString nowText()
{
    static qint64 second = -1;
    static QString text;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (now != second) {
        second = now;
        text = QDateTime::fromSecsSinceEpoch(now).toString("yyyy-MM-dd hh:mm:ss");
    }
    return text;
}

// "region-floor-room" of a room; false when the room, its floor or its region has no row.
bool roomAddress(int roomId, QString& address)
{
    QString roomName;
    int floorId = 0;
    int regionId = 0;
    bool found = false;
    gl_sqlite3db.execRows("select room_name,floor_id,region_id from tbl_room where room_id=?", {roomId},
                          [&](StoreRows& query) {
                              found = query.next();
                              if (!found)
                                  return;
                              roomName = query.value(0).toString();
                              floorId = query.value(1).toInt();
                              regionId = query.value(2).toInt();
                          });
    if (!found)
        return false;

    QString regionName;
    if (!getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name",
                       regionName))
        return false;
    QString floorName;
    if (!getTextFromDb("select floor_name from tbl_floor where floor_id=? and region_id=?", {floorId, regionId},
                       "floor_name", floorName))
        return false;
    address = regionName + "-" + floorName + "-" + roomName;
    return true;
}

// The id and event of the first row a statement yields; false when it yields none.
bool firstRow(const QString& sql, const QVariantList& values, qint64& id, QString& event)
{
    bool found = false;
    gl_sqlite3db.execRows(sql, values, [&](StoreRows& query) {
        found = query.next();
        if (found) {
            id = query.value(0).toLongLong();
            event = query.value(1).toString();
        }
    });
    return found;
}

// The newest row of a device name, address and type: the row written last (after the clock went
// back, the end of summer time, the newest stamp is not the newest event). With `upTo` above 0,
// only rows written up to that row count.
bool newestRow(int logType, const QString& address, const QString& device, qint64 upTo, qint64& id,
               QString& event)
{
    if (upTo <= 0)
        return firstRow("select id,log_event from tbl_log where log_type=? and log_address=? and log_device=? "
                        "order by id desc limit 1",
                        {logType, address, device}, id, event);
    return firstRow("select id,log_event from tbl_log where log_type=? and log_address=? and log_device=? "
                    "and id<=? order by id desc limit 1",
                    {logType, address, device, upTo}, id, event);
}

// Writes the row; its id, 0 when the statement failed.
qint64 insertEvent(int logType, const QString& address, const QString& device, const QString& event)
{
    if (!gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                              "values(?,?,?,?,?)",
                              {logType, address, device, event, nowText()}))
        return 0;
    qint64 id = 0;
    gl_sqlite3db.execRows("select last_insert_rowid()", {}, [&](StoreRows& query) {
        if (query.next())
            id = query.value(0).toLongLong();
    });
    return id;
}

// The row each device (key, room and type) wrote last on the open connection. Rows written
// before the first such event (up to `start`, the newest row then) are older sessions', whose
// devices the rows do not tell apart.
struct WrittenRow
{
    qint64 id = 0;
    QString event;
};
struct WrittenRows
{
    QString connection;
    qint64 start = 0;
    QHash<QString, WrittenRow> newest;
};

WrittenRows& writtenRows()
{
    static WrittenRows rows;
    const QString connection = gl_sqlite3db.connectionName();
    if (rows.connection != connection) {
        rows.connection = connection;
        rows.start = 0;
        gl_sqlite3db.execRows("select max(id) from tbl_log", {}, [&](StoreRows& query) {
            if (query.next())
                rows.start = query.value(0).toLongLong();
        });
        rows.newest.clear();
    }
    return rows;
}

} // namespace

void commitLog(const QString& device, const QString& event, int roomId, int logType)
{
    QString address;
    if (!roomAddress(roomId, address))
        return;
    qint64 id = 0;
    QString lastEvent;
    if (newestRow(logType, address, device, 0, id, lastEvent) && lastEvent == event)
        return;
    insertEvent(logType, address, device, event);
}

void commitLog(const QString& device, const QString& event, int roomId, int logType, const QString& deviceKey,
               const std::function<bool()>& nameShared)
{
    QString address;
    if (!roomAddress(roomId, address))
        return;
    WrittenRows& written = writtenRows();
    const QString key = deviceKey + '\n' + QString::number(roomId) + '\n' + QString::number(logType);
    const WrittenRow own = written.newest.value(key);
    qint64 id = 0;
    QString lastEvent;
    if (own.id > 0) {
        // A repeat of the device's own row, while that row is there: deleted since (its id may
        // hold another row now) or written under another name, it is no earlier event.
        if (event == own.event
            && firstRow("select id,log_event from tbl_log where id=? and log_type=? and log_address=? "
                        "and log_device=?",
                        {own.id, logType, address, device}, id, lastEvent)
            && lastEvent == event)
            return;
    } else if (written.start > 0 && !(nameShared && nameShared())
               && newestRow(logType, address, device, written.start, id, lastEvent) && lastEvent == event) {
        // The older rows of the name are this device's only where no other device of the room
        // has the name; where one has, the event is written (a repeat is the lesser fault).
        written.newest.insert(key, {id, event});
        return;
    }
    const qint64 row = insertEvent(logType, address, device, event);
    if (row > 0)
        written.newest.insert(key, {row, event});
}

bool roomDevicesShareName(const QString& table, const QString& idColumn, const QString& nameColumn,
                          const QString& name, int roomId, const QString& where)
{
    QString sql = QString("select count(distinct %1) as n from %2 where room_id=? and %3=?")
                      .arg(idColumn, table, nameColumn);
    if (!where.isEmpty())
        sql += " and " + where;
    return getValueFromDb(sql, {roomId, name}, "n") > 1;
}
