#include "messages/LogQuery.h"

#include "shell/MessageRecordReader.h"
#include "store/StoreGlobals.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QVariant>

#include <cstring>

QString logTimeText(const QDateTime& time)
{
    return time.toString("yyyy-MM-dd HH:mm:ss");
}

QSqlQuery queryLogRange(const QString& start, const QString& end)
{
    return gl_sqlite3db.execForwardQuery(
        "select * from tbl_log where log_time>=? and log_time<=? order by log_time desc", {start, end});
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
    record.id = query.value(columns.id).toInt();
    record.log_type = query.value(columns.type).toInt();
    copyRecordText(record.log_address, query.value(columns.address).toString());
    copyRecordText(record.log_device, query.value(columns.device).toString());
    copyRecordText(record.log_event, query.value(columns.event).toString());
    copyRecordText(record.log_time, query.value(columns.time).toString());
    return record;
}
