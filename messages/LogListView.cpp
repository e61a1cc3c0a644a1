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

ListCursor LogListView::cursorAfterLoaded() const
{
    ListCursor cursor;
    if (m_rows.isEmpty()) {
        cursor.time = m_end;
        cursor.id = m_newestId + 1;
    } else {
        cursor.time = m_rows.last().time;
        cursor.id = m_rows.last().id;
    }
    return cursor;
}

int LogListView::fetchRows(int count)
{
    QSqlQuery query = queryLogChunk(m_start, m_newestId, cursorAfterLoaded(), count);
    const LogColumns columns(query.record());
    int got = 0;
    while (query.next()) {
        m_rows.append(Row{query.value(columns.id).toInt(), query.value(columns.type).toInt(),
                          query.value(columns.address).toString(), query.value(columns.device).toString(),
                          query.value(columns.event).toString(), query.value(columns.time).toString()});
        ++got;
    }
    query.finish();
    return got;
}

logRecord LogListView::recordAt(int row) const
{
    const Row& r = m_rows.at(row);
    logRecord record;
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
    QList<LogItem*> rows;
    for (QWidget* widget : shownWidgets())
        rows.append(static_cast<LogItem*>(widget));
    return rows;
}

QList<int> LogListView::tickedIds() const
{
    QList<int> ids = tickedLoadedIds();
    if (!allTicked() || !hasMore())
        return ids;
    // The rows not read yet are all ticked: none of them can have been unticked.
    QSqlQuery query = queryLogChunk(m_start, m_newestId, cursorAfterLoaded(), -1);
    const int id = query.record().indexOf("id");
    while (query.next())
        ids.append(query.value(id).toInt());
    return ids;
}

QWidget* LogListView::createRowWidget()
{
    logRecord empty;
    std::memset(&empty, 0, sizeof(empty));
    return new LogItem(empty, nullptr);
}

void LogListView::bindRow(QWidget* widget, int row)
{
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
