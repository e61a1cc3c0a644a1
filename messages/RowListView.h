#pragma once

#include "material/QtMaterialCanvas.h"
#include "messages/LogQuery.h"

#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QVector>

// A scrolling list of 40-pixel rows, 20 pixels apart, of which only the rows on screen are
// widgets. Rows are read from the store a chunk at a time as the list scrolls towards its
// end, and the row widgets are reused for whatever rows the view shows, so that building,
// refilling and scrolling cost the same however many rows the list holds.
//
// Ticks belong to the list, not to the widgets: "all ticked" is one flag, and the rows the
// user ticked or unticked by hand are kept by id.
class RowListView : public QtMaterialCanvas
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 40;
    static constexpr int kSpacing = 20;
    static constexpr int kChunk = 100;

    explicit RowListView(QWidget* parent);

    // Starts over: forgets the loaded rows and the ticks, hides the check boxes, scrolls to
    // the top and reads the first rows.
    void reload();

    int loadedCount() const { return m_loaded; }
    bool hasMore() const { return m_hasMore; }

    // Selection mode: the rows show their check boxes.
    void setBoxesVisible(bool visible);
    bool boxesVisible() const { return m_boxesVisible; }
    // Ticks or clears every row of the list, loaded or not.
    void setAllTicked(bool ticked);
    bool allTicked() const { return m_allTicked; }
    // Ids ticked against the "all ticked" flag (unticked ones while it is set).
    const QSet<int>& tickExceptions() const { return m_exceptions; }
    bool isTicked(int id) const { return m_allTicked != m_exceptions.contains(id); }
    // Ids of the ticked rows of the whole list, loaded or not, in list order.
    QList<int> tickedIds() const;

    // The row widgets on screen, top to bottom.
    QList<QWidget*> shownWidgets() const;

protected:
    // Forgets the loaded rows.
    virtual void clearRows() = 0;
    // Where the list starts, before its first row.
    virtual ListCursor firstCursor() const = 0;
    // The rows after `after` in list order, at most limit of them (-1: all).
    virtual QSqlQuery queryAfter(const ListCursor& after, int limit) const = 0;
    // Appends the rows of a query made by queryAfter(); returns how many came.
    virtual int appendRows(QSqlQuery& query) = 0;
    // Where loaded row `row` stands in the list, as it was read.
    virtual ListCursor rowCursor(int row) const = 0;
    virtual int rowId(int row) const = 0;
    virtual QWidget* createRowWidget() = 0;
    // Shows loaded row `row` in a widget made by createRowWidget().
    virtual void bindRow(QWidget* widget, int row) = 0;
    // Gives the widget the tick and check box state of the list.
    virtual void showTick(QWidget* widget, bool ticked, bool boxVisible) = 0;
    virtual bool widgetTicked(QWidget* widget) const = 0;

    // The cursor after the last loaded row.
    const ListCursor& cursorAfterLoaded() const { return m_after; }
    template <typename Item>
    QList<Item*> shownItems() const
    {
        QList<Item*> items;
        for (QWidget* widget : shownWidgets())
            items.append(static_cast<Item*>(widget));
        return items;
    }

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int contentHeight() const;
    int fetchRows(int count);
    void fetchAhead();
    // Gives the shown rows the tick and check box state of the list.
    void showTicks();
    void layOutRows();
    void updateScrollRange();
    void widgetPressed(QWidget* widget);

    QVector<QWidget*> m_pool;
    QVector<int> m_poolRow;   // the row each widget shows, -1 for none
    int m_loaded = 0;
    ListCursor m_after;
    bool m_hasMore = false;
    bool m_boxesVisible = false;
    bool m_allTicked = false;
    QSet<int> m_exceptions;
    bool m_layingOut = false;
};
