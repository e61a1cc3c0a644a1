/*
 * Checks the app bar together with its layout, which holds the title label, an optional navigation
 * button and the buttons made from the bar's actions. Each test builds its own bar, changes it
 * through the public setters or QWidget's action calls, and then reads the result from the layout
 * and the child widgets. Expected sizes come from one value s, the larger of 1.33 times the icon
 * size and the title's font height. The last part of the action tests covers lifetime: actions may
 * be hidden, removed or deleted while their buttons stay in the layout.
 */
#include <QtTest>

#include <QAction>

#include "material/QtMaterialAppBar.h"
#include "material/QtMaterialAppBarLayout.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialStyle.h"

class TestAppBar : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void navigationIcon();
    void atMostThreeActions();
    void geometry();
    void hiddenAndRemovedActions();
    void themeColoursReturn();

private:
    // Gives null if the bar has some other layout. defaults() verifies the result; the other tests
    // use it directly.
    static QtMaterialAppBarLayout *layoutOf(QtMaterialAppBar &bar)
    {
        return qobject_cast<QtMaterialAppBarLayout *>(bar.layout());
    }
    // Finds navigation and action buttons alike, as both are direct children of the bar. A button
    // waiting for deleteLater() is still a child and would be counted.
    static QList<QtMaterialIconButton *> buttons(QtMaterialAppBar &bar)
    {
        return bar.findChildren<QtMaterialIconButton *>(QString(), Qt::FindDirectChildrenOnly);
    }
};

void TestAppBar::defaults()
{
    QtMaterialAppBar bar(QStringLiteral("Rooms"));
    QCOMPARE(bar.title(), QStringLiteral("Rooms"));
    QCOMPARE(bar.navIconType(), Material::NavIconNone);
    QCOMPARE(bar.iconSize(), QSize(48, 48));
    QVERIFY(bar.useThemeColors());
    QCOMPARE(bar.foregroundColor(), QtMaterialStyle::instance().themeColor(Material::ThemeOnPrimary));
    QCOMPARE(bar.backgroundColor(), QtMaterialStyle::instance().themeColor(Material::ThemePrimary));

    QtMaterialAppBarLayout *layout = layoutOf(bar);
    QVERIFY(layout);
    // The title alone makes the count 1, without a navigation button or actions.
    QCOMPARE(layout->count(), 1);
    QVERIFY(!layout->navButton());
    QtMaterialLabel *title = qobject_cast<QtMaterialLabel *>(layout->titleLabel());
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Rooms"));
    QCOMPARE(title->fontType(), Material::FontH3);
    QCOMPARE(title->color(), bar.foregroundColor());
    QCOMPARE(layout->expandingDirections(), Qt::Orientations(Qt::Horizontal));
    // The title is counted but not handed out, so a loop from 0 to count() has to cope with a null
    // item.
    QVERIFY(!layout->itemAt(0));
    QVERIFY(!layout->takeAt(0));

    // For 48 pixel icons 48 * 1.33 is 63.84, cut to 63. A title font taller than that decides
    // instead.
    const int s = qMax(int(48 * 1.33), QFontMetrics(title->font()).height());
    const QMargins m = layout->contentsMargins();
    // A width of -1 states no preference; only the height is fixed, as s plus the top and bottom
    // margins.
    QCOMPARE(layout->sizeHint(), QSize(-1, s + m.top() + m.bottom()));
    QCOMPARE(layout->minimumSize(), layout->sizeHint());

    bar.setTitle(QStringLiteral("Moods"));
    QCOMPARE(title->text(), QStringLiteral("Moods"));

    bar.resize(300, 100);
    const QImage image = bar.grab().toImage();
    // With a height of 100 the rows run from 0 to 99, so this samples the second row from the
    // bottom, at half the width.
    QCOMPARE(image.pixelColor(150, 98), bar.backgroundColor());
}

void TestAppBar::navigationIcon()
{
    QtMaterialAppBar bar;
    QSignalSpy clicked(&bar, &QtMaterialAppBar::navIconClicked);

    bar.setNavIconType(Material::NavIconMenu);
    QVERIFY(layoutOf(bar)->navButton());
    QCOMPARE(layoutOf(bar)->count(), 2);

    // Going back to none takes the button out of the layout at once, before any deferred deletion
    // has run.
    bar.setNavIconType(Material::NavIconNone);
    QVERIFY(!layoutOf(bar)->navButton());
    QCOMPARE(layoutOf(bar)->count(), 1);

    bar.setNavIconType(Material::NavIconArrowBack);
    // Flushes buttons dropped by the earlier type changes. One still awaiting deletion would make
    // the child count below too high.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(bar.navIconType(), Material::NavIconArrowBack);

    const QList<QtMaterialIconButton *> all = buttons(bar);
    QCOMPARE(all.size(), 1);
    QtMaterialIconButton *nav = layoutOf(bar)->navButton();
    QCOMPARE(all.first(), nav);
    QCOMPARE(nav->iconSize(), QSize(48, 48));
    QCOMPARE(nav->color(), bar.foregroundColor());

    // The click on the inner button has to come out as the bar's own signal.
    nav->click();
    QCOMPARE(clicked.count(), 1);

    // An unknown type keeps a button without changing its icon.
    bar.setNavIconType(Material::NavIconType(9));
    QCOMPARE(layoutOf(bar)->navButton(), nav);
}

// The bar accepts a fourth action but makes no button for it.
void TestAppBar::atMostThreeActions()
{
    QtMaterialAppBar bar;
    QList<QAction *> actions;
    for (int i = 0; i < 4; ++i) {
        QAction *action = new QAction(QStringLiteral("Action %1").arg(i), &bar);
        bar.addAction(action);
        actions << action;
    }
    QtMaterialAppBarLayout *layout = layoutOf(bar);
    QCOMPARE(layout->actionIconButtons().size(), 3);
    // Title plus three action buttons. The navigation button added below raises the count to 5 and
    // does not take the place of an action.
    QCOMPARE(layout->count(), 4);
    QCOMPARE(buttons(bar).size(), 3);

    bar.setNavIconType(Material::NavIconMenu);
    QCOMPARE(layout->count(), 5);

    // A button triggers its action and carries its text as tool tip.
    QSignalSpy triggered(actions[1], &QAction::triggered);
    // The second of three is used so that a button wired to the wrong action would show up.
    QtMaterialAppBarLayoutItem *item = layout->actionIconButtons().at(1);
    QtMaterialIconButton *button = qobject_cast<QtMaterialIconButton *>(item->widget());
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QStringLiteral("Action 1"));
    button->click();
    QCOMPARE(triggered.count(), 1);

    // Changing the action later must reach the existing button, not just one created afterwards.
    actions[1]->setText(QStringLiteral("Renamed"));
    QCOMPARE(button->toolTip(), QStringLiteral("Renamed"));
}

void TestAppBar::geometry()
{
    QtMaterialAppBar bar;
    bar.setNavIconType(Material::NavIconMenu);
    for (int i = 0; i < 2; ++i) {
        bar.addAction(new QAction(QStringLiteral("A%1").arg(i), &bar));
    }
    QtMaterialAppBarLayout *layout = layoutOf(bar);
    // Four different margins make it visible which one goes into which coordinate.
    layout->setContentsMargins(4, 2, 6, 3);
    const int s = qMax(int(48 * 1.33), QFontMetrics(layout->titleLabel()->font()).height());

    // The height is s plus the top and bottom margins, 2 + 3, so the buttons get exactly s.
    layout->setGeometry(QRect(0, 0, 500, s + 5));
    QCOMPARE(layout->navButton()->geometry(), QRect(4, 2, s, s));
    // Actions are packed against the right edge of the rectangle and the right margin does not
    // move them. With s = 63 they start at 374 and 437.
    QCOMPARE(layout->actionIconButtons().at(0)->widget()->geometry(), QRect(500 - 2 * s, 2, s, s));
    QCOMPARE(layout->actionIconButtons().at(1)->widget()->geometry(), QRect(500 - s, 2, s, s));
    // The title fills the space between. The two-point form of QRect includes its last pixel,
    // hence the -1. With s = 63 it runs from x = 67 to x = 363.
    QCOMPARE(layout->titleLabel()->geometry(),
             QRect(QPoint(4 + s, 2), QPoint(500 - 4 - 6 - 2 * s - 1, 2 + s - 1)));

    // The new size must be passed on to buttons that exist already, navigation and action alike.
    bar.setIconSize(24, 24);
    QCOMPARE(layout->navButton()->iconSize(), QSize(24, 24));
    QCOMPARE(qobject_cast<QtMaterialIconButton *>(layout->actionIconButtons().at(0)->widget())->iconSize(),
             QSize(24, 24));
}

void TestAppBar::hiddenAndRemovedActions()
{
    QtMaterialAppBar bar;
    QAction *first = new QAction(QStringLiteral("First"), &bar);
    QAction *second = new QAction(QStringLiteral("Second"), &bar);
    bar.addAction(first);
    bar.addAction(second);
    QtMaterialAppBarLayout *layout = layoutOf(bar);
    layout->setGeometry(QRect(0, 0, 400, 80));
    QtMaterialAppBarLayoutItem *firstItem = layout->actionIconButtons().at(0);
    // The place taken while the action is visible; the layout pass below must leave the hidden
    // button there.
    const QRect place = firstItem->widget()->geometry();

    first->setVisible(false);
    QVERIFY(firstItem->isEmpty());
    layout->setGeometry(QRect(0, 0, 400, 80));
    QCOMPARE(firstItem->widget()->geometry(), place);
    first->setVisible(true);
    QVERIFY(!firstItem->isEmpty());

    // Qt marks a new widget as hidden until it is shown. Showing the bar first gives the
    // isHidden() check below its meaning.
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    // A removed action leaves its button in place, hidden and detached.
    bar.removeAction(first);
    QVERIFY(firstItem->isEmpty());
    QVERIFY(firstItem->widget()->isHidden());
    // removeAction() does not delete the action, which still belongs to the bar, so it can be
    // watched here. click() also works on a hidden button, so hiding alone would not keep the
    // count at zero.
    QSignalSpy triggered(first, &QAction::triggered);
    static_cast<QAbstractButton *>(firstItem->widget())->click();
    QCOMPARE(triggered.count(), 0);

    // A deleted action is never touched again.
    delete second;
    // Index 1 still means the second action, because the removed first one kept its item.
    QVERIFY(layout->actionIconButtons().at(1)->isEmpty());
    // These calls walk the items again with the action gone. There is nothing to compare: the test
    // passes if no dead pointer is followed. update() only schedules a repaint, so the events must
    // be processed for it to happen.
    layout->updateActions();
    layout->setGeometry(QRect(0, 0, 300, 80));
    bar.update();
    QCoreApplication::processEvents();
}

void TestAppBar::themeColoursReturn()
{
    QtMaterialAppBar bar;
    bar.setNavIconType(Material::NavIconArrowBack);
    bar.addAction(new QAction(QStringLiteral("Save"), &bar));
    QtMaterialAppBarLayout *layout = layoutOf(bar);
    auto *title = qobject_cast<QtMaterialLabel *>(layout->titleLabel());
    auto *action = qobject_cast<QtMaterialIconButton *>(layout->actionIconButtons().at(0)->widget());

    // Setting one colour switches the theme colours off and passes the colour on to the title, the
    // navigation button and the action button.
    bar.setForegroundColor(Qt::red);
    QVERIFY(!bar.useThemeColors());
    QCOMPARE(title->color(), QColor(Qt::red));
    QCOMPARE(layout->navButton()->color(), QColor(Qt::red));
    QCOMPARE(action->color(), QColor(Qt::red));

    // Switching the theme back on must also reach the children, which were given red explicitly.
    bar.setUseThemeColors(true);
    const QColor onPrimary = QtMaterialStyle::instance().themeColor(Material::ThemeOnPrimary);
    QCOMPARE(title->color(), onPrimary);
    QCOMPARE(layout->navButton()->color(), onPrimary);
    QCOMPARE(action->color(), onPrimary);

    bar.setBackgroundColor(Qt::darkBlue);
    QCOMPARE(bar.backgroundColor(), QColor(Qt::darkBlue));
}

QTEST_MAIN(TestAppBar)
#include "tst_app_bar.moc"
