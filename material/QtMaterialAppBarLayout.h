#ifndef QTMATERIALAPPBARLAYOUT_H
#define QTMATERIALAPPBARLAYOUT_H

#include <QLayout>
#include <QList>
#include <QPointer>
#include <QWidgetItem>

#include <QAction>
class QLabel;
class QtMaterialAppBar;
class QtMaterialIconButton;

// One action button of the bar with its action; empty while the action is hidden or gone.
class QtMaterialAppBarLayoutItem : public QWidgetItem
{
public:
    QtMaterialAppBarLayoutItem(QWidget *button, QAction *action);

    bool isEmpty() const override;

    QAction *action() const { return m_action; }
    void clearAction() { m_action = nullptr; }

private:
    QPointer<QAction> m_action;
};

// Places the bar's navigation button, title and action buttons in one row.
class QtMaterialAppBarLayout : public QLayout
{
    Q_OBJECT

public:
    explicit QtMaterialAppBarLayout(QtMaterialAppBar *parent);
    ~QtMaterialAppBarLayout() override;

    void addItem(QLayoutItem *item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect &rect) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;

    void setTitleLabel(QLabel *label);
    QLabel *titleLabel() const;

    void setNavButton(QtMaterialIconButton *button);
    QtMaterialIconButton *navButton() const;

    // Adds a button for the action while fewer than three exist; the index is not used.
    void insertAction(int index, QAction *action);
    // The button of a removed action stays in its place but is hidden.
    void removeAction(QAction *action);

    void updateActions();
    void updateButtons();

    QList<QtMaterialAppBarLayoutItem *> actionIconButtons() const;

protected:
    QtMaterialIconButton *createIconButton(QAction *action);

private:
    int rowHeight() const;

    QtMaterialAppBar *const m_appBar;
    QPointer<QtMaterialIconButton> m_navButton;
    QPointer<QLabel> m_titleLabel;
    QList<QtMaterialAppBarLayoutItem *> m_items;
    QList<QWidget *> m_actionButtons;
};

#endif // QTMATERIALAPPBARLAYOUT_H
