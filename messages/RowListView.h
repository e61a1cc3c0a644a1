#pragma once

#include "material/QtMaterialCanvas.h"

#include <QList>
#include <QSet>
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
    // The ticked ones among the loaded rows, in list order.
    QList<int> tickedLoadedIds() const;

    // The row widgets on screen, top to bottom.
    QList<QWidget*> shownWidgets() const;

protected:
    // Forgets the loaded rows.
    virtual void clearRows() = 0;
    // Appends up to count rows after the last loaded one; returns how many came.
    virtual int fetchRows(int count) = 0;
    virtual int rowId(int row) const = 0;
    virtual QWidget* createRowWidget() = 0;
    // Shows loaded row `row` in a widget made by createRowWidget().
    virtual void bindRow(QWidget* widget, int row) = 0;
    // Gives the widget the tick and check box state of the list.
    virtual void showTick(QWidget* widget, bool ticked, bool boxVisible) = 0;
    virtual bool widgetTicked(QWidget* widget) const = 0;
    // After a press outside selection mode (the widget may have taken a new record).
    virtual void rowPressed(QWidget* widget, int row);

    // Shows the loaded rows again (after a record changed).
    void rebindShown();

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int contentHeight() const;
    void fetchAhead();
    void layOutRows();
    void updateScrollRange();
    void widgetPressed(QWidget* widget);

    QVector<QWidget*> m_pool;
    QVector<int> m_poolRow;   // the row each widget shows, -1 for none
    int m_loaded = 0;
    bool m_hasMore = false;
    bool m_boxesVisible = false;
    bool m_allTicked = false;
    QSet<int> m_exceptions;
    bool m_layingOut = false;
};
