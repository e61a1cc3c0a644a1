#pragma once

// Reading tbl_log over a time range, as the log page lists it and the log export writes it.

#include "store/Records.h"

#include <QSqlQuery>
#include <QString>

class QDateTime;
class QSqlRecord;

// The texts of a range bound: "yyyy-MM-dd HH:mm:ss".
QString logTimeText(const QDateTime& time);

// Every tbl_log row with start <= log_time <= end, newest first.
QSqlQuery queryLogRange(const QString& start, const QString& end);

// The highest id of a log table, 0 when it is empty. A list reads rows up to it only, so
// that rows written after the list was started stay out of it.
int newestRowId(const QString& table);

// Where a newest-first read stands: the time and id of the last row read. The first read
// starts from the end of the range and one past the newest id.
struct ListCursor {
    QString time;
    int id = 0;
};

// Up to limit rows (all with limit -1) of tbl_log from start on with id <= newestId that come
// after the cursor, newest first; a first read starts at the end of the range.
QSqlQuery queryLogChunk(const QString& start, int newestId, const ListCursor& after, int limit);
// The number of rows of tbl_log in start..end with id <= newestId.
int countLogRange(const QString& start, const QString& end, int newestId);
// Deletes the rows of tbl_log in start..end with id <= newestId.
bool deleteLogRange(const QString& start, const QString& end, int newestId);

// The filters of the message list; kAny leaves one out.
struct MessageFilter {
    static constexpr int kAny = -1;
    int type = kAny;
    int status = kAny;
    int room = kAny;
    QString start;
    QString end;
};
// As queryLogChunk, for tbl_message_log under the filter, ordered by receiving time.
QSqlQuery queryMessageChunk(const MessageFilter& filter, int newestId, const ListCursor& after, int limit);

// Column positions of a "select * from tbl_log" result, looked up once per query.
struct LogColumns {
    explicit LogColumns(const QSqlRecord& record);
    int id, type, address, device, event, time;
};

// The record of the query's current row: zeroed, then filled; texts cut to their size.
logRecord readLogRecord(const QSqlQuery& query, const LogColumns& columns);
