#include "messages/MessageListView.h"

#include "link/BroadcastSocket.h"
#include "messages/MessageItem.h"
#include "shell/MessageRecordReader.h"

#include <QSqlRecord>
#include <QVariant>

#include <cstring>

MessageListView::MessageListView(QWidget* parent)
    : RowListView(parent)
{
    connect(&gl_socket, &BroadcastSocket::signalsUpdateMessage, this, &MessageListView::updateRecord);
}

void MessageListView::list(const MessageFilter& filter)
{
    m_filter = filter;
    reload();
}

void MessageListView::clearRows()
{
    m_rows.clear();
    m_rowOfId.clear();
    m_newestId = newestRowId("tbl_message_log");
}

ListCursor MessageListView::cursorAfterLoaded() const
{
    ListCursor cursor;
    if (m_rows.isEmpty()) {
        cursor.time = m_filter.end;
        cursor.id = m_newestId + 1;
    } else {
        // As read from the store: the records may have been replaced since.
        cursor.time = m_lastTime;
        cursor.id = m_lastId;
    }
    return cursor;
}

int MessageListView::fetchRows(int count)
{
    QSqlQuery query = queryMessageChunk(m_filter, m_newestId, cursorAfterLoaded(), count);
    int got = 0;
    while (query.next()) {
        const messageRecord record = readMessageRecord(query);
        m_rowOfId.insert(record.id, m_rows.size());
        m_rows.append(record);
        m_lastTime = query.value("recv_time").toString();
        m_lastId = record.id;
        ++got;
    }
    query.finish();
    return got;
}

QList<MessageItem*> MessageListView::shownRows() const
{
    QList<MessageItem*> rows;
    for (QWidget* widget : shownWidgets())
        rows.append(static_cast<MessageItem*>(widget));
    return rows;
}

QList<messageRecord> MessageListView::allRecords() const
{
    QList<messageRecord> records;
    records.reserve(m_rows.size());
    for (const messageRecord& record : m_rows)
        records.append(record);
    if (!hasMore())
        return records;
    QSqlQuery query = queryMessageChunk(m_filter, m_newestId, cursorAfterLoaded(), -1);
    while (query.next())
        records.append(readMessageRecord(query));
    return records;
}

QList<int> MessageListView::tickedIds() const
{
    QList<int> ids = tickedLoadedIds();
    if (!allTicked() || !hasMore())
        return ids;
    // The rows not read yet are all ticked: none of them can have been unticked.
    QSqlQuery query = queryMessageChunk(m_filter, m_newestId, cursorAfterLoaded(), -1);
    const int id = query.record().indexOf("id");
    while (query.next())
        ids.append(query.value(id).toInt());
    return ids;
}

QWidget* MessageListView::createRowWidget()
{
    messageRecord empty;
    std::memset(&empty, 0, sizeof(empty));
    return new MessageItem(empty, nullptr);
}

void MessageListView::bindRow(QWidget* widget, int row)
{
    // A row that shows the same record keeps its looked-up texts.
    auto* item = static_cast<MessageItem*>(widget);
    const messageRecord shown = item->getMessageRecord();
    if (std::memcmp(&shown, &m_rows.at(row), sizeof(messageRecord)) != 0)
        item->setMessageRecord(m_rows.at(row));
}

void MessageListView::showTick(QWidget* widget, bool ticked, bool boxVisible)
{
    auto* item = static_cast<MessageItem*>(widget);
    item->slotsMessageChecked(ticked);
    item->slotsMessageVisible(boxVisible);
}

bool MessageListView::widgetTicked(QWidget* widget) const
{
    return static_cast<MessageItem*>(widget)->isChecked();
}

void MessageListView::rowPressed(QWidget* widget, int row)
{
    // The editor may have stored a handled record into the row.
    const messageRecord record = static_cast<MessageItem*>(widget)->getMessageRecord();
    if (row < m_rows.size() && record.id == m_rows.at(row).id)
        m_rows[row] = record;
}

void MessageListView::updateRecord(messageRecord record)
{
    const auto found = m_rowOfId.constFind(record.id);
    if (found == m_rowOfId.constEnd())
        return;
    m_rows[found.value()] = record;
}
