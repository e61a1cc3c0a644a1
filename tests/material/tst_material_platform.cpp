/*
 * Tests the parts beneath the themed widgets: an overlay that covers its parent, a ripple overlay
 * with ripples that delete themselves, and a state machine transition that fires on one type of
 * event. A ripple is created with a centre, configured, and handed to addRipple, which parents and
 * starts it. The paint tests then pause it and set its radius and opacity by hand, so that the
 * image does not depend on timing. Checks that rely on delivered events use the QTRY macros, which
 * run the event loop until the condition holds or time runs out.
 */
#include <QSignalSpy>
#include <QState>
#include <QStateMachine>
#include <QtTest>

#include "MaterialTestUtil.h"
#include "platform/QtMaterialOverlayWidget.h"
#include "platform/QtMaterialRipple.h"
#include "platform/QtMaterialRippleOverlay.h"
#include "platform/QtMaterialStateTransition.h"

class TestMaterialPlatform : public QObject
{
    Q_OBJECT

private slots:
    void overlayFollowsParent();
    void overlayFollowsNewParent();
    void overlayIsTransparentForMouse();
    void overlayShowsInShownParent();
    void rippleAnimatesAndDeletesItself();
    void rippleDefaults();
    void ripplePaintsInItsColour();
    void rippleClipPath();
    void deletingOverlayWithRunningRipples();
    void stateTransitionMatchesType_data();
    void stateTransitionMatchesType();
};

void TestMaterialPlatform::overlayFollowsParent()
{
    QWidget parent;
    parent.resize(200, 100);
    QtMaterialOverlayWidget *overlay = new QtMaterialOverlayWidget(&parent);
    // The size must be right straight after construction, while the parent is still hidden and no
    // event has been processed.
    QCOMPARE(overlay->geometry(), QRect(0, 0, 200, 100));

    parent.show();
    parent.resize(320, 150);
    QTRY_COMPARE(overlay->geometry(), QRect(0, 0, 320, 150));
}

void TestMaterialPlatform::overlayFollowsNewParent()
{
    QWidget first;
    first.resize(100, 50);
    QWidget second;
    second.resize(300, 120);

    QtMaterialOverlayWidget *overlay = new QtMaterialOverlayWidget(&first);
    overlay->setParent(&second);
    // Compared without waiting: the overlay has to take the new parent's size within setParent
    // itself.
    QCOMPARE(overlay->geometry(), QRect(0, 0, 300, 120));

    // The old parent no longer moves it.
    first.resize(10, 10);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 300, 120));
    second.show();
    second.resize(400, 200);
    QTRY_COMPARE(overlay->geometry(), QRect(0, 0, 400, 200));
}

void TestMaterialPlatform::overlayIsTransparentForMouse()
{
    QWidget parent;
    // Declared after the parent, so it is destroyed first and removes itself from the child list;
    // in the reverse order the parent would try to delete a stack object.
    QtMaterialOverlayWidget overlay(&parent);
    QVERIFY(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    QtMaterialRippleOverlay ripples(&parent);
    QVERIFY(ripples.testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestMaterialPlatform::overlayShowsInShownParent()
{
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QtMaterialOverlayWidget *created = new QtMaterialOverlayWidget(&parent);
    // Qt does not show a child that is added to a parent already on screen, so the overlay has to
    // show itself.
    QVERIFY(created->isVisible());

    QtMaterialOverlayWidget *adopted = new QtMaterialOverlayWidget;
    // In Qt, setParent hides the widget, so an adopted overlay must show itself again.
    adopted->setParent(&parent);
    QVERIFY(adopted->isVisible());
    QCOMPARE(adopted->geometry(), parent.rect());
}

void TestMaterialPlatform::rippleAnimatesAndDeletesItself()
{
    QWidget parent;
    parent.resize(100, 100);
    QtMaterialRippleOverlay *overlay = new QtMaterialRippleOverlay(&parent);

    QPointer<QtMaterialRipple> ripple = new QtMaterialRipple(QPoint(50, 50));
    ripple->setRadiusEndValue(40);
    ripple->setOpacityStartValue(0.6);
    ripple->setDuration(60);
    // Nothing here calls start(): addRipple takes ownership and sets the animation running, as the
    // checks below confirm.
    overlay->addRipple(ripple);

    QCOMPARE(ripple->parent(), overlay);
    QCOMPARE(ripple->overlay(), overlay);
    QCOMPARE(overlay->ripples().size(), 1);
    QCOMPARE(ripple->state(), QAbstractAnimation::Running);

    // Waiting runs the event loop, which both the 60 ms animation and the ripple's deletion need.
    QTRY_VERIFY(!ripple);
    // The overlay must drop the ripple from its list as well, or it would keep a dangling pointer.
    QVERIFY(overlay->ripples().isEmpty());
}

void TestMaterialPlatform::rippleDefaults()
{
    QtMaterialRipple ripple(QPoint(3, 4));
    QCOMPARE(ripple.center(), QPoint(3, 4));
    QCOMPARE(ripple.radiusAnimation()->startValue().toReal(), 0.0);
    // Compared with the class constants, so these defaults can be tuned without editing the test.
    QCOMPARE(ripple.radiusAnimation()->endValue().toReal(), QtMaterialRipple::DefaultEndRadius);
    QCOMPARE(ripple.opacityAnimation()->startValue().toReal(), QtMaterialRipple::DefaultStartOpacity);
    QCOMPARE(ripple.opacityAnimation()->endValue().toReal(), 0.0);
    QCOMPARE(ripple.radiusAnimation()->duration(), QtMaterialRipple::DefaultDuration);

    ripple.setColor(Qt::red);
    QCOMPARE(ripple.color(), QColor(Qt::red));
    // A brush without a pattern paints nothing whatever its colour, so the style is checked too.
    QCOMPARE(ripple.brush().style(), Qt::SolidPattern);
}

void TestMaterialPlatform::ripplePaintsInItsColour()
{
    QWidget parent;
    parent.resize(80, 80);
    QtMaterialRippleOverlay *overlay = new QtMaterialRippleOverlay(&parent);

    QtMaterialRipple *ripple = new QtMaterialRipple(QPoint(40, 40));
    ripple->setColor(Qt::red);
    overlay->addRipple(ripple);
    // addRipple has already started the animation; if it kept running, its next step could
    // overwrite the radius and opacity set below.
    ripple->pause();
    ripple->setRadius(30);
    ripple->setOpacity(1);

    const QImage image = MaterialTest::grab(overlay);
    QCOMPARE(MaterialTest::pixel(image, 40, 40), QColor(Qt::red));
    // (2, 2) is about 54 pixels from the centre, well beyond the radius of 30, and alpha 0 there
    // shows that the overlay paints no background.
    QCOMPARE(MaterialTest::pixel(image, 2, 2).alpha(), 0);
}

void TestMaterialPlatform::rippleClipPath()
{
    QWidget parent;
    parent.resize(80, 80);
    QtMaterialRippleOverlay *overlay = new QtMaterialRippleOverlay(&parent);
    QPainterPath path;
    // Keeps x from 0 to 40, the left half of the overlay.
    path.addRect(0, 0, 40, 80);
    overlay->setClipPath(path);
    overlay->setClipping(true);
    QVERIFY(overlay->hasClipping());

    QtMaterialRipple *ripple = new QtMaterialRipple(QPoint(40, 40));
    ripple->setColor(Qt::blue);
    overlay->addRipple(ripple);
    ripple->pause();
    ripple->setRadius(30);
    ripple->setOpacity(1);

    const QImage image = MaterialTest::grab(overlay);
    // Both sampled points are 10 pixels from the centre and so within the radius of 30; the clip
    // alone decides that x = 30 is painted and x = 50 is not.
    QCOMPARE(MaterialTest::pixel(image, 30, 40), QColor(Qt::blue));
    QCOMPARE(MaterialTest::pixel(image, 50, 40).alpha(), 0);
}

void TestMaterialPlatform::deletingOverlayWithRunningRipples()
{
    QWidget parent;
    parent.resize(100, 100);
    parent.show();
    QtMaterialRippleOverlay *overlay = new QtMaterialRippleOverlay(&parent);
    // These pointers only observe the ripples; the overlay owns them.
    QList<QPointer<QtMaterialRipple>> ripples;
    for (int i = 0; i < 3; ++i) {
        QtMaterialRipple *ripple = new QtMaterialRipple(QPoint(10 * i, 10));
        overlay->addRipple(ripple);
        ripples << ripple;
    }
    // Lets the animations tick, so that the overlay is deleted after they have really begun.
    QTest::qWait(20);
    delete overlay;
    for (const auto &ripple : ripples)
        QVERIFY(!ripple);
    QTest::qWait(50); // no late update on a dead overlay
    QVERIFY(parent.findChildren<QtMaterialRippleOverlay *>().isEmpty());
}

void TestMaterialPlatform::stateTransitionMatchesType_data()
{
    QTest::addColumn<int>("posted");
    QTest::addColumn<bool>("fires");
    // The transition under test is built for SliderLeftMinimumTransition, so this row matches and
    // the next one does not.
    QTest::newRow("same type") << int(SliderLeftMinimumTransition) << true;
    QTest::newRow("other type") << int(SliderReachedMinimumTransition) << false;
}

void TestMaterialPlatform::stateTransitionMatchesType()
{
    QFETCH(int, posted);
    QFETCH(bool, fires);

    // The values are pinned by number, so inserting an entry in the middle of the enum fails here.
    QCOMPARE(int(SnackbarShowTransition), 1);
    QCOMPARE(int(SnackbarNextTransition), 4);
    QCOMPARE(int(FlatButtonPressedTransition), 5);
    QCOMPARE(int(FlatButtonUncheckedTransition), 7);
    QCOMPARE(int(SliderReachedMinimumTransition), 10);
    QCOMPARE(int(SliderHoverLeaveTransition), 13);
    QCOMPARE(int(ScrollBarMovedTransition), 16);
    // Custom event types must lie in the range that starts at QEvent::User, apart from Qt's own
    // types.
    QCOMPARE(int(QtMaterialStateTransitionEvent::EventType), int(QEvent::User) + 1);

    QStateMachine machine;
    QState *a = new QState(&machine);
    QState *b = new QState(&machine);
    machine.setInitialState(a);
    QtMaterialStateTransition *transition = new QtMaterialStateTransition(SliderLeftMinimumTransition);
    transition->setTargetState(b);
    // Makes `a` both the source state and the owner of the transition, so it needs no delete.
    a->addTransition(transition);
    QCOMPARE(transition->transitionType(), SliderLeftMinimumTransition);

    machine.start();
    // start() takes effect only once the event loop runs, and a machine that is not yet running
    // does not accept posted events.
    QTRY_VERIFY(machine.configuration().contains(a));
    // The machine takes ownership of a posted event, so it has to be on the heap.
    machine.postEvent(new QtMaterialStateTransitionEvent(QtMaterialStateTransitionType(posted)));
    // A fixed wait, because the "other type" row expects nothing to happen: a QTRY check for that
    // would pass at once, before the event was handled.
    QTest::qWait(20);
    QCOMPARE(machine.configuration().contains(b), fires);
}

QTEST_MAIN(TestMaterialPlatform)
#include "tst_material_platform.moc"
