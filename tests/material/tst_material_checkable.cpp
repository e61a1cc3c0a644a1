/*
 * Tests the Material check box and radio button through their shared base: toggling, ripples,
 * colours, size, painting and clean-up. Tests that need a shown widget hand it to a Host, which
 * lays it out over black and waits for the window. Where a toggle should animate, they first wait
 * for the button's state machine, because a QStateMachine starts only when the event loop turns.
 * Results are read from the two icon children and from the ripple overlay, which hangs under the
 * host and not under the button. Animated values are polled with the QTRY macros, while a plain
 * QCOMPARE means the value must hold at once. The style instance is shared between tests, so a
 * changed theme colour has to be put back.
 */
#include <QButtonGroup>
#include <QSignalSpy>
#include <QStateMachine>
#include <QVBoxLayout>
#include <QtTest>

#include "MaterialTestUtil.h"
#include "material/QtMaterialCheckBox.h"
#include "material/QtMaterialCheckableIcon.h"
#include "material/QtMaterialRadioButton.h"
#include "material/QtMaterialStyle.h"
#include "material/QtMaterialTheme.h"
#include "platform/QtMaterialRipple.h"
#include "platform/QtMaterialRippleOverlay.h"

namespace {

QtMaterialCheckableIcon *checkedIcon(QtMaterialCheckable *c)
{
    // Relies on creation order: the checked icon must be the first direct icon child and the
    // unchecked one the second. Swapping their construction, or raising one of them, would swap
    // the two helpers. value() gives nullptr when the list is too short.
    return c->findChildren<QtMaterialCheckableIcon *>(QString(), Qt::FindDirectChildrenOnly).value(0);
}

QtMaterialCheckableIcon *uncheckedIcon(QtMaterialCheckable *c)
{
    return c->findChildren<QtMaterialCheckableIcon *>(QString(), Qt::FindDirectChildrenOnly).value(1);
}

QIcon solidIcon()
{
    // A filled pixmap covers the whole 24 by 24 glyph, so a test can sample a fixed pixel without
    // depending on the shape of a real icon. The black is replaced by the icon's tint when
    // painted.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::black);
    return QIcon(pixmap);
}

// A black host holding the checkable in a layout.
struct Host
{
    QWidget widget;
    Host()
    {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, Qt::black);
        widget.setPalette(palette);
        widget.setAutoFillBackground(true);
        widget.setLayout(new QVBoxLayout);
        widget.layout()->setContentsMargins(0, 0, 0, 0);
        widget.resize(200, 40);
    }
    // The layout reparents w to the host widget, which from then on owns and deletes it. A failing
    // QVERIFY here returns from add() only, so the calling test records the failure but carries
    // on.
    void add(QWidget *w)
    {
        widget.layout()->addWidget(w);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
};

} // namespace

class TestMaterialCheckable : public QObject
{
    Q_OBJECT

private slots:
    void clickToggles_data();
    void clickToggles();
    void clickOutsideDoesNothing();
    void codeToggleAnimatesWithoutRipple();
    void checkedRightAfterConstruction();
    void radioButtonsAreExclusive();
    void sizeHint();
    void colours();
    void disabledLook();
    void rendersBoxAndText();
    void labelLeftRipple();
    void overlayFollowsLayoutParent();
    void deleteWhileRippling();
    void followsThemeChange_data();
    void followsThemeChange();
};

// QtTest runs clickToggles() once for each row here, pairing the two by the _data suffix. The
// column type must match the one named in QFETCH.
void TestMaterialCheckable::clickToggles_data()
{
    QTest::addColumn<bool>("radio");
    QTest::newRow("check box") << false;
    QTest::newRow("radio button") << true;
}

void TestMaterialCheckable::clickToggles()
{
    QFETCH(bool, radio);
    Host host;
    QtMaterialCheckable *box = radio ? static_cast<QtMaterialCheckable *>(new QtMaterialRadioButton("Cloud"))
                                     : static_cast<QtMaterialCheckable *>(new QtMaterialCheckBox("Enable"));
    host.add(box);
    // Clicking before the machine runs would skip the animated path that the later checks poll
    // for.
    QTRY_VERIFY(box->findChild<QStateMachine *>()->isRunning());

    QSignalSpy toggled(box, &QAbstractButton::toggled);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(box->isChecked());
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.first().first().toBool(), true);

    QtMaterialRippleOverlay *overlay = host.widget.findChild<QtMaterialRippleOverlay *>();
    QVERIFY(overlay);
    QCOMPARE(overlay->ripples().size(), 1);
    // Ripple centres are in overlay coordinates. The overlay reaches 8 pixels past the box on each
    // side, so the glyph centre (20, 20) becomes (28, 28).
    QCOMPARE(overlay->ripples().first()->center(), QPoint(28, 28));
    QCOMPARE(overlay->ripples().first()->radiusAnimation()->endValue().toReal(), 22.0);
    QCOMPARE(overlay->ripples().first()->opacityAnimation()->startValue().toReal(), 1.0);
    // The ripple takes the colour of the new state: the checked colour here, and the unchecked
    // white after the second click below.
    QCOMPARE(overlay->ripples().first()->color(), QColor("#2196F3"));

    QTRY_COMPARE(checkedIcon(box)->opacity(), 1.0);
    QTRY_COMPARE(uncheckedIcon(box)->opacity(), 0.0);
    QTRY_COMPARE(checkedIcon(box)->iconSize(), 24.0);

    if (!radio) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY(!box->isChecked());
        QCOMPARE(toggled.count(), 2);
        // The first ripple may or may not have finished by now, so the count is left open and the
        // newest ripple is taken from the end of the list.
        QVERIFY(!overlay->ripples().isEmpty());
        QCOMPARE(overlay->ripples().last()->color(), QColor(Qt::white));
        QTRY_COMPARE(uncheckedIcon(box)->opacity(), 1.0);
        // Unchecking shrinks the checked mark back to 0, so the next check can grow it from
        // nothing to 24 again.
        QTRY_COMPARE(checkedIcon(box)->iconSize(), 0.0);
    }
}

void TestMaterialCheckable::clickOutsideDoesNothing()
{
    Host host;
    QtMaterialCheckBox *box = new QtMaterialCheckBox("Enable");
    host.add(box);
    QSignalSpy toggled(box, &QAbstractButton::toggled);
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The release lands outside the 200 by 40 host, so the press never becomes a click. The ripple
    // belongs to the completed click, not to the press, and so the overlay must stay empty.
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(500, 500));
    QVERIFY(!box->isChecked());
    QCOMPARE(toggled.count(), 0);
    QVERIFY(host.widget.findChild<QtMaterialRippleOverlay *>()->ripples().isEmpty());
}

void TestMaterialCheckable::codeToggleAnimatesWithoutRipple()
{
    Host host;
    QtMaterialCheckBox *box = new QtMaterialCheckBox("Enable");
    host.add(box);
    QTRY_VERIFY(box->findChild<QStateMachine *>()->isRunning());
    box->setChecked(true);
    // Read before the event loop turns again: a size of 24 here would mean the change had skipped
    // its animation.
    QVERIFY(checkedIcon(box)->iconSize() < 24.0); // growing, not jumped
    QTRY_COMPARE(checkedIcon(box)->iconSize(), 24.0);
    QVERIFY(host.widget.findChild<QtMaterialRippleOverlay *>()->ripples().isEmpty());
}

void TestMaterialCheckable::checkedRightAfterConstruction()
{
    QtMaterialCheckBox box("Now");
    box.setChecked(true);
    // No event loop has run since construction, so the machine cannot have done this. setChecked()
    // itself has to put the icons in their final state.
    QCOMPARE(checkedIcon(&box)->opacity(), 1.0);
    QCOMPARE(checkedIcon(&box)->iconSize(), 24.0);
    QTRY_VERIFY(box.findChild<QStateMachine *>()->isRunning());
    // Gives the machine time to enter its first state. If it began in the unchecked state
    // regardless of the button, it would undo the icons set above.
    QTest::qWait(50);
    QCOMPARE(checkedIcon(&box)->opacity(), 1.0);
    QCOMPARE(uncheckedIcon(&box)->opacity(), 0.0);

    // And the machine follows later changes from the right state.
    box.setChecked(false);
    QTRY_COMPARE(uncheckedIcon(&box)->opacity(), 1.0);

    QtMaterialRadioButton radio("Now");
    radio.setChecked(true);
    QCOMPARE(checkedIcon(&radio)->iconSize(), 24.0);
    QCOMPARE(uncheckedIcon(&radio)->iconSize(), 0.0);
}

void TestMaterialCheckable::radioButtonsAreExclusive()
{
    QWidget parent;
    QVBoxLayout *layout = new QVBoxLayout(&parent);
    QtMaterialRadioButton *a = new QtMaterialRadioButton("Local Network");
    QtMaterialRadioButton *b = new QtMaterialRadioButton("Cloud Server");
    // Auto-exclusion works among siblings, and the layout makes both buttons children of the same
    // parent.
    layout->addWidget(a);
    layout->addWidget(b);
    QVERIFY(a->autoExclusive());
    a->setChecked(true);
    b->setChecked(true);
    QVERIFY(!a->isChecked());
    QVERIFY(b->isChecked());

    // In a QButtonGroup the group takes over the exclusion. Button b is still checked when it is
    // added, so checking a has to move the checked id from 1 to 0.
    QButtonGroup group;
    group.addButton(a, 0);
    group.addButton(b, 1);
    a->setChecked(true);
    QCOMPARE(group.checkedId(), 0);
}

void TestMaterialCheckable::sizeHint()
{
    QtMaterialCheckBox empty;
    QCOMPARE(empty.sizeHint(), QSize(40, 40));
    QtMaterialCheckBox box("Monday");
    // A label adds its own width plus 52 pixels to the hint, while the height stays at 40. An
    // empty label gives 40 by 40, not 52 wide.
    QCOMPARE(box.sizeHint(), QSize(box.fontMetrics().size(Qt::TextShowMnemonic, "Monday").width() + 52, 40));
}

void TestMaterialCheckable::colours()
{
    QtMaterialCheckBox box("x");
    QCOMPARE(box.checkedColor(), QColor("#2196F3"));
    QCOMPARE(box.uncheckedColor(), QColor(Qt::white));
    QCOMPARE(box.textColor(), QColor(Qt::white));
    QCOMPARE(box.disabledColor(), QColor("#B26A00"));
    QCOMPARE(uncheckedIcon(&box)->color(), QColor(Qt::white));

    // Setting one colour switches the theme flag off for the whole widget, yet getters fall back
    // to the theme for each colour that was not set.
    box.setTextColor(Qt::red);
    QVERIFY(!box.useThemeColors());
    QCOMPARE(box.textColor(), QColor(Qt::red));
    QCOMPARE(box.checkedColor(), QColor("#2196F3")); // unset colours still come from the theme

    box.setUncheckedColor(Qt::green);
    // The setter must pass the colour on to the icon child at once, and turning the theme back on
    // must do the same in reverse.
    QCOMPARE(uncheckedIcon(&box)->color(), QColor(Qt::green));
    box.setUseThemeColors(true);
    QCOMPARE(uncheckedIcon(&box)->color(), QColor(Qt::white));
}

void TestMaterialCheckable::disabledLook()
{
    Host host;
    QtMaterialCheckBox *box = new QtMaterialCheckBox("Enable");
    host.add(box);
    QTRY_VERIFY(box->findChild<QStateMachine *>()->isRunning());
    // Disabled first and checked second, so the machine has to handle a check that arrives in the
    // disabled state: opacity and colour change, but the mark stays at size 0 until the button is
    // enabled.
    box->setEnabled(false);
    box->setChecked(true);
    QTRY_COMPARE(checkedIcon(box)->opacity(), 1.0);
    QTRY_COMPARE(checkedIcon(box)->color(), QColor("#B26A00"));
    QCOMPARE(checkedIcon(box)->iconSize(), 0.0); // the mark keeps its size while disabled
    box->setEnabled(true);
    QTRY_COMPARE(checkedIcon(box)->iconSize(), 24.0);
}

void TestMaterialCheckable::rendersBoxAndText()
{
    Host host;
    QtMaterialCheckBox *box = new QtMaterialCheckBox("MMMM");
    box->setCheckedIcon(solidIcon());
    box->setUncheckedIcon(solidIcon());
    host.add(box);
    QTRY_VERIFY(box->findChild<QStateMachine *>()->isRunning());
    QTest::qWait(20);

    // Layout margins are 0, so host and box coordinates agree. The 24-pixel glyph is centred on
    // (20, 20) and spans 8 to 31, which leaves x = 4 on the black host.
    QImage image = MaterialTest::grab(&host.widget);
    QCOMPARE(MaterialTest::pixel(image, 20, 20), QColor(Qt::white)); // unchecked glyph
    QCOMPARE(MaterialTest::pixel(image, 4, 20), QColor(Qt::black));  // outside the 24-pixel glyph
    bool text = false;
    // Looks for one nearly white pixel in the label area instead of a fixed one, since glyph
    // shapes and smoothing vary with the font.
    for (int x = 48; x < 120 && !text; ++x)
        for (int y = 5; y < 35 && !text; ++y)
            text = MaterialTest::near(MaterialTest::pixel(image, x, y), Qt::white, 30);
    QVERIFY(text);

    box->setChecked(true);
    QTRY_COMPARE(checkedIcon(box)->iconSize(), 24.0);
    QTRY_COMPARE(uncheckedIcon(box)->opacity(), 0.0);
    image = MaterialTest::grab(&host.widget);
    QCOMPARE(MaterialTest::pixel(image, 20, 20), QColor("#2196F3"));
}

void TestMaterialCheckable::labelLeftRipple()
{
    Host host;
    QtMaterialCheckBox *box = new QtMaterialCheckBox("Left");
    box->setLabelPosition(QtMaterialCheckable::LabelLeft);
    box->setCheckedIcon(solidIcon());
    box->setUncheckedIcon(solidIcon());
    host.add(box);
    QTRY_VERIFY(box->findChild<QStateMachine *>()->isRunning());
    QTest::qWait(20);
    // Read after the layout has run. With the label on the left, the glyph is placed from the
    // right edge, so positions are counted back from the actual width.
    const int w = box->width();

    const QImage image = MaterialTest::grab(box);
    QCOMPARE(MaterialTest::pixel(image, w - 20, 20), QColor(Qt::white));
    QVERIFY(MaterialTest::pixel(image, w - 36, 20) != QColor(Qt::white));

    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(w - 20, 20));
    QtMaterialRippleOverlay *overlay = host.widget.findChild<QtMaterialRippleOverlay *>();
    QVERIFY(!overlay->ripples().isEmpty());
    // The y value is 20 plus the 8-pixel overlay margin. The x value is w - 14, two pixels left of
    // the glyph centre w - 20 plus that margin.
    QCOMPARE(overlay->ripples().first()->center(), QPoint(w - 14, 28));
}

void TestMaterialCheckable::overlayFollowsLayoutParent()
{
    // Built without a parent on purpose: the overlay has to move to the host when the layout
    // reparents the box.
    QtMaterialCheckBox *box = new QtMaterialCheckBox("x");
    Host host;
    QVERIFY(host.widget.findChildren<QtMaterialRippleOverlay *>().isEmpty());
    host.add(box);
    QtMaterialRippleOverlay *overlay = host.widget.findChild<QtMaterialRippleOverlay *>();
    QVERIFY(overlay);
    // Polled, because the layout places the box after the reparenting and the overlay follows its
    // geometry.
    QTRY_COMPARE(overlay->geometry(), box->geometry().adjusted(-8, -8, 8, 8));
}

void TestMaterialCheckable::deleteWhileRippling()
{
    Host host;
    QtMaterialCheckBox *box = new QtMaterialCheckBox("x");
    host.add(box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QPointer<QtMaterialRipple> ripple = host.widget.findChild<QtMaterialRippleOverlay *>()->ripples().first();
    delete box;
    // The overlay is a child of the host, so deleting the box does not remove it through Qt
    // ownership. The box must take overlay and ripple with it immediately.
    QVERIFY(!ripple);
    QVERIFY(host.widget.findChildren<QtMaterialRippleOverlay *>().isEmpty());
    // Lets timers and queued events run, so that an animation still pointing at the deleted
    // objects would show up here.
    QTest::qWait(30);
}

// Expands to a main() with a QApplication. It needs only the class declaration, so the slots
// defined after it run as well.
QTEST_MAIN(TestMaterialCheckable)
void TestMaterialCheckable::followsThemeChange_data()
{
    QTest::addColumn<bool>("radio");
    QTest::newRow("check box") << false;
    QTest::newRow("radio button") << true;
}

// A theme change reaches the box (it keeps the application's style) and recolours its mark.
void TestMaterialCheckable::followsThemeChange()
{
    QFETCH(bool, radio);
    QScopedPointer<QtMaterialCheckable> box(radio ? static_cast<QtMaterialCheckable *>(new QtMaterialRadioButton("x"))
                                                  : new QtMaterialCheckBox("x"));
    QTRY_VERIFY(box->findChild<QStateMachine *>()->isRunning());
    box->setChecked(true);
    QTRY_COMPARE(checkedIcon(box.data())->color(), QColor("#2196F3"));

    QtMaterialStyle &style = QtMaterialStyle::instance();
    const QColor primary = style.themeColor(Material::ThemePrimary);
    style.theme()->setColor(Material::ThemePrimary, QColor(Qt::red));
    style.applyThemeModifications();
    // The colour is stored first and compared only after the theme is restored. A failing QCOMPARE
    // returns from the test, and would otherwise leave the shared theme red for whatever runs
    // next.
    const QColor seen = checkedIcon(box.data())->color();
    style.theme()->setColor(Material::ThemePrimary, primary);
    style.applyThemeModifications();
    QCOMPARE(seen, QColor(Qt::red));
    QCOMPARE(checkedIcon(box.data())->color(), QColor("#2196F3"));
}

#include "tst_material_checkable.moc"
