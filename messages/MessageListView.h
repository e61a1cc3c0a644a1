#pragma once

#include "messages/LogQuery.h"
#include "messages/RowListView.h"
#include "store/Records.h"

#include <QHash>
#include <QVector>

class MessageItem;

// The panel messages under a filter, newest first, as MessageItem rows made only for the
// rows on screen. Rows logged after the list was started are not listed; a row handled
// meanwhile keeps its place with its new record until the list is started again.
class MessageListView : public RowListView
{
    Q_OBJECT

public:
    explicit MessageListView(QWidget* parent);

    void list(const MessageFilter& filter);

    QList<MessageItem*> shownRows() const;
    // Every listed record in list order: those read so far as the list holds them, then
    // the rest as the store holds them.
    QList<messageRecord> allRecords() const;

protected:
    void clearRows() override;
    ListCursor firstCursor() const override;
    QSqlQuery queryAfter(const ListCursor& after, int limit) const override;
    int appendRows(QSqlQuery& query) override;
    ListCursor rowCursor(int row) const override;
    int rowId(int row) const override { return m_rows.at(row).id; }
    QWidget* createRowWidget() override;
    void bindRow(QWidget* widget, int row) override;
    void showTick(QWidget* widget, bool ticked, bool boxVisible) override;
    bool widgetTicked(QWidget* widget) const override;

private:
    void updateRecord(messageRecord record);

    QVector<messageRecord> m_rows;
    QHash<int, int> m_rowOfId;
    MessageFilter m_filter;
    int m_newestId = 0;
};
