/*
 * Supplies the row list of the base class with tbl_message_log records under one filter. list()
 * stores the filter and reloads, which empties the rows, notes the newest id and then reads chunks
 * through queryAfter() and appendRows(). m_rows holds the records by row and m_rowOfId leads from
 * an id back to its row, so the two are filled and emptied together. An update signal replaces the
 * stored record in place and leaves the order alone.
 */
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
    // Fixed here because reload() asks for firstCursor() next, and each later chunk query is given
    // this same id.
    m_newestId = newestRowId("tbl_message_log");
}

ListCursor MessageListView::firstCursor() const
{
    // With a newest id of 57 the cursor is (filter end, 58), a position just ahead of row 57 even
    // if that row was received at the very end time.
    return ListCursor{m_filter.end, m_newestId + 1};
}

QSqlQuery MessageListView::queryAfter(const ListCursor& after, int limit) const
{
    return queryMessageChunk(m_filter, m_newestId, after, limit);
}

int MessageListView::appendRows(QSqlQuery& query)
{
    int got = 0;
    while (query.next()) {
        const messageRecord record = readMessageRecord(query);
        // The size before the append is the index the record is about to get, so the insert has to
        // come first.
        m_rowOfId.insert(record.id, m_rows.size());
        m_rows.append(record);
        ++got;
    }
    return got;
}

ListCursor MessageListView::rowCursor(int row) const
{
    return ListCursor{QString::fromUtf8(m_rows.at(row).recv_time), m_rows.at(row).id};
}

QList<messageRecord> MessageListView::allRecords() const
{
    QList<messageRecord> records;
    records.reserve(m_rows.size());
    for (const messageRecord& record : m_rows)
        records.append(record);
    if (!hasMore())
        return records;
    // The limit of -1 reads all that remains. These records are not added to m_rows, so the paging
    // of the list is unaffected.
    QSqlQuery query = queryAfter(cursorAfterLoaded(), -1);
    while (query.next())
        records.append(readMessageRecord(query));
    return records;
}

QList<MessageItem*> MessageListView::shownRows() const
{
    return shownItems<MessageItem>();
}

QWidget* MessageListView::createRowWidget()
{
    messageRecord empty;
    // Zeroing the bytes is valid only while messageRecord stays a plain struct; bindRow() compares
    // records bytewise on the same condition.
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

void MessageListView::updateRecord(messageRecord record)
{
    const auto found = m_rowOfId.constFind(record.id);
    // An id not read so far is ignored, as its row comes from the store with a later chunk.
    if (found == m_rowOfId.constEnd())
        return;
    m_rows[found.value()] = record;
}
