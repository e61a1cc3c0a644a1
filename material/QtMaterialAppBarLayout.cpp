/*
 * Lays out one row: a square navigation button at the left, the title in the middle and up to
 * three square action buttons at the right edge. insertAction appends a button to m_actionButtons
 * and its item to m_items at the same index; the two lists must stay in step, since removeAction
 * and updateActions use one index for both. setGeometry places the widgets straight from these
 * members, not through layout items. updateActions copies icons and texts from the actions, while
 * updateButtons copies colour and icon size from the bar.
 */
#include "material/QtMaterialAppBarLayout.h"

#include "material/QtMaterialAppBar.h"
#include "material/QtMaterialIconButton.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>

QtMaterialAppBarLayoutItem::QtMaterialAppBarLayoutItem(QWidget *button, QAction *action)
    : QWidgetItem(button),
      m_action(action)
{
}

bool QtMaterialAppBarLayoutItem::isEmpty() const
{
    // m_action turns null by itself when the action is deleted, so a dead action counts as empty
    // just like a cleared or hidden one.
    return !m_action || !m_action->isVisible();
}

QtMaterialAppBarLayout::QtMaterialAppBarLayout(QtMaterialAppBar *parent)
    : QLayout(parent),
      m_appBar(qobject_cast<QtMaterialAppBar *>(parentWidget()))
{
    // The minimum size has no width (-1): the bar's own minimum is left alone.
    setSizeConstraint(QLayout::SetNoConstraint);
}

QtMaterialAppBarLayout::~QtMaterialAppBarLayout()
{
    // Deleting a QWidgetItem leaves its widget alive; the buttons belong to their parent widget.
    qDeleteAll(m_items);
}

void QtMaterialAppBarLayout::addItem(QLayoutItem *)
{
}

Qt::Orientations QtMaterialAppBarLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

QSize QtMaterialAppBarLayout::minimumSize() const
{
    return sizeHint();
}

QSize QtMaterialAppBarLayout::maximumSize() const
{
    return QSize(-1, -1);
}

int QtMaterialAppBarLayout::rowHeight() const
{
    const int iconHeight = m_appBar ? m_appBar->iconSize().height() : 48;
    const int fontHeight = m_titleLabel ? QFontMetrics(m_titleLabel->font()).height() : 0;
    // The row fits the larger of 1.33 icon heights and the title font: an icon height of 48 gives
    // int(63.84) = 63, but a title font 70 high makes the row 70.
    return qMax(int(iconHeight * 1.33), fontHeight);
}

void QtMaterialAppBarLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);

    const int s = rowHeight();
    const QMargins m = contentsMargins();
    const int W = rect.width();
    const int n = m_actionButtons.size();

    int x = m.left();
    if (m_navButton) {
        m_navButton->setGeometry(m.left(), m.top(), s, s);
        x = m.left() + s;
    }

    // Actions are packed against the right edge, the last one ending at W: with W = 400, s = 63
    // and n = 2 they start at 274 and 337.
    for (int k = 0; k < n; ++k) {
        m_actionButtons.at(k)->setGeometry(W - (n - k) * s, m.top(), s, s);
    }

    if (m_titleLabel) {
        // A QRect built from two points includes both corners, hence the -1 terms. In the same
        // example, with zero margins and a navigation button, the title spans x = 63 to 273, right
        // up to the first action.
        m_titleLabel->setGeometry(QRect(QPoint(x, m.top()),
                                        QPoint(W - m.left() - m.right() - n * s - 1, m.top() + s - 1)));
    }
}

QLayoutItem *QtMaterialAppBarLayout::itemAt(int) const
{
    return nullptr;
}

QLayoutItem *QtMaterialAppBarLayout::takeAt(int)
{
    return nullptr;
}

int QtMaterialAppBarLayout::count() const
{
    return m_items.size() + 1 + (m_navButton ? 1 : 0);
}

QSize QtMaterialAppBarLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(-1, rowHeight() + m.top() + m.bottom());
}

void QtMaterialAppBarLayout::setTitleLabel(QLabel *label)
{
    m_titleLabel = label;
    if (label) {
        addChildWidget(label);
    }
    invalidate();
}

QLabel *QtMaterialAppBarLayout::titleLabel() const
{
    return m_titleLabel;
}

void QtMaterialAppBarLayout::setNavButton(QtMaterialIconButton *button)
{
    m_navButton = button;
    if (button) {
        addChildWidget(button);
    }
    invalidate();
}

QtMaterialIconButton *QtMaterialAppBarLayout::navButton() const
{
    return m_navButton;
}

void QtMaterialAppBarLayout::insertAction(int, QAction *action)
{
    if (action && m_items.size() < 3) {
        QtMaterialIconButton *button = createIconButton(action);
        m_items.append(new QtMaterialAppBarLayoutItem(button, action));
        m_actionButtons.append(button);
    }
    invalidate();
}

void QtMaterialAppBarLayout::removeAction(QAction *action)
{
    // There is no break after a match, so an action that was added twice has both buttons hidden.
    // The lists keep their length, so the other buttons do not move.
    for (int i = 0; i < m_items.size(); ++i) {
        QtMaterialAppBarLayoutItem *item = m_items.at(i);
        if (item->action() == action) {
            QWidget *button = m_actionButtons.at(i);
            button->disconnect(action);
            button->hide();
            item->clearAction();
        }
    }
    invalidate();
}

QtMaterialIconButton *QtMaterialAppBarLayout::createIconButton(QAction *action)
{
    QtMaterialIconButton *button = new QtMaterialIconButton(action->icon(), m_appBar);
    if (m_appBar) {
        button->setIconSize(m_appBar->iconSize());
        button->setColor(m_appBar->foregroundColor());
    }
    button->setToolTip(action->text());
    addChildWidget(button);
    connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    return button;
}

void QtMaterialAppBarLayout::updateActions()
{
    for (int i = 0; i < m_items.size(); ++i) {
        QAction *action = m_items.at(i)->action();
        // The action was removed or deleted, so there is nothing to copy from.
        if (!action) {
            continue;
        }
        QtMaterialIconButton *button = static_cast<QtMaterialIconButton *>(m_actionButtons.at(i));
        button->setIcon(action->icon());
        button->setToolTip(action->text());
    }
}

void QtMaterialAppBarLayout::updateButtons()
{
    if (!m_appBar) {
        return;
    }
    const QColor color = m_appBar->foregroundColor();
    const QSize size = m_appBar->iconSize();

    if (m_navButton) {
        m_navButton->setColor(color);
        m_navButton->setIconSize(size);
    }
    for (QWidget *widget : qAsConst(m_actionButtons)) {
        QtMaterialIconButton *button = static_cast<QtMaterialIconButton *>(widget);
        button->setColor(color);
        button->setIconSize(size);
    }
}

QList<QtMaterialAppBarLayoutItem *> QtMaterialAppBarLayout::actionIconButtons() const
{
    return m_items;
}
