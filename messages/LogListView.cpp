/*
 * Supplies the row list with log rows: list() keeps the range and reloads, and the overrides read
 * the table in chunks, hold the rows as plain values and fill LogItem widgets from them. clearRows
 * has to come before firstCursor and queryAfter, because both use the newest id it takes. That id
 * stays the same until the next clearRows, so all chunks see the same bound.
 */
#include "messages/LogListView.h"

#include "shell/LogItem.h"
#include "shell/MessageRecordReader.h"

#include <QSqlRecord>
#include <QVariant>

#include <cstring>

LogListView::LogListView(QWidget* parent)
    : RowListView(parent)
{
}

void LogListView::list(const QString& start, const QString& end)
{
    m_start = start;
    m_end = end;
    reload();
}

void LogListView::clearRows()
{
    m_rows.clear();
    m_newestId = newestRowId("tbl_log");
}

ListCursor LogListView::firstCursor() const
{
    // With a newest id of 120 the cursor is (end, 121), so a row with id 120 written exactly at
    // the end still passes the test id<121.
    return ListCursor{m_end, m_newestId + 1};
}

QSqlQuery LogListView::queryAfter(const ListCursor& after, int limit) const
{
    return queryLogChunk(m_start, m_newestId, after, limit);
}

int LogListView::appendRows(QSqlQuery& query)
{
    const LogColumns columns(query.record());
    int got = 0;
    while (query.next()) {
        m_rows.append(Row{query.value(columns.id).toInt(), query.value(columns.type).toInt(),
                          query.value(columns.address).toString(), query.value(columns.device).toString(),
                          query.value(columns.event).toString(), query.value(columns.time).toString()});
        ++got;
    }
    return got;
}

ListCursor LogListView::rowCursor(int row) const
{
    // The time is kept as the text that was read, so the next query compares it with the column
    // unchanged.
    return ListCursor{m_rows.at(row).time, m_rows.at(row).id};
}

logRecord LogListView::recordAt(int row) const
{
    const Row& r = m_rows.at(row);
    logRecord record;
    // The record holds plain character arrays; zeroing it first leaves no field undefined.
    std::memset(&record, 0, sizeof(record));
    record.id = r.id;
    record.log_type = r.type;
    copyRecordText(record.log_address, r.address);
    copyRecordText(record.log_device, r.device);
    copyRecordText(record.log_event, r.event);
    copyRecordText(record.log_time, r.time);
    return record;
}

QList<LogItem*> LogListView::shownRows() const
{
    return shownItems<LogItem>();
}

QWidget* LogListView::createRowWidget()
{
    // A zeroed record only serves to construct the widget; bindRow gives it a real row.
    logRecord empty;
    std::memset(&empty, 0, sizeof(empty));
    return new LogItem(empty, nullptr);
}

void LogListView::bindRow(QWidget* widget, int row)
{
    // The cast relies on createRowWidget making nothing but LogItem widgets; the other casts below
    // do too.
    static_cast<LogItem*>(widget)->setLogRecord(recordAt(row));
}

void LogListView::showTick(QWidget* widget, bool ticked, bool boxVisible)
{
    auto* item = static_cast<LogItem*>(widget);
    item->slotsLogsChecked(ticked);
    item->slotsLogsVisible(boxVisible);
}

bool LogListView::widgetTicked(QWidget* widget) const
{
    return static_cast<LogItem*>(widget)->isChecked();
}
