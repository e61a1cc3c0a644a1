/*
 * Drives a clickable label with synthetic mouse events and checks its signal, its colour and font
 * rules, and the ripple overlay that goes with it. The overlay lives in the label's parent, in the
 * parent's coordinates, so the tests look it up there and check that it follows the label through
 * moves, reparenting and deletion. The click test is table driven: a row gives the button, press,
 * moves and release, and the number of signals expected.
 */
#include <QSignalSpy>
#include <QtTest>

#include "MaterialTestUtil.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTheme.h"
#include "platform/QtMaterialRipple.h"
#include "platform/QtMaterialRippleOverlay.h"

namespace {

// Delivers the event synchronously and straight to the widget, so its effects can be checked on
// return, and positions outside the widget still reach it. The global position is derived from pos
// to keep the two consistent. sendEvent does not take ownership, which is why the event can live
// on the stack.
void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               const QPoint &pos)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestMaterialLabel : public QObject
{
    Q_OBJECT

private slots:
    void signalsPressed_data();
    void signalsPressed();
    void themeLook();
    void colorRules();
    void fontType();
    void overlayGeometry();
    void rippleOnEveryPress();
    void overlayFollowsNewParent();
    void deleteWhileRippling();
    void rendersThemeText();
};

void TestMaterialLabel::signalsPressed_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("emitted");

    // The label is 100 x 40, so x = 50 is inside and x = 150 lies beyond its right edge.
    const QPoint in(50, 20), out(150, 20);
    QTest::newRow("left inside") << int(Qt::LeftButton) << in << QList<QPoint>() << in << 1;
    QTest::newRow("left moved inside") << int(Qt::LeftButton) << in << QList<QPoint>{QPoint(60, 25)} << QPoint(70, 30)
                                       << 1;
    // Leaving the label once cancels the click, even though the release is inside again.
    QTest::newRow("out and back") << int(Qt::LeftButton) << in << QList<QPoint>{out, in} << in << 0;
    // No move comes before this release, so the release position must be tested in its own right.
    QTest::newRow("release outside") << int(Qt::LeftButton) << in << QList<QPoint>() << out << 0;
    QTest::newRow("press outside") << int(Qt::LeftButton) << out << QList<QPoint>() << in << 0;
    QTest::newRow("right button") << int(Qt::RightButton) << in << QList<QPoint>() << in << 0;
    QTest::newRow("middle button") << int(Qt::MiddleButton) << in << QList<QPoint>() << in << 0;
}

void TestMaterialLabel::signalsPressed()
{
    QFETCH(int, button);
    QFETCH(QPoint, press);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QPoint, release);
    QFETCH(int, emitted);

    QWidget parent;
    QtMaterialLabel *label = new QtMaterialLabel("Back", &parent);
    label->setGeometry(0, 0, 100, 40);
    QSignalSpy spy(label, &QtMaterialLabel::signalsPressed);

    const Qt::MouseButton b = Qt::MouseButton(button);
    // Follows Qt's convention: a press lists its own button among the held ones, a move has no
    // button of its own, and a release no longer lists the button let go.
    sendMouse(label, QEvent::MouseButtonPress, b, b, press);
    for (const QPoint &p : moves)
        sendMouse(label, QEvent::MouseMove, Qt::NoButton, b, p);
    sendMouse(label, QEvent::MouseButtonRelease, b, Qt::NoButton, release);
    QCOMPARE(spy.count(), emitted);

    // A second clean click always counts.
    sendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
    sendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(10, 10));
    // A cancelled or non-left press must leave no state behind: "out and back" counts 0 and then
    // 1, "left inside" 1 and then 2.
    QCOMPARE(spy.count(), emitted + 1);
}

void TestMaterialLabel::themeLook()
{
    QtMaterialLabel label("Home");
    QCOMPARE(label.color(), QColor(Qt::white));
    // Both colour groups are checked because a colour set for one group alone would leave the
    // other at its default.
    QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(label.font().family(), QStringLiteral("Roboto"));
    QCOMPARE(label.font().pointSizeF(), 16.0);
    QCOMPARE(label.fontType(), Material::FontBody1);
    QCOMPARE(label.style(), &QtMaterialStyle::instance());
    QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QVERIFY(label.sizePolicy().hasWidthForHeight());
}

void TestMaterialLabel::colorRules()
{
    QtMaterialLabel label("Home");
    label.setColor(Qt::red);
    QVERIFY(!label.useThemeColors());
    QCOMPARE(label.color(), QColor(Qt::red));

    // Sent by hand to imitate a restyle; a custom colour has to survive it.
    QEvent styleChange(QEvent::StyleChange);
    QApplication::sendEvent(&label, &styleChange);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::red));

    // Theme colours only cover the custom red and do not discard it, so switching them off brings
    // it back.
    label.setUseThemeColors(true);
    QCOMPARE(label.color(), QColor(Qt::white));
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::white));
    label.setUseThemeColors(false);
    QCOMPARE(label.color(), QColor(Qt::red));

    label.setColor(QColor()); // invalid: back to the theme colour
    QCOMPARE(label.color(), QColor(Qt::white));
}

void TestMaterialLabel::fontType()
{
    QtMaterialLabel label("Title", Material::FontH5);
    QCOMPARE(label.fontType(), Material::FontH5);
    QCOMPARE(label.font().pointSizeF(), 24.0);
    // This font type differs in weight as well as size, so both must follow the switch.
    label.setFontType(Material::FontH2);
    QCOMPARE(label.font().pointSizeF(), 60.0);
    QCOMPARE(label.font().weight(), 25);
}

void TestMaterialLabel::overlayGeometry()
{
    QWidget parent;
    parent.resize(300, 200);
    QtMaterialLabel *label = new QtMaterialLabel("X", &parent);
    label->setGeometry(10, 10, 100, 40);
    parent.show();
    // Waiting for the window lets the show, move and resize events arrive before the geometry is
    // measured.
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QtMaterialRippleOverlay *overlay = parent.findChild<QtMaterialRippleOverlay *>();
    QVERIFY(overlay);
    QVERIFY(overlay->isVisible());
    // The overlay has twice the label's width and height and the same centre: 10 - 100 / 2 = -40
    // and 10 - 40 / 2 = -10.
    QCOMPARE(overlay->geometry(), QRect(-40, -10, 200, 80));

    label->move(50, 60);
    // The same rule after the move: 50 - 50 = 0 and 60 - 20 = 40.
    QTRY_COMPARE(overlay->geometry(), QRect(0, 40, 200, 80));

    // A resize of the parent (the overlay base follows it) does not break the placement.
    parent.resize(400, 300);
    QTRY_COMPARE(overlay->geometry(), QRect(0, 40, 200, 80));
}

void TestMaterialLabel::rippleOnEveryPress()
{
    QWidget parent;
    QtMaterialLabel *label = new QtMaterialLabel("X", &parent);
    label->setGeometry(10, 10, 100, 40);
    parent.show(); // hidden widgets get their Move and Resize when shown
    QtMaterialRippleOverlay *overlay = parent.findChild<QtMaterialRippleOverlay *>();

    // A right press emits no signal, yet it still starts a ripple.
    sendMouse(label, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(5, 5));
    QCOMPARE(overlay->ripples().size(), 1);
    QtMaterialRipple *ripple = overlay->ripples().first();
    // The ripple starts from the middle of the 200 x 80 overlay, in overlay coordinates, and not
    // from the pressed point.
    QCOMPARE(ripple->center(), QPoint(100, 40));
    // 100 is the label's width and also half the overlay's, so the full ripple just reaches the
    // overlay's left and right edges.
    QCOMPARE(ripple->radiusAnimation()->endValue().toReal(), 100.0);
    sendMouse(label, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(5, 5));
}

void TestMaterialLabel::overlayFollowsNewParent()
{
    QtMaterialLabel *label = new QtMaterialLabel("Orphan");
    QWidget parent;
    QVERIFY(parent.findChildren<QtMaterialRippleOverlay *>().isEmpty());
    // From here on the parent owns the label and deletes it at the end of the test.
    label->setParent(&parent);
    QtMaterialRippleOverlay *overlay = parent.findChild<QtMaterialRippleOverlay *>();
    QVERIFY(overlay);
    // The parent is never shown, so isVisible() would be false here; isHidden() tells whether the
    // overlay itself was left hidden.
    QVERIFY(!overlay->isHidden());
}

void TestMaterialLabel::deleteWhileRippling()
{
    QWidget parent;
    parent.show();
    QtMaterialLabel *label = new QtMaterialLabel("X", &parent);
    label->setGeometry(10, 10, 100, 40);
    sendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(5, 5));
    // QPointer becomes null when its object is destroyed, so the ripple's end can be checked
    // without touching freed memory.
    QPointer<QtMaterialRipple> ripple = parent.findChild<QtMaterialRippleOverlay *>()->ripples().first();
    // Lets the animation run for a moment, so that the label is deleted in the middle of a ripple.
    QTest::qWait(20);
    // The overlay belongs to the parent and would outlive the label by itself, so the label has to
    // take the overlay and its ripples along.
    delete label;
    QVERIFY(!ripple);
    QVERIFY(parent.findChildren<QtMaterialRippleOverlay *>().isEmpty());
    // Gives late timer or paint events a chance to reach a deleted object, which would show up
    // here.
    QTest::qWait(20);

    // The parent going first is fine too.
    QWidget *other = new QWidget;
    QtMaterialLabel *second = new QtMaterialLabel("Y", other);
    sendMouse(second, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(5, 5));
    // Here the parent destroys both the label and its overlay, so neither may rely on the other
    // still existing or delete it twice.
    delete other;
}

void TestMaterialLabel::rendersThemeText()
{
    QWidget host;
    QPalette palette = host.palette();
    // On a black background a white or red pixel can only come from the text.
    palette.setColor(QPalette::Window, Qt::black);
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    host.resize(200, 60);
    QtMaterialLabel *label = new QtMaterialLabel("MMMM", &host);
    label->setGeometry(0, 0, 200, 60);

    // Scans the whole image with a tolerance of 20, since the exact place and shade of a text
    // pixel depend on the font and its antialiasing.
    auto hasColor = [](const QImage &image, const QColor &color) {
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (MaterialTest::near(MaterialTest::pixel(image, x, y), color, 20))
                    return true;
        return false;
    };
    QVERIFY(hasColor(MaterialTest::grab(&host), Qt::white));
    label->setColor(Qt::red);
    const QImage red = MaterialTest::grab(&host);
    QVERIFY(hasColor(red, Qt::red));
    // No white may remain, which shows that the new colour replaced the theme colour and was not
    // drawn over it.
    QVERIFY(!hasColor(red, Qt::white));
}

QTEST_MAIN(TestMaterialLabel)
#include "tst_material_label.moc"
