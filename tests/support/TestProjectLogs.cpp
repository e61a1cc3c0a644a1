/*
 * Writes event log and message log rows with times counted back from a moment the caller gives, so
 * tests do not depend on the real clock. The row lists are filled in as they are written, and the
 * returned copies carry the database ids and the exact time texts. Any failed statement ends the
 * run.
 */
#include "TestProjectLogs.h"

#include "TestProject.h"
#include "store/StoreGlobals.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Fixed width with the year first, so comparing these texts as strings gives time order.
QString timeText(const QDateTime& time)
{
    return time.toString("yyyy-MM-dd HH:mm:ss");
}

void mustRun(const QString& sql, const QVariantList& values)
{
    if (!gl_sqlite3db.execDML(sql, values))
        qFatal("test project logs: statement failed");
}

} // namespace

// Runs the insert through execQuery because the new id is read from that same query object. An
// inactive query means the statement failed. The time is stored as the text given, without a
// check.
int insertTestLog(int type, const QString& address, const QString& device, const QString& event,
                  const QString& time)
{
    QSqlQuery query = gl_sqlite3db.execQuery(
        "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) values(?,?,?,?,?)",
        {type, address, device, event, time});
    if (!query.isActive())
        qFatal("test project logs: log row not written");
    return query.lastInsertId().toInt();
}

QList<TestLogRow> addTestLogs(TestProject&, const QDateTime& now)
{
    const QString living = "House-Ground Floor-Living Room";
    const QString kitchen = "House-Ground Floor-Kitchen";
    // Ages are in minutes and lie on both sides of a day and a week: 5, 60 and 90 minutes, then 2,
    // 6 and 8 days. The smoke alarm text holds <, >, & and quotes, which have a meaning in HTML.
    // Ids and times are filled in below.
    QList<TestLogRow> rows = {
        {0, 5, 0, living, "Ceiling light", "status is on", {}},
        {0, 60, 1, kitchen, "Smoke sensor", "alarm <raised> & \"held\"", {}},
        {0, 90, 0, kitchen, "Fridge socket", "status is off", {}},
        {0, 2 * 24 * 60, 0, living, "Floor heat", "temperature 21.5", {}},
        {0, 6 * 24 * 60, 1, living, "Window sensor", "open", {}},
        {0, 8 * 24 * 60, 0, kitchen, "Ceiling light", "status is off", {}},
    };
    // Written oldest first, as the log grows.
    for (int i = rows.size() - 1; i >= 0; --i) {
        // The reference makes the id and time land in the returned list. Index 5, eight days old,
        // is written first, while the list itself stays newest first.
        TestLogRow& row = rows[i];
        // 60LL makes the product 64-bit; 90 minutes ago becomes -5400 seconds.
        row.time = timeText(now.addSecs(-60LL * row.minutesAgo));
        row.id = insertTestLog(row.type, row.address, row.device, row.event, row.time);
    }
    return rows;
}

// Adds the panel and the two message definitions before the log rows that carry their ids. Those
// ids are fixed, so a second call on the same database would insert them again.
QList<TestMessageRow> addTestMessages(TestProject&, const QDateTime& now)
{
    mustRun("insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) values(?,?,?,?,?)",
            {TestProjectLogs::kPanelId, QString("Hall panel"), TestProject::kSubnet, TestProject::kPanelBase,
             TestProject::kLivingRoom});
    mustRun("insert into tbl_message(message_id,message_type,message_remark,icon_name,universal_switch_no) "
            "values(?,?,?,?,?)",
            {TestProjectLogs::kFireMessage, 1, QString("Fire"), QString("message_03"), 10});
    mustRun("insert into tbl_message(message_id,message_type,message_remark,icon_name,universal_switch_no) "
            "values(?,?,?,?,?)",
            {TestProjectLogs::kServiceMessage, 0, QString("Room service"), QString("message_05"), 11});

    // Statuses 0, 1, 3 and 4 occur. The newest row, 30 minutes old, comes last, so neither list
    // order nor id order is time order here.
    QList<TestMessageRow> rows = {
        {0, 60, TestProjectLogs::kFireMessage, 1, 0, TestProject::kLivingRoom, "", {}, {}},
        {0, 120, TestProjectLogs::kServiceMessage, 0, 3, TestProject::kKitchen, "towels brought", {}, {}},
        {0, 3 * 24 * 60, TestProjectLogs::kFireMessage, 1, 3, TestProject::kKitchen, "false alarm", {}, {}},
        {0, 6 * 24 * 60, TestProjectLogs::kServiceMessage, 0, 0, TestProject::kBedroom, "", {}, {}},
        {0, 8 * 24 * 60, TestProjectLogs::kServiceMessage, 0, 1, TestProject::kLivingRoom, "", {}, {}},
        {0, 30, TestProjectLogs::kFireMessage, 1, 4, TestProject::kBedroom, "", {}, {}},
    };
    for (TestMessageRow& row : rows) {
        row.recvTime = timeText(now.addSecs(-60LL * row.minutesAgo));
        // Status 0 has no deal time. Otherwise it is 300 seconds after receipt: a message from 120
        // minutes ago was dealt with 115 minutes ago.
        row.dealTime = row.status == 0 ? QString() : timeText(now.addSecs(-60LL * row.minutesAgo + 300));
        QSqlQuery query = gl_sqlite3db.execQuery(
            "insert into tbl_message_log(message_id,message_type,message_status,panel_id,room_id,"
            "message_log_remark,recv_time,deal_time) values(?,?,?,?,?,?,?,?)",
            {row.messageId, row.type, row.status, TestProjectLogs::kPanelId, row.roomId, row.remark, row.recvTime,
             row.dealTime});
        if (!query.isActive())
            qFatal("test project logs: message row not written");
        row.id = query.lastInsertId().toInt();
    }
    return rows;
}
