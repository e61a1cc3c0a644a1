#pragma once

#include "messages/LogQuery.h"
#include "messages/RowListView.h"
#include "store/Records.h"

class LogItem;

// The event log of one time range, newest first, as LogItem rows made only for the rows on
// screen. Rows written after the list was started are not listed.
class LogListView : public RowListView
{
    Q_OBJECT

public:
    explicit LogListView(QWidget* parent);

    // Lists the range start..end ("yyyy-MM-dd HH:mm:ss", both included) anew.
    void list(const QString& start, const QString& end);

    int newestId() const { return m_newestId; }
    QList<LogItem*> shownRows() const;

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
    // The texts as read; a logRecord is made only for a row shown.
    struct Row {
        int id;
        int type;
        QString address;
        QString device;
        QString event;
        QString time;
    };
    logRecord recordAt(int row) const;

    QVector<Row> m_rows;
    QString m_start;
    QString m_end;
    int m_newestId = 0;
};
