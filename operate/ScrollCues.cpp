/*
 * Lays two arrow buttons over a scroll area and keeps them in step with its scroll bar. A click
 * only changes the bar's value; the bar's signals and the area's resize event then lead to
 * place(), which works out position and visibility afresh, so no scroll state is kept here. The
 * object is a child of the area and ends with it.
 */
#include "operate/ScrollCues.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialTheme.h"

namespace {

// An icon button on a dark round backing, legible over any tile.
class Arrow : public QtMaterialIconButton
{
public:
    Arrow(const char* icon, QWidget* parent) : QtMaterialIconButton(QtMaterialTheme::icon("navigation", icon), parent)
    {
        setColor(Qt::white);
        setFixedSize(ScrollCues::kArrow, ScrollCues::kArrow);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The painter ends with this block, before the base class paints on the same widget.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 150));
            painter.drawEllipse(rect());
        }
        QtMaterialIconButton::paintEvent(event);
    }
};

} // namespace

ScrollCues::ScrollCues(QAbstractScrollArea* area, Qt::Orientation orientation, int step)
    : QObject(area), m_area(area), m_orientation(orientation), m_step(step)
{
    const bool vertical = orientation == Qt::Vertical;
    m_before = new Arrow(vertical ? "expand_less" : "chevron_left", area);
    m_after = new Arrow(vertical ? "expand_more" : "chevron_right", area);
    // setValue() clamps to the bar's range, so a press near an end just stops there.
    connect(m_before, &QtMaterialIconButton::clicked, this, [this] { bar()->setValue(bar()->value() - m_step); });
    connect(m_after, &QtMaterialIconButton::clicked, this, [this] { bar()->setValue(bar()->value() + m_step); });
    connect(bar(), &QScrollBar::valueChanged, this, &ScrollCues::place);
    connect(bar(), &QScrollBar::rangeChanged, this, &ScrollCues::place);
    area->installEventFilter(this);
    place();
}

QScrollBar* ScrollCues::bar() const
{
    return m_orientation == Qt::Vertical ? m_area->verticalScrollBar() : m_area->horizontalScrollBar();
}

bool ScrollCues::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void ScrollCues::place()
{
    const QRect view = m_area->viewport()->geometry();
    const QSize size(kArrow, kArrow);
    // QRect::right() is the last pixel inside, hence the + 1: a view from x 0 to 199 puts the
    // arrow at 168, covering 168 to 199.
    if (m_orientation == Qt::Vertical) {
        m_before->setGeometry(QRect(QPoint(view.right() + 1 - kArrow, view.top()), size));
        m_after->setGeometry(QRect(QPoint(view.right() + 1 - kArrow, view.bottom() + 1 - kArrow), size));
    } else {
        m_before->setGeometry(QRect(QPoint(view.left(), view.bottom() + 1 - kArrow), size));
        m_after->setGeometry(QRect(QPoint(view.right() + 1 - kArrow, view.bottom() + 1 - kArrow), size));
    }
    // With nothing to scroll, minimum equals maximum and both arrows hide.
    m_before->setVisible(bar()->value() > bar()->minimum());
    m_after->setVisible(bar()->value() < bar()->maximum());
    m_before->raise();
    m_after->raise();
}
