/*
 * Opens and closes a drawer whose panel slides in from the left of its parent, checking the state
 * machine, the panel's offset and the mouse handling. Each test gets a new parent, drawer and
 * panel from init, and cleanup deletes the parent, which takes the other two along. After
 * openDrawer or closeDrawer a test calls settleAnimations and then polls for the state, because
 * the change is not finished when the call returns.
 */
#include <QtTest>

#include "material2/settleAnimations.h"

#include <QLabel>
#include <QVBoxLayout>

#include "material/QtMaterialDrawer.h"
#include "material/QtMaterialDrawer_p.h"

class TestDrawer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsHiddenAndClosed();
    void opensAndCloses();
    void overlayBackdrop();
    void closeWhileOpeningReverses();
    void clickOutsideCloses();
    void layoutGoesIntoPanel();

private:
    QWidget *m_parent = nullptr;
    // Belongs to m_parent, as does the panel, so both pointers hold just between init and cleanup.
    QtMaterialDrawer *m_drawer = nullptr;
    QtMaterialDrawerWidget *m_panel = nullptr;
};

void TestDrawer::init()
{
    m_parent = new QWidget;
    m_parent->resize(600, 400);
    m_drawer = new QtMaterialDrawer(m_parent);
    // The drawer is asked for its panel by type. If that fails, the QVERIFY below makes Qt Test
    // skip the test function, so the tests can use m_panel unchecked.
    m_panel = m_drawer->findChild<QtMaterialDrawerWidget *>();
    QVERIFY(m_panel);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
}

void TestDrawer::cleanup()
{
    delete m_parent;
    m_parent = nullptr;
}

void TestDrawer::startsHiddenAndClosed()
{
    QVERIFY(m_drawer->isHidden());
    QVERIFY(m_drawer->stateMachine()->isInClosedState());
    QCOMPARE(m_drawer->drawerWidth(), 250);
    // The panel is 16 px wider than the drawer width, 250 + 16, to leave room for its shadow.
    QCOMPARE(m_panel->width(), 266);
    QVERIFY(!m_drawer->clickOutsideToClose());
    QVERIFY(m_drawer->autoRaise());
    QVERIFY(!m_drawer->overlayMode());
    // The closed offset keeps the one computed for the panel before it had its width.
    QVERIFY(m_panel->offset() <= -(266 + 32));
    QCOMPARE(m_drawer->geometry(), m_parent->rect());
}

void TestDrawer::opensAndCloses()
{
    m_drawer->setDrawerWidth(300);
    QCOMPARE(m_panel->width(), 316);

    // The drawer starts hidden, so opening has to show it as well as move the panel.
    m_drawer->openDrawer();
    QVERIFY(m_drawer->isVisible());
    settleAnimations(m_drawer);
    QTRY_VERIFY(m_drawer->stateMachine()->isInOpenedState());
    QCOMPARE(m_panel->offset(), 0);
    QCOMPARE(m_panel->x(), 0);

    m_drawer->closeDrawer();
    settleAnimations(m_drawer);
    QTRY_VERIFY(m_drawer->stateMachine()->isInClosedState());
    // Closed means the panel's full width plus another 32 px to the left: -(316 + 32) = -348.
    QCOMPARE(m_panel->offset(), -348);
    QCOMPARE(m_panel->x(), -348);
    // Closing leaves the drawer visible; the panel is out of view.
    QVERIFY(m_drawer->isVisible());

    // The second opening starts from a drawer that is already visible, unlike the first.
    m_drawer->openDrawer();
    settleAnimations(m_drawer);
    QTRY_VERIFY(m_drawer->stateMachine()->isInOpenedState());
    QCOMPARE(m_panel->x(), 0);
}

void TestDrawer::overlayBackdrop()
{
    m_drawer->setOverlayMode(true);
    m_drawer->openDrawer();
    // Checked before the animation settles: the drawer must take the mouse as soon as opening
    // begins.
    QVERIFY(!m_drawer->testAttribute(Qt::WA_TransparentForMouseEvents));
    settleAnimations(m_drawer);
    QTRY_VERIFY(m_drawer->stateMachine()->isInOpenedState());
    QCOMPARE(m_drawer->stateMachine()->opacity(), 0.4);

    const QImage image = m_drawer->grab().toImage();
    // x 500 lies well right of the 266 px panel, so this pixel shows the backdrop over the parent.
    // A black one at 0.4 over white, for example, would give a red of 153.
    const QColor backdrop = image.pixelColor(500, 200);
    QVERIFY(backdrop.red() < 200);

    m_drawer->closeDrawer();
    // In overlay mode the closed drawer lets the mouse through.
    QVERIFY(m_drawer->testAttribute(Qt::WA_TransparentForMouseEvents));
    settleAnimations(m_drawer);
    QTRY_VERIFY(m_drawer->stateMachine()->isInClosedState());
    QCOMPARE(m_drawer->stateMachine()->opacity(), 0.0);
}

void TestDrawer::closeWhileOpeningReverses()
{
    m_drawer->setDrawerWidth(300);
    m_drawer->openDrawer();
    // No settling here, so the panel is caught on its way: out of the closed state, not yet in the
    // opened one, and still at a negative offset.
    QTRY_VERIFY(!m_drawer->stateMachine()->isInClosedState());
    QVERIFY(!m_drawer->stateMachine()->isInOpenedState());
    QVERIFY(m_panel->offset() < 0);

    m_drawer->closeDrawer();
    settleAnimations(m_drawer);
    QTRY_VERIFY(m_drawer->stateMachine()->isInClosedState());
    QCOMPARE(m_panel->offset(), -348);
}

void TestDrawer::clickOutsideCloses()
{
    m_drawer->setClickOutsideToClose(true);
    m_drawer->openDrawer();
    settleAnimations(m_drawer);
    QTRY_VERIFY(m_drawer->stateMachine()->isInOpenedState());

    // A press on the panel's area keeps it open.
    QTest::mousePress(m_parent, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    QTest::mouseRelease(m_parent, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    // Gives a closing that was merely queued the chance to start before the state is checked.
    QCoreApplication::processEvents();
    QVERIFY(m_drawer->stateMachine()->isInOpenedState());

    // A press right of the panel closes it.
    QTest::mousePress(m_parent, Qt::LeftButton, Qt::NoModifier, QPoint(500, 200));
    // The release is left out on purpose, since the press alone must start the closing.
    settleAnimations(m_drawer);
    QTRY_VERIFY(m_drawer->stateMachine()->isInClosedState());
}

void TestDrawer::layoutGoesIntoPanel()
{
    QVBoxLayout *layout = new QVBoxLayout;
    QLabel *label = new QLabel(QStringLiteral("Rooms"));
    layout->addWidget(label);
    m_drawer->setDrawerLayout(layout);
    QCOMPARE(m_drawer->drawerLayout(), layout);
    // The label was added before the layout reached the drawer, so handing the layout over must
    // also make the label a descendant of the panel.
    QVERIFY(m_panel->isAncestorOf(label));

    // The parent's resize keeps the window clear of the 16 px shadow strip.
    m_parent->resize(640, 480);
    QCOMPARE(m_panel->layout()->contentsMargins(), QMargins(0, 0, 16, 0));
    // The drawer covers its whole parent and must follow the resize from 600 x 400.
    QCOMPARE(m_drawer->geometry(), QRect(0, 0, 640, 480));
}

QTEST_MAIN(TestDrawer)
#include "tst_drawer.moc"
