/*
 * Tests the material switch from outside and through its private parts: the thumb and track, found
 * as children of the switch, and the ripple overlay, found under the switch's parent. A toggle by
 * code or by mouse changes the checked state at once, while the thumb's position and the colours
 * get there by animation. The tests therefore call settleAnimations() after a toggle and then poll
 * with QTRY_COMPARE, but check the state and the ripple count directly.
 */
#include <QtTest>

#include "material2/settleAnimations.h"

#include "material/QtMaterialStyle.h"
#include "material/QtMaterialSwitch.h"
#include "material/QtMaterialSwitch_p.h"

class TestSwitch : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void togglesByCode();
    void togglesByClick();
    void disabledStartsNoRipple();
    void textColorLeavesThumbAndTrack();
    void verticalSizeHint();
    void rippleOverlayFollowsParent();
};

// findChild() searches the children recursively and gives null when there is none, so defaults()
// verifies the result before using it.
static QtMaterialSwitchThumb *thumbOf(QtMaterialSwitch *sw)
{
    return sw->findChild<QtMaterialSwitchThumb *>();
}

static QtMaterialSwitchTrack *trackOf(QtMaterialSwitch *sw)
{
    return sw->findChild<QtMaterialSwitchTrack *>();
}

void TestSwitch::defaults()
{
    QWidget parent;
    QtMaterialSwitch sw(&parent);

    QVERIFY(sw.isCheckable());
    QVERIFY(!sw.isChecked());
    QCOMPARE(sw.orientation(), Qt::Horizontal);
    QCOMPARE(sw.sizeHint(), QSize(64, 48));
    QCOMPARE(sw.activeColor(), QtMaterialStyle::instance().themeColor(Material::ThemePrimary));
    QCOMPARE(sw.trackColor(), QtMaterialStyle::instance().themeColor(Material::ThemeAccentDark));
    QCOMPARE(sw.inactiveColor(), QtMaterialStyle::instance().themeColor(Material::ThemeCanvas));

    // Qt may hold back the resize event of a hidden widget until it is shown, so the geometry of
    // thumb and track is read after the window is exposed.
    sw.resize(sw.sizeHint());
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QtMaterialSwitchThumb *thumb = thumbOf(&sw);
    QVERIFY(thumb);
    // The thumb is inset by 8 pixels on each side of the 64 by 48 switch: 64 - 16 = 48 wide and 48
    // - 16 = 32 high. The track fills the whole switch.
    QCOMPARE(thumb->geometry(), QRect(8, 8, 48, 32));
    QCOMPARE(trackOf(&sw)->geometry(), QRect(0, 0, 64, 48));
    QCOMPARE(thumb->shift(), 0.0);
    QCOMPARE(thumb->offset(), 0.0);
    QCOMPARE(thumb->thumbColor(), sw.inactiveColor());
}

void TestSwitch::togglesByCode()
{
    QWidget parent;
    parent.resize(200, 100);
    QtMaterialSwitch sw(&parent);
    sw.setGeometry(20, 20, 64, 48);
    QtMaterialSwitchThumb *thumb = thumbOf(&sw);
    QtMaterialSwitchTrack *track = trackOf(&sw);
    // The overlay is looked up from the parent, not from the switch, which is why the switch needs
    // a parent here.
    QtMaterialSwitchRippleOverlay *overlay = parent.findChild<QtMaterialSwitchRippleOverlay *>();
    QVERIFY(overlay);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QSignalSpy toggled(&sw, &QAbstractButton::toggled);
    sw.setChecked(true);
    QCOMPARE(toggled.count(), 1);
    // A ripple starts with the toggle, coloured like the track.
    QCOMPARE(overlay->ripples().size(), 1);

    // The thumb slides to the far end (x 29 for the circle) and takes the active colour.
    settleAnimations(&sw);
    QTRY_COMPARE(thumb->shift(), 1.0);
    // At shift 1 the offset is 16 pixels, the difference between the thumb's 48 pixel length and
    // its 32 pixel breadth.
    QCOMPARE(thumb->offset(), 16.0);
    QTRY_COMPARE(thumb->thumbColor(), sw.activeColor());
    // The track shows the lighter(110) variant of the switch's colour, whereas the thumb takes the
    // colour unchanged.
    QTRY_COMPARE(track->trackColor(), sw.activeColor().lighter(110));

    sw.setChecked(false);
    settleAnimations(&sw);
    QTRY_COMPARE(thumb->shift(), 0.0);
    QCOMPARE(thumb->offset(), 0.0);
    QTRY_COMPARE(thumb->thumbColor(), sw.inactiveColor());
    QTRY_COMPARE(track->trackColor(), sw.trackColor().lighter(110));
}

void TestSwitch::togglesByClick()
{
    QWidget parent;
    parent.resize(200, 100);
    QtMaterialSwitch sw(&parent);
    sw.setText(QStringLiteral("Lights"));
    sw.resize(sw.sizeHint());
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QTest::mouseClick(&sw, Qt::LeftButton, Qt::NoModifier, QPoint(30, 24));
    // Press and release are delivered synchronously, so the checked state is final here; the slide
    // of the thumb still has to run.
    QVERIFY(sw.isChecked());
    settleAnimations(&sw);
    QTRY_COMPARE(thumbOf(&sw)->shift(), 1.0);

    QTest::mouseClick(&sw, Qt::LeftButton, Qt::NoModifier, QPoint(30, 24));
    QVERIFY(!sw.isChecked());
    settleAnimations(&sw);
    QTRY_COMPARE(thumbOf(&sw)->shift(), 0.0);
}

void TestSwitch::disabledStartsNoRipple()
{
    QWidget parent;
    QtMaterialSwitch sw(&parent);
    QtMaterialSwitchRippleOverlay *overlay = parent.findChild<QtMaterialSwitchRippleOverlay *>();
    QVERIFY(overlay);

    sw.setEnabled(false);
    // A disabled button ignores the mouse but can still be checked by code. The state has to
    // change without a ripple being started.
    sw.setChecked(true);
    QVERIFY(sw.isChecked());
    QCOMPARE(overlay->ripples().size(), 0);
    QCOMPARE(sw.disabledColor(), QtMaterialStyle::instance().themeColor(Material::ThemeDisabled));
}

void TestSwitch::textColorLeavesThumbAndTrack()
{
    QWidget parent;
    QtMaterialSwitch sw(&parent);
    // Both colours are recorded beforehand, because setTextColor() also turns theme colours off
    // and must not make thumb or track lose the colours they had.
    const QColor thumbBefore = thumbOf(&sw)->thumbColor();
    const QColor trackBefore = trackOf(&sw)->trackColor();

    sw.setTextColor(Qt::red);
    QCOMPARE(sw.textColor(), QColor(Qt::red));
    QVERIFY(!sw.useThemeColors());
    QCOMPARE(thumbOf(&sw)->thumbColor(), thumbBefore);
    QCOMPARE(trackOf(&sw)->trackColor(), trackBefore);

    sw.setActiveColor(Qt::green);
    sw.setChecked(true);
    settleAnimations(&sw);
    QTRY_COMPARE(thumbOf(&sw)->thumbColor(), QColor(Qt::green));
}

void TestSwitch::verticalSizeHint()
{
    QWidget parent;
    QtMaterialSwitch sw(Qt::Vertical, &parent);
    QCOMPARE(sw.orientation(), Qt::Vertical);
    QCOMPARE(sw.sizeHint(), QSize(48, 64));
    sw.resize(sw.sizeHint());
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // The vertical switch swaps the sides, 48 by 64, so the same 8 pixel inset leaves a thumb of
    // 32 by 48 and the travel stays 48 - 32 = 16.
    QCOMPARE(thumbOf(&sw)->geometry(), QRect(8, 8, 32, 48));
    sw.setChecked(true);
    settleAnimations(&sw);
    QTRY_COMPARE(thumbOf(&sw)->offset(), 16.0);
}

void TestSwitch::rippleOverlayFollowsParent()
{
    // The switch is created without a parent and gets one later, so the overlay has to move to the
    // new parent with it. Both objects are on the heap because the test deletes them itself, in a
    // chosen order.
    QtMaterialSwitch *sw = new QtMaterialSwitch;
    QWidget *parent = new QWidget;
    parent->resize(200, 100);
    sw->setParent(parent);
    QtMaterialSwitchRippleOverlay *overlay = parent->findChild<QtMaterialSwitchRippleOverlay *>();
    QVERIFY(overlay);
    parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(parent));
    QVERIFY(overlay->isVisible());

    sw->setChecked(true);
    QCOMPARE(overlay->ripples().size(), 1);

    // The overlay goes with its switch; the parent going first takes both.
    delete sw;
    QVERIFY(!parent->findChild<QtMaterialSwitchRippleOverlay *>());
    // The second switch has just been toggled when its parent is deleted, which covers teardown
    // from the parent's side right after a ripple was started.
    QtMaterialSwitch *second = new QtMaterialSwitch(parent);
    second->setChecked(true);
    delete parent;
}

QTEST_MAIN(TestSwitch)
#include "tst_switch.moc"
