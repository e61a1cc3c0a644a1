/*
 * Tests the flat button and the icon button: presets, colours, size hints, painted pixels, shadow,
 * halo, ripples and deletion during a ripple. Tests that only read properties or grab an image use
 * an unshown button on the stack. Those that need a window, focus or a known backdrop put the
 * button in a black host widget. Shadow and checked overlay are driven by state machines that
 * start only once the event loop runs, so their values are polled with the QTRY macros. The flat
 * button keeps its ripple overlay as its own child, while the icon button's overlay belongs to the
 * host, which changes both ripple coordinates and clean-up.
 */
#include <QGraphicsDropShadowEffect>
#include <QSignalSpy>
#include <QtTest>

#include "MaterialTestUtil.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialFlatButton_p.h"
#include "material/QtMaterialFlatButtonStateMachine.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialTheme.h"
#include "platform/QtMaterialRipple.h"
#include "platform/QtMaterialRippleOverlay.h"

namespace {

// A black, auto-filled host so that transparent buttons render over a known colour.
QWidget *makeHost(QWidget *owner = nullptr)
{
    // Without an owner the caller must delete the host; the tests do so with a QScopedPointer,
    // which also deletes the button inside it.
    QWidget *host = new QWidget(owner);
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, Qt::black);
    host->setPalette(palette);
    host->setAutoFillBackground(true);
    host->resize(300, 120);
    return host;
}

// A raised "Save" button in host, host shown.
QtMaterialFlatButton *showRaisedButton(QWidget *host)
{
    // Created before host->show(), because a child added to a visible parent stays hidden until it
    // is shown itself.
    QtMaterialFlatButton *button = new QtMaterialFlatButton("Save", Material::RaisedPrimaryPreset, host);
    button->setGeometry(10, 10, 120, 42);
    host->show();
    return button;
}

QtMaterialFlatButtonStateMachine *machineOf(QtMaterialFlatButton *button)
{
    // Searches by the exact machine type, since a raised button also has a separate state machine
    // for its shadow. Gives nullptr if there is none.
    return button->findChild<QtMaterialFlatButtonStateMachine *>();
}

} // namespace

class TestMaterialFlatButton : public QObject
{
    Q_OBJECT

private slots:
    void presets_data();
    void presets();
    void badPresetIsIgnored();
    void filledPresetRemovesShadow();
    void raisedShadowGrowsWhilePressed();
    void colorsByRole_data();
    void colorsByRole();
    void customBackground();
    void sizeHint();
    void rendersRaisedPrimary();
    void rendersDisabledRaised();
    void rendersOutlinedSecondary();
    void noOutlineWithoutCorners();
    void checkedOverlay();
    void checkedRightAfterConstruction();
    void haloMovesOnlyWhileSeen();
    void iconPlacement_data();
    void iconPlacement();
    void ripples_data();
    void ripples();
    void clickEmits();
    void deleteWhileRippling();
    void iconButton();
    void iconButtonOverlayFollowsAndDies();
};

// The preset numbers in these rows fit groups of three, in the order default, primary, secondary,
// for flat, outlined, raised and filled in turn. So 5 = 3 + 2 is outlined secondary, and 7 = 6 + 1
// is raised primary. Enum values are cast to int to match the column type.
void TestMaterialFlatButton::presets_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("role");
    QTest::addColumn<qreal>("baseOpacity");
    QTest::addColumn<bool>("shadow");

    QTest::newRow("flat default") << 0 << int(Material::TypeFlat) << int(Material::RoleDefault) << 0.13 << false;
    QTest::newRow("outlined secondary") << 5 << int(Material::TypeOutlined) << int(Material::RoleSecondary) << 0.13
                                        << false;
    QTest::newRow("raised primary") << 7 << int(Material::TypeRaised) << int(Material::RolePrimary) << 0.3 << true;
    QTest::newRow("filled secondary") << 11 << int(Material::TypeFilled) << int(Material::RoleSecondary) << 0.13
                                      << false;
}

void TestMaterialFlatButton::presets()
{
    QFETCH(int, preset);
    QFETCH(int, type);
    QFETCH(int, role);
    QFETCH(qreal, baseOpacity);
    QFETCH(bool, shadow);

    QtMaterialFlatButton button("OK", Material::ButtonPreset(preset));
    QCOMPARE(int(button.type()), type);
    QCOMPARE(int(button.role()), role);
    QCOMPARE(button.baseOpacity(), baseOpacity);
    QCOMPARE(button.style(), &QtMaterialStyle::instance());
    QCOMPARE(button.font().capitalization(), QFont::AllUppercase);
    QVERIFY(button.testAttribute(Qt::WA_Hover));

    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(button.graphicsEffect());
    // Ends the test on a mismatch, so the block below can use effect without a null check.
    QCOMPARE(effect != nullptr, shadow);
    if (shadow) {
        // Raised buttons alone are checked for the minimum height and the resting shadow: blur 7,
        // 2 pixels down. The press test starts from and returns to these values.
        QCOMPARE(button.minimumHeight(), 42);
        QCOMPARE(effect->blurRadius(), 7.0);
        QCOMPARE(effect->offset(), QPointF(0, 2));
        QCOMPARE(effect->color(), QColor(0, 0, 0, 75));
    }
}

void TestMaterialFlatButton::badPresetIsIgnored()
{
    QtMaterialFlatButton button("OK", Material::RaisedPrimaryPreset);
    // Preset 12 is one past filled secondary, 11. An unknown preset must leave the button as it
    // was, not reset it to a default.
    button.applyPreset(Material::ButtonPreset(12));
    QCOMPARE(button.type(), Material::TypeRaised);
    QCOMPARE(button.role(), Material::RolePrimary);
}

void TestMaterialFlatButton::filledPresetRemovesShadow()
{
    QtMaterialFlatButton button("OK", Material::RaisedPrimaryPreset);
    button.applyPreset(Material::FilledDefaultPreset);
    QCOMPARE(button.type(), Material::TypeFilled);
    QCOMPARE(button.role(), Material::RoleDefault);
    QVERIFY(!button.graphicsEffect());
    // The base opacity depends on the button's past: it keeps the 0.3 from the raised preset,
    // whereas a button built with a filled preset reports 0.13 in the table above.
    QCOMPARE(button.baseOpacity(), 0.3);
}

void TestMaterialFlatButton::raisedShadowGrowsWhilePressed()
{
    QScopedPointer<QWidget> host(makeHost());
    QtMaterialFlatButton *button = showRaisedButton(host.data());
    QVERIFY(QTest::qWaitForWindowExposed(host.data()));

    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(button->graphicsEffect());
    QVERIFY(effect);
    // Press and release are sent separately, so the button stays down while the shadow grows to
    // its full size.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTRY_COMPARE(effect->blurRadius(), 29.0);
    // Compared without waiting, so the offset has to reach its end value no later than the blur
    // radius does.
    QCOMPARE(effect->offset(), QPointF(0, 5));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTRY_COMPARE(effect->blurRadius(), 7.0);
    QCOMPARE(effect->offset(), QPointF(0, 2));

    button->setEnabled(false);
    // Disabling switches the effect off but keeps the object. That is why the pointer taken at the
    // start can still be used after enabling again.
    QVERIFY(!effect->isEnabled());
    button->setEnabled(true);
    QVERIFY(effect->isEnabled());
}

void TestMaterialFlatButton::colorsByRole_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");

    // Flat and outlined buttons use the role colour for both text and background. Raised and
    // filled ones put white text on a role-coloured fill. The accent colour stands behind the
    // secondary role.
    const QColor text("#212121"), primary("#2196F3"), accent("#FF9800"), white(Qt::white);
    QTest::newRow("flat default") << 0 << text << text;
    QTest::newRow("flat primary") << 1 << primary << primary;
    QTest::newRow("outlined secondary") << 5 << accent << accent;
    QTest::newRow("raised primary") << 7 << white << primary;
    QTest::newRow("filled secondary") << 11 << white << accent;
}

void TestMaterialFlatButton::colorsByRole()
{
    QFETCH(int, preset);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);

    QtMaterialFlatButton button("OK", Material::ButtonPreset(preset));
    QCOMPARE(button.foregroundColor(), foreground);
    QCOMPARE(button.backgroundColor(), background);
    // With no overlay colour set, the overlay follows the text colour, so it is white on a raised
    // primary button.
    QCOMPARE(button.overlayColor(), foreground);
    // Compared through rgba(), which rounds to 8 bits per channel. QColor's own comparison looks
    // at finer values, and an alpha computed from a fraction could differ there.
    QCOMPARE(button.disabledForegroundColor().rgba(), QColor(0, 0, 0, 66).rgba());
    QCOMPARE(button.disabledBackgroundColor(), QColor("#E0E0E0"));
}

void TestMaterialFlatButton::customBackground()
{
    QtMaterialFlatButton button("Delete", Material::RaisedPrimaryPreset);
    button.setBackgroundColor(QColor("#E35151"));
    // Setting one colour turns the theme flag off, but the other colours still come from the
    // theme. Turning the flag on again brings the theme's background back over the custom one.
    QVERIFY(!button.useThemeColors());
    QCOMPARE(button.backgroundColor(), QColor("#E35151"));
    QCOMPARE(button.foregroundColor(), QColor(Qt::white)); // unset: still the theme's canvas colour

    button.setUseThemeColors(true);
    QCOMPARE(button.backgroundColor(), QColor("#2196F3"));

    button.setOverlayColor(Qt::green);
    // Setting the overlay colour also changes the overlay style to tinted, so the call has two
    // effects.
    QCOMPARE(button.overlayStyle(), Material::OverlayTinted);
    QCOMPARE(button.overlayColor(), QColor(Qt::green));
}

void TestMaterialFlatButton::sizeHint()
{
    QtMaterialFlatButton plain("Cancel", Material::RaisedPrimaryPreset);
    const QSize text = plain.fontMetrics().size(Qt::TextSingleLine, plain.text());
    QCOMPARE(plain.sizeHint(), text + QSize(20, 20));

    QPixmap picture(24, 24);
    picture.fill(Qt::white);
    QtMaterialFlatButton withIcon(QIcon(picture), "Cancel", Material::RaisedPrimaryPreset);
    withIcon.setIconSize(QSize(24, 24));
    // The icon adds 36 to the width: 24 for the picture and 12 for the gap to the text. The height
    // must hold the 24-pixel icon plus the same 20 of padding, hence at least 44.
    QCOMPARE(withIcon.sizeHint().width(), text.width() + 20 + 36);
    QVERIFY(withIcon.sizeHint().height() >= 44);
}

void TestMaterialFlatButton::rendersRaisedPrimary()
{
    QtMaterialFlatButton button("OK", Material::RaisedPrimaryPreset);
    button.resize(120, 42);
    const QImage image = MaterialTest::grab(&button);
    // Both points lie near the side edges, clear of the centred text, so they show the plain fill.
    QCOMPARE(MaterialTest::pixel(image, 6, 21), QColor("#2196F3"));
    QCOMPARE(MaterialTest::pixel(image, 114, 8), QColor("#2196F3"));

    // The white text lies in the middle.
    bool white = false;
    // Accepts any pixel close to white within the middle area, as smoothed text need not hit pure
    // white at a given place.
    for (int x = 30; x < 90 && !white; ++x)
        for (int y = 10; y < 32 && !white; ++y)
            white = MaterialTest::near(MaterialTest::pixel(image, x, y), Qt::white, 30);
    QVERIFY(white);

    button.setBackgroundColor(QColor("#E35151"));
    // A second grab shows that the setter reaches the painting code and not just the getter.
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&button), 6, 21), QColor("#E35151"));
}

void TestMaterialFlatButton::rendersDisabledRaised()
{
    QtMaterialFlatButton button("OK", Material::RaisedPrimaryPreset);
    button.resize(120, 42);
    button.setEnabled(false);
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&button), 6, 21), QColor("#E0E0E0"));
}

void TestMaterialFlatButton::rendersOutlinedSecondary()
{
    QScopedPointer<QWidget> host(makeHost());
    QtMaterialFlatButton *button = new QtMaterialFlatButton("Yes", Material::OutlinedSecondaryPreset, host.data());
    button->setGeometry(10, 10, 100, 40);
    const QImage image = MaterialTest::grab(host.data());

    // Inside stays the host's black; the outline on the left edge is orange.
    QCOMPARE(MaterialTest::pixel(image, 16, 30), QColor(Qt::black));
    const QColor edge = MaterialTest::pixel(image, 10, 30);
    // The outline is blended with the black behind it, so its exact colour is not fixed. It is
    // enough that red is visible and clearly stronger than blue, as in the accent #FF9800. The
    // button starts at x = 10, which makes that column its left edge.
    QVERIFY2(edge.red() > 60 && edge.red() > edge.blue() + 40, qPrintable(edge.name()));
}

void TestMaterialFlatButton::noOutlineWithoutCorners()
{
    QScopedPointer<QWidget> host(makeHost());
    QtMaterialFlatButton *button = new QtMaterialFlatButton("Yes", Material::OutlinedSecondaryPreset, host.data());
    button->setGeometry(10, 10, 100, 40);
    // A corner radius of 0 drops the outline altogether instead of drawing a square one, so the
    // pixel that was orange above is now the host's black.
    button->setCornerRadius(0);
    const QImage image = MaterialTest::grab(host.data());
    QCOMPARE(MaterialTest::pixel(image, 10, 30), QColor(Qt::black));
}

void TestMaterialFlatButton::checkedOverlay()
{
    QScopedPointer<QWidget> host(makeHost());
    QtMaterialFlatButton *button = new QtMaterialFlatButton("On", Material::FlatPrimaryPreset, host.data());
    button->setGeometry(0, 0, 100, 40);
    button->setCheckable(true);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.data()));

    QtMaterialFlatButtonStateMachine *machine = machineOf(button);
    QVERIFY(machine);
    button->setChecked(true);
    QTRY_COMPARE(machine->checkedOverlayProgress(), 1.0);

    // #2196F3 at 0.45 over black.
    const QColor c = MaterialTest::pixel(MaterialTest::grab(host.data()), 5, 5);
    // #2196F3 is (33, 150, 243). Times 0.45 that gives 14.85, 67.5 and 109.35, so about (15, 68,
    // 109). The tolerance of 3 covers rounding while blending.
    QVERIFY2(MaterialTest::near(c, QColor(15, 68, 109), 3), qPrintable(c.name()));

    button->setChecked(false);
    QTRY_COMPARE(machine->checkedOverlayProgress(), 0.0);
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(host.data()), 5, 5), QColor(Qt::black));
}

void TestMaterialFlatButton::checkedRightAfterConstruction()
{
    QtMaterialFlatButton button("On", Material::FlatPrimaryPreset);
    button.setCheckable(true);
    // The machine must pick up the checked state when it starts. If it took notice of later
    // toggles only, the overlay progress would stay at 0.
    button.setChecked(true); // before the machine runs
    QtMaterialFlatButtonStateMachine *machine = machineOf(&button);
    QTRY_VERIFY(machine->isRunning());
    QTRY_COMPARE(machine->checkedOverlayProgress(), 1.0);
}

// The halo pulses only while the button is shown, focused and its halo visible; a starting
// machine animates nothing.
void TestMaterialFlatButton::haloMovesOnlyWhileSeen()
{
    QScopedPointer<QWidget> host(makeHost());
    QtMaterialFlatButton *button = showRaisedButton(host.data());
    QVERIFY(QTest::qWaitForWindowExposed(host.data()));
    // A raised button has more than one machine, and each must have started before the stopped
    // animations below prove anything.
    for (QStateMachine *machine : button->findChildren<QStateMachine *>())
        QTRY_VERIFY(machine->isRunning());
    const auto running = [button]() {
        int count = 0;
        // A negative loop count means the animation repeats until stopped, which sets the halo's
        // pulse apart from the finite hover, press and shadow animations. The comparison adds 0 or
        // 1 to the count.
        for (QAbstractAnimation *animation : button->findChildren<QAbstractAnimation *>())
            count += animation->state() == QAbstractAnimation::Running && animation->loopCount() < 0;
        return count;
    };
    // The shadow's machine entered its first state without animating it.
    for (QPropertyAnimation *animation : button->findChildren<QPropertyAnimation *>()) {
        if (animation->targetObject() == button->graphicsEffect())
            QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    }
    QCOMPARE(running(), 0);

    // The only button of the window has the focus.
    QTRY_VERIFY(button->hasFocus());
    button->setHaloVisible(true);
    // Showing the halo, hiding the host and switching the halo off must take effect within the
    // call, so these are compared directly. The focus changes further down are polled, since they
    // may need a turn of the event loop.
    QCOMPARE(running(), 1);
    host->hide();
    QCOMPARE(running(), 0);
    host->show();
    // Focus events are sent by hand after the host returns, so the result does not depend on
    // whether the window system activates the window again.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(button, &in);
    QTRY_COMPARE(running(), 1);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(button, &out);
    QTRY_COMPARE(running(), 0);
    QCoreApplication::sendEvent(button, &in);
    QTRY_COMPARE(running(), 1);
    button->setHaloVisible(false);
    QCOMPARE(running(), 0);
}

void TestMaterialFlatButton::iconPlacement_data()
{
    QTest::addColumn<int>("placement");
    QTest::newRow("left") << int(Material::IconLeft);
    QTest::newRow("right") << int(Material::IconRight);
}

void TestMaterialFlatButton::iconPlacement()
{
    QFETCH(int, placement);
    QPixmap picture(24, 24);
    picture.fill(Qt::red);
    QtMaterialFlatButton button(QIcon(picture), "Save", Material::RaisedPrimaryPreset);
    button.setIconSize(QSize(24, 24));
    button.setIconPlacement(Material::ButtonIconPlacement(placement));
    button.resize(200, 44);

    const int tw = button.fontMetrics().size(Qt::TextSingleLine, "Save").width();
    // Icon, 12-pixel gap and text are centred as one block. With a text width of 40, x = (200 - 40
    // - 24 - 12) / 2 = 62. An icon on the left starts at 62, one on the right at 62 + 40 + 12 =
    // 114.
    const int x = (200 - tw - 24 - 12) / 2;
    const int iconLeft = placement == Material::IconLeft ? x : x + tw + 12;
    const QImage image = MaterialTest::grab(&button);
    // The icon is tinted with the text colour, white on the primary fill.
    QCOMPARE(MaterialTest::pixel(image, iconLeft + 12, 22), QColor(Qt::white));
    // The button is 44 high, so the icon's top is at y = 10, and this point lies 2 pixels inside
    // its corner. The next one lies 3 pixels left of the icon: in the padding, or in the gap when
    // the icon is on the right.
    QCOMPARE(MaterialTest::pixel(image, iconLeft + 2, 12), QColor(Qt::white));
    QCOMPARE(MaterialTest::pixel(image, iconLeft - 3, 22), QColor("#2196F3"));
}

void TestMaterialFlatButton::ripples_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<qreal>("fixedRadius");
    QTest::addColumn<int>("count");
    QTest::addColumn<QPoint>("center");
    QTest::addColumn<qreal>("radius");

    // Without a fixed radius the ripple ends at 60, half of the 120-pixel width, wherever it
    // starts.
    QTest::newRow("positioned") << int(Material::RipplePositioned) << 0.0 << 1 << QPoint(30, 12) << 60.0;
    // A raised button is at least 42 high: centre ((120 - 1) / 2, (42 - 1) / 2).
    QTest::newRow("centered") << int(Material::RippleCentered) << 0.0 << 1 << QPoint(59, 20) << 60.0;
    QTest::newRow("fixed radius") << int(Material::RipplePositioned) << 25.0 << 1 << QPoint(30, 12) << 25.0;
    // With a count of 0 the centre and radius columns are not read.
    QTest::newRow("none") << int(Material::RippleNone) << 0.0 << 0 << QPoint() << 0.0;
}

void TestMaterialFlatButton::ripples()
{
    QFETCH(int, style);
    QFETCH(qreal, fixedRadius);
    QFETCH(int, count);
    QFETCH(QPoint, center);
    QFETCH(qreal, radius);

    QtMaterialFlatButton button("Go", Material::RaisedPrimaryPreset);
    button.resize(120, 40);
    button.setRippleStyle(Material::RippleStyle(style));
    // A radius of 0 in the table means that the setter is not called, so the button keeps its
    // default way of sizing the ripple.
    if (fixedRadius > 0)
        button.setFixedRippleRadius(fixedRadius);

    QtMaterialRippleOverlay *overlay = button.findChild<QtMaterialRippleOverlay *>();
    QVERIFY(overlay);
    // The overlay is a child of the button and clips to it, so ripple centres are plain button
    // coordinates without any margin added.
    QVERIFY(overlay->hasClipping());
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
    // The ripple starts on the press, before any release, unlike the checkable buttons, where it
    // needs a complete click.
    QCOMPARE(overlay->ripples().size(), count);
    if (count) {
        QtMaterialRipple *ripple = overlay->ripples().first();
        QCOMPARE(ripple->center(), center);
        QCOMPARE(ripple->radiusAnimation()->endValue().toReal(), radius);
        QCOMPARE(ripple->opacityAnimation()->startValue().toReal(), 0.35);
        QCOMPARE(ripple->radiusAnimation()->duration(), 600);
        // The fade lasts longer than the growth, 1300 against 600 milliseconds, so the ripple is
        // still visible when it reaches its full radius.
        QCOMPARE(ripple->opacityAnimation()->duration(), 1300);
        QCOMPARE(ripple->color(), QColor(Qt::white));
    }
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
}

void TestMaterialFlatButton::clickEmits()
{
    QtMaterialFlatButton button("Go", Material::RaisedPrimaryPreset);
    button.resize(100, 40);
    QSignalSpy spy(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    QCOMPARE(spy.count(), 1);
}

void TestMaterialFlatButton::deleteWhileRippling()
{
    QScopedPointer<QWidget> host(makeHost());
    host->show();
    QPointer<QtMaterialFlatButton> button = new QtMaterialFlatButton("Go", Material::RaisedPrimaryPreset, host.data());
    button->setGeometry(0, 0, 100, 40);
    button->show();
    QTest::mousePress(button.data(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    QPointer<QtMaterialRipple> ripple = button->findChild<QtMaterialRippleOverlay *>()->ripples().first();
    // Lets the ripple's animations get under way, so that the button is deleted in the middle of
    // them.
    QTest::qWait(30);
    delete button.data();
    QVERIFY(!ripple);
    // Any timer or queued event that still refers to the deleted ripple would fire during this
    // wait.
    QTest::qWait(30);
    QVERIFY(host->findChildren<QtMaterialRippleOverlay *>().isEmpty());
}

void TestMaterialFlatButton::iconButton()
{
    QPixmap square(24, 24);
    square.fill(Qt::black);
    QScopedPointer<QWidget> host(makeHost());
    QtMaterialIconButton *button = new QtMaterialIconButton(QIcon(square), host.data());
    // An icon button asks for no padding: its hint is just the icon size. The layout or caller
    // decides on any larger click area.
    QCOMPARE(button->sizeHint(), button->iconSize());
    button->setIconSize(QSize(24, 24));
    button->setGeometry(0, 0, 40, 40);
    QCOMPARE(button->color(), QColor("#212121"));

    button->setColor(Qt::red);
    QVERIFY(!button->useThemeColors());
    QImage image = MaterialTest::grab(host.data());
    // A 24-pixel icon centred in 40 pixels starts at (40 - 24) / 2 = 8 and ends at 31. The four
    // samples sit just inside and just outside two opposite corners. The square is black in the
    // source, so red proves the tint.
    QCOMPARE(MaterialTest::pixel(image, 8, 8), QColor(Qt::red));
    QCOMPARE(MaterialTest::pixel(image, 31, 31), QColor(Qt::red));
    QCOMPARE(MaterialTest::pixel(image, 7, 7), QColor(Qt::black)); // the host
    QCOMPARE(MaterialTest::pixel(image, 32, 32), QColor(Qt::black));

    // Disabled without a disabled colour: the theme's translucent black over the host's black.
    button->setEnabled(false);
    QCOMPARE(button->disabledColor().rgba(), QColor(0, 0, 0, 66).rgba());
    // Grabs the button alone, so the host's black is not mixed in and the colour's own alpha of 66
    // can be read from the image.
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(button), 20, 20).alpha(), 66);

    QSignalSpy spy(button, &QAbstractButton::clicked);
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(spy.count(), 1);
}

void TestMaterialFlatButton::iconButtonOverlayFollowsAndDies()
{
    QScopedPointer<QWidget> host(makeHost());
    host->show();
    QPointer<QtMaterialIconButton> button = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"),
                                                                   host.data());
    button->setGeometry(20, 20, 40, 40);
    button->show();
    QtMaterialRippleOverlay *overlay = host->findChild<QtMaterialRippleOverlay *>();
    QVERIFY(overlay);
    QVERIFY(overlay->isVisible());
    // The overlay is centred on the button and twice its size: 40 by 40 at (20, 20) grows by 20 on
    // each side to 80 by 80 at (0, 0). It is polled because it follows the button's geometry.
    QTRY_COMPARE(overlay->geometry(), QRect(0, 0, 80, 80));

    QTest::mousePress(button.data(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(overlay->ripples().size(), 1);
    // The button centre (20, 20) plus the margin of 20 gives (40, 40) in the overlay. The ripple
    // ends at a radius equal to the icon's width.
    QCOMPARE(overlay->ripples().first()->center(), QPoint(40, 40));
    QCOMPARE(overlay->ripples().first()->radiusAnimation()->endValue().toReal(), qreal(button->iconSize().width()));
    delete button.data();
    QTest::qWait(20);
    // The overlay is the host's child, so Qt does not delete it along with the button. The button
    // has to arrange that, and the short wait leaves room for a deferred deletion.
    QVERIFY(host->findChildren<QtMaterialRippleOverlay *>().isEmpty());
}

// Provides main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestMaterialFlatButton)
#include "tst_material_flatbutton.moc"
