/*
 * Tests a message bar that lies over its whole parent and slides queued texts in and out. The
 * state machine's offset runs from 1.0, hidden, to 0.0, fully in view, and a timer then holds the
 * message before it slides out again. The shown message stays at the front of messages() until its
 * slide-out ends, so the tests follow progress through the list and the offset together. Most
 * timing tests use the short durations from Host, and longer ones where a phase has to be caught
 * while it lasts.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "MaterialTestUtil.h"
#include "material/QtMaterialSnackbar.h"
#include "material/QtMaterialSnackbarStateMachine.h"

namespace {

// Milliseconds. One message takes kSlide in, kStay at rest and kSlide out, together 420.
const int kSlide = 60;
const int kStay = 300;

// Black 400 x 300 window that owns the bar. With reparent set, the bar is built first and adopted
// afterwards, which must give the same result as passing the parent to the constructor.
struct Host
{
    QWidget widget;
    QtMaterialSnackbar *snackbar;
    explicit Host(bool reparent = false)
    {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, Qt::black);
        widget.setPalette(palette);
        widget.setAutoFillBackground(true);
        widget.resize(400, 300);
        if (reparent) {
            // As the shell does: built without parent, then adopted.
            snackbar = new QtMaterialSnackbar;
            snackbar->setParent(&widget);
        } else {
            snackbar = new QtMaterialSnackbar(&widget);
        }
        snackbar->setAutoHideDuration(kStay);
        snackbar->setTransitionDuration(kSlide);
        widget.show();
    }
    QtMaterialSnackbarStateMachine *machine() const
    {
        return snackbar->findChild<QtMaterialSnackbarStateMachine *>();
    }
};

// The rows of the image that are not the host's black.
QPair<int, int> boxRows(const QImage &image, int x)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (MaterialTest::pixel(image, x, y) != QColor(Qt::black)) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return qMakePair(top, bottom);
}

} // namespace

class TestMaterialSnackbar : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void coversParent();
    void adoptedByShownParent();
    void queueShowsInOrder();
    void messageRightAfterConstruction();
    void addDuringSlideOutFollows();
    void instantMessageJumpsTheQueue();
    void instantMessageOnIdle();
    void rendersBox_data();
    void rendersBox();
    void emptyPaintsNothing();
    void clickToDismiss();
    void deleteWhileShowing();
};

// An idle bar lets mouse events through and rests at offset 1.0, out of view.
void TestMaterialSnackbar::defaults()
{
    QtMaterialSnackbar bar;
    QCOMPARE(bar.autoHideDuration(), 500);
    QCOMPARE(bar.transitionDuration(), 300);
    QCOMPARE(bar.boxWidth(), 300);
    QCOMPARE(bar.backgroundOpacity(), 0.9);
    QVERIFY(bar.isCenter());
    QVERIFY(!bar.clickToDismissMode());
    QCOMPARE(bar.backgroundColor(), QColor("#212121"));
    QCOMPARE(bar.textColor(), QColor(Qt::white));
    QVERIFY(bar.testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(bar.font().pointSizeF(), 16.0);
    QCOMPARE(bar.findChild<QtMaterialSnackbarStateMachine *>()->offset(), 1.0);

    // Setting the text colour ends the use of theme colours, but the background keeps the theme's
    // value.
    bar.setTextColor(Qt::red);
    QVERIFY(!bar.useThemeColors());
    QCOMPARE(bar.backgroundColor(), QColor("#212121"));
    bar.setFontSize(20);
    QCOMPARE(bar.fontSize(), 20.0);
}

// The bar has no layout to size it, so it must take the parent's rectangle and follow its later
// resizes.
void TestMaterialSnackbar::coversParent()
{
    Host host(true);
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    QVERIFY(host.snackbar->isVisible());
    QCOMPARE(host.snackbar->geometry(), QRect(0, 0, 400, 300));
    host.widget.resize(500, 350);
    QTRY_COMPARE(host.snackbar->geometry(), QRect(0, 0, 500, 350));
}

// Here the parent is already visible when it adopts the bar. Visibility and geometry are checked
// without waiting, so both must be in place when setParent() returns.
void TestMaterialSnackbar::adoptedByShownParent()
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QtMaterialSnackbar *bar = new QtMaterialSnackbar;
    bar->setParent(&window);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry(), QRect(0, 0, 300, 200));
}

void TestMaterialSnackbar::queueShowsInOrder()
{
    Host host;
    QTRY_VERIFY(host.machine()->isRunning());

    // Started before the first message, so the measured times include its slide-in.
    QElapsedTimer clock;
    clock.start();
    host.snackbar->addMessage("one");
    host.snackbar->addMessage("two");
    host.snackbar->addMessage("three");
    QCOMPARE(host.snackbar->messages(), (QStringList{"one", "two", "three"}));

    QTRY_COMPARE(host.machine()->offset(), 0.0);
    // "two" reaches the front only when "one" has slid out completely, which marks the end of one
    // full cycle.
    QTRY_COMPARE(host.snackbar->messages().value(0), QStringLiteral("two"));
    const qint64 first = clock.elapsed();
    // The lower bound is 2 * 60 + 300 - 20 = 400 ms; the 20 ms allow for timers that fire a little
    // early. There is no upper bound, as a busy machine may be slower.
    QVERIFY2(first >= 2 * kSlide + kStay - 20, qPrintable(QString::number(first)));
    QTRY_COMPARE(host.snackbar->messages().value(0), QStringLiteral("three"));
    QTRY_VERIFY(host.snackbar->messages().isEmpty());
    const qint64 all = clock.elapsed();
    // Three full cycles take 1260 ms, less 40 ms of tolerance. A queue that skipped the slides or
    // overlapped messages would finish sooner.
    QVERIFY2(all >= 3 * (2 * kSlide + kStay) - 40, qPrintable(QString::number(all)));
    QCOMPARE(host.machine()->offset(), 1.0);
}

// The message is added before the event loop has run, so the machine may not have started yet; it
// must still be shown and not be lost.
void TestMaterialSnackbar::messageRightAfterConstruction()
{
    Host host;
    host.snackbar->addMessage("early");
    QTRY_COMPARE(host.machine()->offset(), 0.0);
    QTRY_VERIFY(host.snackbar->messages().isEmpty());
}

void TestMaterialSnackbar::addDuringSlideOutFollows()
{
    Host host;
    // The longer slide leaves time to catch the offset on its way out; a 60 ms slide could be over
    // between two polls.
    host.snackbar->setTransitionDuration(300);
    host.snackbar->setAutoHideDuration(400);
    QTRY_VERIFY(host.machine()->isRunning());
    host.snackbar->addMessage("first");
    QTRY_COMPARE(host.machine()->offset(), 0.0);
    QTRY_VERIFY(host.machine()->offset() > 0.1); // sliding out
    host.snackbar->addMessage("second");
    // The leaving message keeps its place at the front, and the new one waits behind it until the
    // slide-out is done.
    QCOMPARE(host.snackbar->messages().value(0), QStringLiteral("first"));
    QTRY_COMPARE(host.snackbar->messages(), QStringList{"second"});
    QTRY_COMPARE(host.machine()->offset(), 0.0);
    QTRY_VERIFY(host.snackbar->messages().isEmpty());
}

// An instant message goes directly behind the one on show and ends that one's stay early, ahead of
// everything queued before.
void TestMaterialSnackbar::instantMessageJumpsTheQueue()
{
    Host host;
    host.snackbar->setAutoHideDuration(5000);
    QTRY_VERIFY(host.machine()->isRunning());
    host.snackbar->addMessage("old 1");
    host.snackbar->addMessage("old 2");
    QTRY_COMPARE(host.machine()->offset(), 0.0);
    // Gives the machine a moment after the slide-in, since the stay timer need not be running at
    // the very instant the offset reaches 0.
    QTest::qWait(20);
    QVERIFY(host.machine()->timer()->isActive());

    host.snackbar->addInstantMessage("urgent");
    QCOMPARE(host.snackbar->messages(), (QStringList{"old 1", "urgent", "old 2"}));
    // The stay is cut short by stopping the timer, so the 5000 ms are not waited out.
    QVERIFY(!host.machine()->timer()->isActive());
    QTRY_COMPARE(host.snackbar->messages().value(0), QStringLiteral("urgent"));
}

// With nothing on show there is nothing to interrupt, so an instant message behaves like an
// ordinary one.
void TestMaterialSnackbar::instantMessageOnIdle()
{
    Host host;
    QTRY_VERIFY(host.machine()->isRunning());
    host.snackbar->addInstantMessage("now");
    QCOMPARE(host.snackbar->messages(), QStringList{"now"});
    QTRY_COMPARE(host.machine()->offset(), 0.0);
    QTRY_VERIFY(host.snackbar->messages().isEmpty());
}

void TestMaterialSnackbar::rendersBox_data()
{
    QTest::addColumn<bool>("center");
    QTest::newRow("centre") << true;
    QTest::newRow("bottom") << false;
}

void TestMaterialSnackbar::rendersBox()
{
    QFETCH(bool, center);
    Host host;
    // A long stay keeps the box at rest while it is grabbed.
    host.snackbar->setAutoHideDuration(5000);
    host.snackbar->setCenter(center);
    QTRY_VERIFY(host.machine()->isRunning());
    host.snackbar->addMessage("Saved");
    QTRY_COMPARE(host.machine()->offset(), 0.0);

    const QImage image = MaterialTest::grab(&host.widget);
    // #212121 at 0.9 over black, 320 pixels wide around the middle.
    const QColor box(30, 30, 30);
    // The box spans x 40 to 360. Column 45 is inside it and clear of the text; 35 and 365 lie just
    // outside.
    const QPair<int, int> rows = boxRows(image, 45);
    QVERIFY(MaterialTest::near(MaterialTest::pixel(image, 45, rows.first + 5), box, 2));
    QCOMPARE(MaterialTest::pixel(image, 35, rows.first + 5), QColor(Qt::black));
    QVERIFY(MaterialTest::near(MaterialTest::pixel(image, 354, rows.first + 5), box, 2));
    QCOMPARE(MaterialTest::pixel(image, 365, rows.first + 5), QColor(Qt::black));

    // k is 130, the lift of a centred box above its place at the bottom. Centred, the rows run
    // from 100 to 172; at the bottom they start at 230 and would end at 302, below the window.
    const int k = (300 - 40) / 2;
    if (center) {
        QCOMPARE(rows.first, 300 - 70 - k);
        QCOMPARE(rows.second, 300 - 1 - k + 3);
    } else {
        QCOMPARE(rows.first, 300 - 70);
        QCOMPARE(rows.second, 299); // the lower 3 pixels are cut off
    }

    // White text inside the box.
    bool text = false;
    // One nearly white pixel is enough, as smoothed glyph edges blend with the box.
    for (int x = 150; x < 250 && !text; ++x)
        for (int y = rows.first; y <= rows.second && !text; ++y)
            text = MaterialTest::near(MaterialTest::pixel(image, x, y), Qt::white, 40);
    QVERIFY(text);
}

// The bar covers the window even when idle, so without a message it must neither paint nor take
// clicks.
void TestMaterialSnackbar::emptyPaintsNothing()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    const QImage image = MaterialTest::grab(&host.widget);
    QCOMPARE(boxRows(image, 200).first, -1);
    QVERIFY(host.snackbar->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestMaterialSnackbar::clickToDismiss()
{
    Host host;
    host.snackbar->setAutoHideDuration(5000);
    host.snackbar->setClickToDismissMode(true);
    QTRY_VERIFY(host.machine()->isRunning());
    host.snackbar->addMessage("Tap to close");
    QTRY_COMPARE(host.machine()->offset(), 0.0);
    // The bar takes the mouse only while a message can be dismissed; otherwise it would block the
    // widgets below it.
    QTRY_VERIFY(!host.snackbar->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The point lies outside the box, so a click anywhere on the bar dismisses the message. Mouse
    // transparency returns at once, before the slide-out has ended.
    QTest::mouseClick(host.snackbar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(host.snackbar->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTRY_VERIFY(host.snackbar->messages().isEmpty());
}

void TestMaterialSnackbar::deleteWhileShowing()
{
    Host host;
    host.snackbar->addMessage("bye");
    // Half of the 60 ms slide, so the bar is deleted with its animation under way. The wait
    // afterwards outlasts the rest of the slide and would reveal a late callback.
    QTest::qWait(30);
    delete host.snackbar;
    QTest::qWait(100);
}

QTEST_MAIN(TestMaterialSnackbar)
#include "tst_material_snackbar.moc"
