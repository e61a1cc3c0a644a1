#include "store/EventLog.h"

#include "store/StoreGlobals.h"

#include <QDateTime>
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

} // namespace

void commitLog(const QString& device, const QString& event, int roomId, int logType)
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
        return;

    QString regionName;
    if (!getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name",
                       regionName))
        return;
    QString floorName;
    if (!getTextFromDb("select floor_name from tbl_floor where floor_id=? and region_id=?", {floorId, regionId},
                       "floor_name", floorName))
        return;

    const QString address = regionName + "-" + floorName + "-" + roomName;

    // Repeat test against the row written last: after the clock went back (end of summer
    // time) the newest stamp is not the newest event.
    QString lastEvent;
    if (getTextFromDb("select log_event from tbl_log where log_type=? and log_address=? and log_device=? "
                      "order by id desc limit 1",
                      {logType, address, device}, "log_event", lastEvent)
        && lastEvent == event)
        return;

    const QString now = nowText();
    gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                         "values(?,?,?,?,?)",
                         {logType, address, device, event, now});
}
