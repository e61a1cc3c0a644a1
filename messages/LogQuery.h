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

// Column positions of a "select * from tbl_log" result, looked up once per query.
struct LogColumns {
    explicit LogColumns(const QSqlRecord& record);
    int id, type, address, device, event, time;
};

// The record of the query's current row: zeroed, then filled; texts cut to their size.
logRecord readLogRecord(const QSqlQuery& query, const LogColumns& columns);
