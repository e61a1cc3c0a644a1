#pragma once

#include <QObject>

class QAbstractScrollArea;
class QScrollBar;
class QtMaterialIconButton;

// Round arrows over the right end of a scrolling area, at its start and at its end, each shown
// only while more lies beyond that end; a press scrolls one step that way. They keep to the
// corners of the area, clear of what tiles show in their middles.
class ScrollCues : public QObject
{
    Q_OBJECT

public:
    ScrollCues(QAbstractScrollArea* area, Qt::Orientation orientation, int step);

    // The arrow at the top (left) and at the bottom (right).
    QtMaterialIconButton* before() const { return m_before; }
    QtMaterialIconButton* after() const { return m_after; }

    static constexpr int kArrow = 32;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* bar() const;
    void place();

    QAbstractScrollArea* m_area;
    Qt::Orientation m_orientation;
    int m_step;
    QtMaterialIconButton* m_before;
    QtMaterialIconButton* m_after;
};
