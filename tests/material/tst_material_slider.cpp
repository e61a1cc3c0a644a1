/*
 * Drives a Material slider with key and mouse events and reads back its value, signals, thumb
 * properties and grabbed pixels. Apart from defaults() and overlaysInShownParent(), the tests use
 * a Host whose 300 x 60 slider runs from 0 to 100 over a 240-pixel span starting at x 30, so value
 * v puts the thumb at x 30 + 2.4 v. Values are read straight after the event that sets them, while
 * changed colours, widths and halo are polled with QTRY, because they settle only once the event
 * loop runs. The tests share no widgets and need no order among themselves.
 */
#include <QSignalSpy>
#include <QtTest>

#include "MaterialTestUtil.h"
#include "material/QtMaterialSlider.h"
#include "material/QtMaterialSliderThumb.h"
#include "material/QtMaterialSliderTrack.h"
#include "material/QtMaterialSliderStateMachine.h"

namespace {

// Window on the stack with the slider as its child, so the widget's destructor deletes the slider
// and a test may also delete it earlier. The fixed size and range matter: the pixel positions in
// the tests are worked out from them.
struct Host
{
    QWidget widget;
    QtMaterialSlider *slider;
    Host()
    {
        // Black makes unpainted pixels easy to recognise, and the thumb at the minimum takes its
        // fill from this background.
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, Qt::black);
        widget.setPalette(palette);
        widget.setAutoFillBackground(true);
        widget.resize(300, 60);
        QWidget *focusTaker = new QWidget(&widget); // keeps keyboard focus off the slider
        focusTaker->setFocusPolicy(Qt::StrongFocus);
        focusTaker->setGeometry(0, 0, 1, 1);
        slider = new QtMaterialSlider(&widget);
        slider->setGeometry(0, 0, 300, 60);
        slider->setRange(0, 100);
        widget.show();
    }
    // Searches from the window down, so it still works after the slider is deleted and then
    // returns null. machine() goes through the slider pointer and must not be called after that.
    QtMaterialSliderThumb *thumb() const { return widget.findChild<QtMaterialSliderThumb *>(); }
    QtMaterialSliderStateMachine *machine() const { return slider->findChild<QtMaterialSliderStateMachine *>(); }
};

// Sends one left-button event synchronously, so its effect can be checked on the next line. The
// buttons argument is the state after the event: LeftButton for a press or drag, NoButton for a
// release or a plain hover.
void mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

class TestMaterialSlider : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void keys_data();
    void keys();
    void pressBesideThumbSteps();
    void pressBesideThumbWithoutPageStepJumps();
    void dragThumb();
    void maximumTriggersAction();
    void ringAtMinimum();
    void ringFollowsRangeChange_data();
    void ringFollowsRangeChange();
    void rendersTrackAndThumb();
    void rendersDisabled();
    void hoverPulses();
    void invertedAppearance();
    void deleteLeavesNoOverlay();
    void overlaysInShownParent();
};

// Uses a slider that has no parent and is never shown, so these values must hold straight after
// construction.
void TestMaterialSlider::defaults()
{
    QtMaterialSlider slider;
    QCOMPARE(slider.pageStep(), 1);
    QCOMPARE(slider.focusPolicy(), Qt::StrongFocus);
    QVERIFY(slider.hasMouseTracking());
    QVERIFY(slider.pageStepMode());
    QCOMPARE(slider.minimumSizeHint(), QSize(130, 34));
    QCOMPARE(slider.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(slider.thumbColor(), QColor("#2196F3"));
    QCOMPARE(slider.trackColor(), QColor("#B26A00"));
    // The alpha of 66 is 0.26 of 255. Comparing through rgba() keeps the alpha in the check and
    // rounds both sides to 8 bits per channel.
    QCOMPARE(slider.disabledColor().rgba(), QColor(0, 0, 0, 66).rgba());

    // Turning the slider swaps the two sides of the size hint and moves the expanding policy to
    // the other axis.
    slider.setOrientation(Qt::Vertical);
    QCOMPARE(slider.minimumSizeHint(), QSize(34, 130));
    QCOMPARE(slider.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    // Setting a single colour switches theme colours off for the whole slider, yet the track
    // colour that was not set must keep its theme value.
    slider.setThumbColor(Qt::red);
    QVERIFY(!slider.useThemeColors());
    QCOMPARE(slider.thumbColor(), QColor(Qt::red));
    QCOMPARE(slider.trackColor(), QColor("#B26A00"));
}

// Page up moves by one as well, since the default page step is 1. The last two rows press against
// the ends of the range, where the value must stay put.
void TestMaterialSlider::keys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    QTest::newRow("right") << 50 << int(Qt::Key_Right) << 51;
    QTest::newRow("left") << 50 << int(Qt::Key_Left) << 49;
    QTest::newRow("up") << 50 << int(Qt::Key_Up) << 51;
    QTest::newRow("page up") << 50 << int(Qt::Key_PageUp) << 51;
    QTest::newRow("home") << 50 << int(Qt::Key_Home) << 0;
    QTest::newRow("end") << 50 << int(Qt::Key_End) << 100;
    QTest::newRow("left at minimum") << 0 << int(Qt::Key_Left) << 0;
    QTest::newRow("right at maximum") << 100 << int(Qt::Key_Right) << 100;
}

void TestMaterialSlider::keys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);

    Host host;
    host.slider->setValue(start);
    // Created after setValue(), so the change to the start value is not counted.
    QSignalSpy spy(host.slider, &QAbstractSlider::valueChanged);
    QTest::keyClick(host.slider, Qt::Key(key));
    QCOMPARE(host.slider->value(), expected);
    // A key that cannot move the value must not emit valueChanged: at 0, Left gives no signal,
    // while Right from 50 gives exactly one.
    QCOMPARE(spy.count(), start == expected ? 0 : 1);
}

// Covers page step mode, the default: a press off the thumb moves the value one page step towards
// the pointer and repeats while the button is held.
void TestMaterialSlider::pressBesideThumbSteps()
{
    Host host;
    QSignalSpy spy(host.slider, &QAbstractSlider::valueChanged);
    // Value 0: the thumb is at x 30; press far to its right.
    mouse(host.slider, QEvent::MouseButtonPress, QPoint(200, 30), Qt::LeftButton);
    // One step, not a jump: x 200 would correspond to a value of about 71. The slider does not
    // count as held down, because the thumb itself was not grabbed.
    QCOMPARE(host.slider->value(), 1);
    QVERIFY(!host.slider->isSliderDown());
    mouse(host.slider, QEvent::MouseButtonRelease, QPoint(200, 30), Qt::NoButton);
    QTest::qWait(450); // the repeat was stopped before its 400 ms pause ended
    QCOMPARE(host.slider->value(), 1);
    QCOMPARE(spy.count(), 1);

    // Held: after 400 ms it keeps stepping every 8 ms.
    mouse(host.slider, QEvent::MouseButtonPress, QPoint(200, 30), Qt::LeftButton);
    // The press takes the value from 1 to 2, so reaching 11 needs nine repeats and proves that the
    // timer is running.
    QTRY_VERIFY(host.slider->value() > 10);
    mouse(host.slider, QEvent::MouseButtonRelease, QPoint(200, 30), Qt::NoButton);
    // How many repeats fit in depends on timing, so the value is read after the release and then
    // only has to stay unchanged.
    const int stopped = host.slider->value();
    QTest::qWait(50);
    QCOMPARE(host.slider->value(), stopped);

    // Left of the thumb steps down.
    host.slider->setValue(50);
    // Value 50 has its thumb at x 150, so x 40 lies to its left.
    mouse(host.slider, QEvent::MouseButtonPress, QPoint(40, 30), Qt::LeftButton);
    QCOMPARE(host.slider->value(), 49);
    mouse(host.slider, QEvent::MouseButtonRelease, QPoint(40, 30), Qt::NoButton);
}

// With page step mode off, a press off the thumb moves the value straight to the pointer and grabs
// the slider, just as if the thumb had been pressed.
void TestMaterialSlider::pressBesideThumbWithoutPageStepJumps()
{
    Host host;
    host.slider->setPageStepMode(false);
    QSignalSpy pressed(host.slider, &QAbstractSlider::sliderPressed);
    // x 150 is the middle of the 240-pixel span from 30.
    mouse(host.slider, QEvent::MouseButtonPress, QPoint(150, 30), Qt::LeftButton);
    // (150 - 30) / 240 is 0.5, which gives 50 in a range of 0 to 100.
    QCOMPARE(host.slider->value(), 50);
    QVERIFY(host.slider->isSliderDown());
    QCOMPARE(pressed.count(), 1);
    mouse(host.slider, QEvent::MouseButtonRelease, QPoint(150, 30), Qt::NoButton);
    QVERIFY(!host.slider->isSliderDown());
}

void TestMaterialSlider::dragThumb()
{
    Host host;
    host.slider->setValue(50);
    QSignalSpy moved(host.slider, &QAbstractSlider::sliderMoved);
    QSignalSpy released(host.slider, &QAbstractSlider::sliderReleased);

    // The thumb is centred on (150, 30). The press is 2 pixels off in both directions, while the
    // box reaches 8 pixels to each side, so this starts a drag and not a page step.
    mouse(host.slider, QEvent::MouseButtonPress, QPoint(152, 32), Qt::LeftButton); // inside the 16 x 16 hit box
    QVERIFY(host.slider->isSliderDown());
    // The configuration is empty until the state machine has entered its first state, which needs
    // the event loop.
    QTRY_VERIFY(host.machine()->configuration().size() > 0);
    // The moves visit both ends of the span and then a quarter of it: x 270 gives 100, x 30 gives
    // 0 and x 90 gives 60 / 240, or 25.
    mouse(host.slider, QEvent::MouseMove, QPoint(270, 30), Qt::LeftButton);
    QCOMPARE(host.slider->value(), 100);
    mouse(host.slider, QEvent::MouseMove, QPoint(30, 30), Qt::LeftButton);
    QCOMPARE(host.slider->value(), 0);
    mouse(host.slider, QEvent::MouseMove, QPoint(90, 30), Qt::LeftButton);
    QCOMPARE(host.slider->value(), 25);
    // One sliderMoved for each of the three moves; the press and the release add none.
    QCOMPARE(moved.count(), 3);
    mouse(host.slider, QEvent::MouseButtonRelease, QPoint(90, 30), Qt::NoButton);
    QCOMPARE(released.count(), 1);
    QCOMPARE(host.slider->value(), 25);
}

void TestMaterialSlider::maximumTriggersAction()
{
    Host host;
    QSignalSpy actions(host.slider, &QAbstractSlider::actionTriggered);
    host.slider->setValue(100);
    QCOMPARE(host.slider->value(), 100);
    // Looks for the action among all that were recorded, so further actions from the same call
    // would not fail the test.
    QVERIFY(actions.contains(QList<QVariant>{int(QAbstractSlider::SliderToMaximum)}));
}

// At the minimum the thumb is a hollow ring in the track colour; above it, it is a filled disc
// without border. The test goes through both changes and back.
void TestMaterialSlider::ringAtMinimum()
{
    Host host;
    QtMaterialSliderThumb *thumb = host.thumb();
    QVERIFY(thumb);
    QCOMPARE(thumb->borderWidth(), 2.0);
    QCOMPARE(thumb->borderColor(), QColor("#B26A00"));
    QCOMPARE(thumb->fillColor(), QColor(Qt::black)); // the parent's background

    host.slider->setValue(30);
    QTRY_COMPARE(thumb->fillColor(), QColor("#2196F3"));
    QTRY_COMPARE(thumb->haloColor(), QColor("#2196F3"));
    // The border shrinks to nothing with the event loop running, hence the polling. A fuzzy
    // comparison with 0.0 matches only an exact zero, so the change must have finished.
    QTRY_COMPARE(thumb->borderWidth(), 0.0);

    host.slider->setValue(0);
    QTRY_COMPARE(thumb->fillColor(), QColor(Qt::black));
    QTRY_COMPARE(thumb->borderWidth(), 2.0);
}

// The ring depends on the value being equal to the minimum, so a new range can switch it although
// the value stays the same, in either direction.
void TestMaterialSlider::ringFollowsRangeChange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("newMinimum");
    QTest::addColumn<bool>("ring");
    QTest::newRow("minimum lowered below the value") << 0 << -10 << false;
    QTest::newRow("minimum raised to the value") << 30 << 30 << true;
}

void TestMaterialSlider::ringFollowsRangeChange()
{
    QFETCH(int, value);
    QFETCH(int, newMinimum);
    QFETCH(bool, ring);
    Host host;
    // The range is changed only once the machine runs, so the test covers a change seen by a live
    // machine and not its starting state.
    QTRY_VERIFY(host.machine()->isRunning());
    QtMaterialSliderThumb *thumb = host.thumb();
    host.slider->setValue(value);
    // Lets the look for the old range settle first; otherwise the later check could pass on a
    // leftover colour. Host starts at minimum 0, so only value 0 has the ring here.
    QTRY_COMPARE(thumb->fillColor(), value == 0 ? QColor(Qt::black) : QColor("#2196F3"));

    host.slider->setRange(newMinimum, 100);
    // Both rows keep the value inside the new range, so nothing is clamped and only the minimum
    // has moved.
    QCOMPARE(host.slider->value(), value);
    QTRY_COMPARE(thumb->fillColor(), ring ? QColor(Qt::black) : QColor("#2196F3"));
    QTRY_COMPARE(thumb->borderWidth(), ring ? 2.0 : 0.0);
}

// Samples single pixels around the thumb centre at y 30. The track covers rows 29 and 30 but not
// 31, so checks at y 33 and 35 see the thumb alone.
void TestMaterialSlider::rendersTrackAndThumb()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    QTRY_VERIFY(host.machine()->isRunning());
    QTest::qWait(50);

    // At the minimum: a ring in the track colour around the parent's background.
    QImage image = MaterialTest::grab(&host.widget);
    QCOMPARE(MaterialTest::pixel(image, 30, 33), QColor(Qt::black));
    QVERIFY(MaterialTest::near(MaterialTest::pixel(image, 30, 35), QColor("#B26A00"), 40));
    // The rest of the track, inactive: the track colour lightened.
    QCOMPARE(MaterialTest::pixel(image, 200, 29), QColor(QColor("#B26A00").lighter(130).rgb()));
    QCOMPARE(MaterialTest::pixel(image, 200, 31), QColor(Qt::black));

    host.slider->setValue(50);
    // Both properties must have settled before the grab, or the pixels would show a mix of ring
    // and disc.
    QTRY_COMPARE(host.thumb()->fillColor(), QColor("#2196F3"));
    QTRY_COMPARE(host.thumb()->borderWidth(), 0.0);
    image = MaterialTest::grab(&host.widget);
    QCOMPARE(MaterialTest::pixel(image, 150, 33), QColor("#2196F3")); // the disc
    QCOMPARE(MaterialTest::pixel(image, 60, 29), QColor("#2196F3"));  // the value part
    QCOMPARE(MaterialTest::pixel(image, 250, 30), QColor(QColor("#B26A00").lighter(130).rgb()));
    QCOMPARE(MaterialTest::pixel(image, 10, 29), QColor(Qt::black)); // 30 pixels stay free
}

// The default disabled colour is black and cannot be seen on the black host, so the shape is
// checked a second time in red.
void TestMaterialSlider::rendersDisabled()
{
    Host host;
    host.slider->setValue(50);
    host.slider->setEnabled(false);
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    const QImage image = MaterialTest::grab(&host.widget);
    const QColor disabledOverBlack(0, 0, 0); // black at 0.26 over black
    QCOMPARE(MaterialTest::pixel(image, 150, 33), disabledOverBlack);
    // The track splits with a 12-pixel gap around the thumb.
    QCOMPARE(MaterialTest::pixel(image, 145, 29), QColor(Qt::black));

    // With a visible disabled colour.
    host.slider->setDisabledColor(Qt::red);
    const QImage red = MaterialTest::grab(&host.widget);
    // The dot is centred on (150, 30): y 32 is inside its radius of 3.5 and y 35 is outside.
    QCOMPARE(MaterialTest::pixel(red, 150, 32), QColor(Qt::red)); // the 7-pixel dot
    QCOMPARE(MaterialTest::pixel(red, 150, 35), QColor(Qt::black));
    QCOMPARE(MaterialTest::pixel(red, 100, 29), QColor(Qt::red));
    // The gap runs 6 pixels to each side of x 150, from 144 to 156, so x 145 and 155 are free
    // while x 100 and 200 are on the track.
    QCOMPARE(MaterialTest::pixel(red, 145, 29), QColor(Qt::black));
    QCOMPARE(MaterialTest::pixel(red, 155, 29), QColor(Qt::black));
    QCOMPARE(MaterialTest::pixel(red, 200, 29), QColor(Qt::red));
}

void TestMaterialSlider::hoverPulses()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    QTRY_VERIFY(host.machine()->isRunning());
    QVERIFY(host.machine()->isInactive());
    // The pointer is at x 100 and the thumb at x 30, so hovering anywhere on the slider is enough
    // to wake the halo.
    mouse(host.slider, QEvent::MouseMove, QPoint(100, 30), Qt::NoButton);
    QTRY_VERIFY(!host.machine()->isInactive());
    QTRY_VERIFY(host.thumb()->haloSize() > 20);
    // Sent by hand because the test never moves a real pointer out of the widget.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(host.slider, &leave);
    QTRY_VERIFY(host.machine()->isInactive());
    QTRY_COMPARE(host.thumb()->haloSize(), 0.0);
}

// Inversion mirrors both the drawing and the mouse mapping. The offset is counted from the start
// of the span: value 25 lies at 60, and inverted at 240 - 60 = 180.
void TestMaterialSlider::invertedAppearance()
{
    Host host;
    host.slider->setValue(25);
    QCOMPARE(host.thumb()->offset(), 60);
    host.slider->setInvertedAppearance(true);
    QCOMPARE(host.thumb()->offset(), 180);
    host.slider->setPageStepMode(false);
    mouse(host.slider, QEvent::MouseButtonPress, QPoint(90, 30), Qt::LeftButton);
    // x 90 is a quarter along the span, which counts from the other end when inverted, so it gives
    // 75 and not 25.
    QCOMPARE(host.slider->value(), 75);
    mouse(host.slider, QEvent::MouseButtonRelease, QPoint(90, 30), Qt::NoButton);
}

// Thumb and track must go together with the slider, even though the window that held it lives on.
void TestMaterialSlider::deleteLeavesNoOverlay()
{
    Host host;
    QVERIFY(host.thumb());
    delete host.slider;
    QVERIFY(!host.widget.findChild<QtMaterialSliderThumb *>());
    QVERIFY(!host.widget.findChild<QtMaterialSliderTrack *>());
    // Runs the event loop so that events still pending for the deleted objects would show up here.
    QTest::qWait(30);
}

// A widget added to a visible parent starts out hidden, so the thumb and track have to become
// visible with the slider and not with the window.
void TestMaterialSlider::overlaysInShownParent()
{
    QWidget parent;
    parent.resize(300, 60);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QtMaterialSlider *slider = new QtMaterialSlider(&parent);
    slider->setGeometry(0, 0, 300, 60);
    slider->show();
    QVERIFY(parent.findChild<QtMaterialSliderThumb *>()->isVisible());
    QVERIFY(parent.findChild<QtMaterialSliderTrack *>()->isVisible());

    // Built without parent and put into a shown widget later.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QtMaterialSlider *orphan = new QtMaterialSlider;
    orphan->setParent(&other);
    QVERIFY(other.findChild<QtMaterialSliderThumb *>());
    // No show() is called on the slider here; adoption by a visible parent alone must bring the
    // thumb up.
    QVERIFY(other.findChild<QtMaterialSliderThumb *>()->isVisible());
}

QTEST_MAIN(TestMaterialSlider)
#include "tst_material_slider.moc"
