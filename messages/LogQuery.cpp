/*
 * Holds the SQL for reading, counting and deleting log rows by time range, and for reading
 * messages under a filter. Lists are read in chunks: each query continues strictly after a cursor
 * of time and id, and the newest id taken at the start keeps later rows out. Counting and deleting
 * take the same id bound, so they cover the rows a list with that range and bound covers.
 */
#include "messages/LogQuery.h"

#include "shell/MessageRecordReader.h"
#include "store/StoreGlobals.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QVariant>

#include <cstring>

QString logTimeText(const QDateTime& time)
{
    // Fixed width with the largest unit first, so comparing these texts in SQL orders them by
    // time.
    return time.toString("yyyy-MM-dd HH:mm:ss");
}

QSqlQuery queryLogRange(const QString& start, const QString& end)
{
    return gl_sqlite3db.execForwardQuery(
        "select * from tbl_log where log_time>=? and log_time<=? order by log_time desc,id desc", {start, end});
}

int newestRowId(const QString& table)
{
    return getValueFromDb(QString("select max(id) as n from %1").arg(table), "n");
}

// The range, the id bound and the cursor: rows strictly after (time, id) in newest-first
// order. The id bound is written "+id" so that the time index, not the row ids, leads.
QSqlQuery queryLogChunk(const QString& start, int newestId, const ListCursor& after, int limit)
{
    // after.time is bound twice, as upper limit and in the cursor test. After ("2024-05-01
    // 10:00:00", 57), a row of that same second follows with id 56 but not with 57 or 58, while a
    // row of an earlier second follows even with id 90.
    return gl_sqlite3db.execForwardQuery("select * from tbl_log where log_time>=? and log_time<=? and +id<=? "
                                         "and (log_time<? or id<?) order by log_time desc,id desc limit ?",
                                         {start, after.time, newestId, after.time, after.id, limit});
}

int countLogRange(const QString& start, const QString& end, int newestId)
{
    return getValueFromDb("select count(*) as n from tbl_log where log_time>=? and log_time<=? and +id<=?",
                          {start, end, newestId}, "n");
}

bool deleteLogRange(const QString& start, const QString& end, int newestId)
{
    // Rows written after newestId was taken survive, even when their time lies in the range.
    return gl_sqlite3db.execDML("delete from tbl_log where log_time>=? and log_time<=? and +id<=?",
                                {start, end, newestId});
}

QSqlQuery queryMessageChunk(const MessageFilter& filter, int newestId, const ListCursor& after, int limit)
{
    QString sql = "select * from tbl_message_log where ";
    QVariantList values;
    // Each filter in use adds its condition and its value together, because the values are matched
    // to the question marks by position. Every condition ends in "and ", which the fixed part
    // below completes.
    if (filter.type != MessageFilter::kAny) {
        sql += "message_type=? and ";
        values << filter.type;
    }
    if (filter.status != MessageFilter::kAny) {
        sql += "message_status=? and ";
        values << filter.status;
    }
    if (filter.room != MessageFilter::kAny) {
        sql += "room_id=? and ";
        values << filter.room;
    }
    sql += "recv_time>=? and recv_time<=? and +id<=? and (recv_time<? or id<?) "
           "order by recv_time desc,id desc limit ?";
    // filter.end is not bound here: the upper limit is after.time, so the first cursor has to
    // carry the end of the range.
    values << filter.start << after.time << newestId << after.time << after.id << limit;
    return gl_sqlite3db.execForwardQuery(sql, values);
}

LogColumns::LogColumns(const QSqlRecord& record)
    : id(record.indexOf("id"))
    , type(record.indexOf("log_type"))
    , address(record.indexOf("log_address"))
    , device(record.indexOf("log_device"))
    , event(record.indexOf("log_event"))
    , time(record.indexOf("log_time"))
{
}

logRecord readLogRecord(const QSqlQuery& query, const LogColumns& columns)
{
    logRecord record;
    std::memset(&record, 0, sizeof(record));
    // The query must already stand on a row, as it does after a successful next().
    record.id = query.value(columns.id).toInt();
    record.log_type = query.value(columns.type).toInt();
    copyRecordText(record.log_address, query.value(columns.address).toString());
    copyRecordText(record.log_device, query.value(columns.device).toString());
    copyRecordText(record.log_event, query.value(columns.event).toString());
    copyRecordText(record.log_time, query.value(columns.time).toString());
    return record;
}
