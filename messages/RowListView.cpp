/*
 * Shows a long list with a small pool of row widgets and records read in chunks. reload() resets
 * cursor, ticks and pool; after that each scroll or resize runs fetchAhead() to read enough
 * records and then layOutRows() to bind widgets to the visible rows. Subclasses supply the
 * queries, records and widgets. m_poolRow runs parallel to m_pool, with -1 for a widget that shows
 * no row. Ticks are one default, m_allTicked, plus the ids that differ from it, so they do not
 * depend on widgets or on rows being read.
 */
#include "messages/RowListView.h"

#include "shell/DynamicWidget.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QSqlRecord>
#include <QStyle>

RowListView::RowListView(QWidget* parent)
    : QtMaterialCanvas(parent)
{
    verticalScrollBar()->setSingleStep(kRowHeight + kSpacing);
}

void RowListView::reload()
{
    // Comes before firstCursor(), since a subclass may fix the newest id here that its first
    // cursor is built from.
    clearRows();
    m_loaded = 0;
    m_after = firstCursor();
    m_hasMore = true;
    m_allTicked = false;
    m_exceptions.clear();
    m_boxesVisible = false;
    // Every widget is released, because layOutRows() binds only on a changed row number and would
    // otherwise keep the old record in an equal row.
    for (int i = 0; i < m_pool.size(); ++i) {
        m_poolRow[i] = -1;
        m_pool.at(i)->hide();
    }
    // A changed value can call scrollContentsBy() at once, which fetches and lays out, so the
    // cursor and counters have to be reset by now.
    verticalScrollBar()->setValue(0);
    fetchAhead();
    layOutRows();
}

void RowListView::setBoxesVisible(bool visible)
{
    m_boxesVisible = visible;
    showTicks();
}

void RowListView::setAllTicked(bool ticked)
{
    m_allTicked = ticked;
    m_exceptions.clear();
    showTicks();
}

QList<int> RowListView::tickedIds() const
{
    QList<int> ids;
    for (int row = 0; row < m_loaded; ++row) {
        const int id = rowId(row);
        if (isTicked(id))
            ids.append(id);
    }
    // Without the all-ticked default an unread row cannot be ticked, as single ticks come from
    // presses on shown rows.
    if (!m_allTicked || !m_hasMore)
        return ids;
    // The rows not read yet are all ticked: none of them can have been unticked.
    QSqlQuery query = queryAfter(m_after, -1);
    const int id = query.record().indexOf("id");
    while (query.next())
        ids.append(query.value(id).toInt());
    return ids;
}

QList<QWidget*> RowListView::shownWidgets() const
{
    QList<QPair<int, QWidget*>> shown;
    for (int i = 0; i < m_pool.size(); ++i) {
        if (m_poolRow.at(i) >= 0)
            shown.append({m_poolRow.at(i), m_pool.at(i)});
    }
    // Pool order is not row order: with 5 widgets, rows 4 to 7 sit in slots 4, 0, 1 and 2.
    std::sort(shown.begin(), shown.end(),
              [](const QPair<int, QWidget*>& a, const QPair<int, QWidget*>& b) { return a.first < b.first; });
    QList<QWidget*> widgets;
    for (const auto& entry : qAsConst(shown))
        widgets.append(entry.second);
    return widgets;
}

void RowListView::showTicks()
{
    for (int i = 0; i < m_pool.size(); ++i) {
        const int row = m_poolRow.at(i);
        if (row >= 0)
            showTick(m_pool.at(i), isTicked(rowId(row)), m_boxesVisible);
    }
}

void RowListView::resizeEvent(QResizeEvent* event)
{
    QtMaterialCanvas::resizeEvent(event);
    fetchAhead();
    layOutRows();
}

void RowListView::scrollContentsBy(int, int)
{
    // The base class is not called, because layOutRows() places each row from the scroll value
    // itself.
    fetchAhead();
    layOutRows();
}

int RowListView::contentHeight() const
{
    const int margin = style()->pixelMetric(QStyle::PM_LayoutTopMargin);
    if (m_loaded == 0)
        return 0;
    // The last row has no gap below it: three rows take three heights and two gaps between the
    // margins.
    return 2 * margin + m_loaded * (kRowHeight + kSpacing) - kSpacing;
}

int RowListView::fetchRows(int count)
{
    QSqlQuery query = queryAfter(m_after, count);
    const int got = appendRows(query);
    query.finish();
    // m_loaded does not count the new rows yet: with 40 loaded and 20 read, the cursor moves to
    // row 59. An empty read leaves it where it was.
    if (got > 0)
        m_after = rowCursor(m_loaded + got - 1);
    return got;
}

void RowListView::fetchAhead()
{
    // At least one screen below the one shown is read ahead.
    const int wanted = verticalScrollBar()->value() + 2 * qMax(viewport()->height(), kRowHeight);
    while (m_hasMore && contentHeight() < wanted) {
        const int got = fetchRows(kChunk);
        m_loaded += got;
        // A short chunk marks the end. If the total is an exact multiple of kChunk, one more read
        // returning 0 rows finds it.
        if (got < kChunk)
            m_hasMore = false;
    }
    updateScrollRange();
}

void RowListView::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, qMax(0, contentHeight() - viewport()->height()));
}

void RowListView::layOutRows()
{
    // A call that arrives while rows are being bound or shown returns at once, so the pool is not
    // changed in the middle of the loops.
    if (m_layingOut)
        return;
    m_layingOut = true;
    const int left = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const int right = style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    const int top = style()->pixelMetric(QStyle::PM_LayoutTopMargin);
    const int pitch = kRowHeight + kSpacing;
    const int height = qMax(viewport()->height(), kRowHeight);
    const int scroll = verticalScrollBar()->value();

    // Enough widgets for every row that can be seen at once; each keeps its row while it
    // stays on screen.
    const int needed = height / pitch + 2;
    // The two extra widgets cover rows cut off at the top and bottom edge: a height of ten pitches
    // needs 12. The pool grows with the view and is not reduced.
    while (m_pool.size() < needed) {
        QWidget* widget = createRowWidget();
        widget->setParent(viewport());
        widget->hide();
        // Connected after the widget was built, so handlers made in its constructor run first;
        // widgetPressed() relies on the tick having been toggled by then.
        if (auto* pressable = qobject_cast<DynamicWidget*>(widget))
            connect(pressable, &DynamicWidget::signalsPressed, this, [this, widget] { widgetPressed(widget); });
        m_pool.append(widget);
        m_poolRow.append(-1);
    }

    const int first = qMax(0, (scroll - top) / pitch);
    // An empty list gives -1 here, so every widget is released and the row loop does not run.
    const int last = qMin(m_loaded - 1, (scroll + height - top) / pitch);
    for (int i = 0; i < m_pool.size(); ++i) {
        if (m_poolRow.at(i) >= 0 && (m_poolRow.at(i) < first || m_poolRow.at(i) > last)) {
            m_poolRow[i] = -1;
            m_pool.at(i)->hide();
        }
    }
    for (int row = first; row <= last; ++row) {
        // The rows from first to last never outnumber the pool, so no two of them share a slot;
        // with 12 widgets row 25 uses slot 1.
        const int slot = row % m_pool.size();
        QWidget* widget = m_pool.at(slot);
        if (m_poolRow.at(slot) != row) {
            m_poolRow[slot] = row;
            bindRow(widget, row);
            showTick(widget, isTicked(rowId(row)), m_boxesVisible);
        }
        // Set even for a row that kept its widget, since its position changes with the scroll
        // value.
        widget->setGeometry(left, top + row * pitch - scroll, viewport()->width() - left - right, kRowHeight);
        if (widget->isHidden())
            widget->show();
    }
    m_layingOut = false;
}

void RowListView::widgetPressed(QWidget* widget)
{
    const int slot = m_pool.indexOf(widget);
    if (slot < 0 || m_poolRow.at(slot) < 0)
        return;
    // Outside selection mode a press is not a tick and must not alter the exceptions.
    if (!m_boxesVisible)
        return;
    const int row = m_poolRow.at(slot);
    // The row widget has toggled its own tick already.
    const int id = rowId(row);
    // Only a difference from the default is stored: with all rows ticked, unticking one inserts
    // its id and ticking it again removes it.
    if (widgetTicked(widget) != m_allTicked)
        m_exceptions.insert(id);
    else
        m_exceptions.remove(id);
}
