/*
 * Tests a spinner whose angle advances on a timer in steps of 30 degrees. The timing tests set a
 * short delay, start the spinner and let the event loop run until the angle leaves 0. The drawing
 * test never starts it, but shows it stopped at angle 0 and samples points on and between its
 * capsules.
 */
#include <QtTest>

#include "MaterialTestUtil.h"
#include "material/QProgressIndicator.h"

class TestMaterialProgress : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void startMovesToParentTop();
    void stepsEveryDelay();
    void restartResetsAngle();
    void stopKeepsAngle();
    void delayWhileStopped();
    void rendering();
};

void TestMaterialProgress::defaults()
{
    QProgressIndicator spinner;
    QCOMPARE(spinner.size(), QSize(64, 64));
    // The hint differs from the initial 64 x 64 size, so a layout may give the spinner another
    // size than it has on its own.
    QCOMPARE(spinner.sizeHint(), QSize(20, 20));
    QCOMPARE(spinner.heightForWidth(33), 33);
    QCOMPARE(spinner.animationDelay(), 40);
    QCOMPARE(spinner.color(), QColor(Qt::darkGray));
    QCOMPARE(spinner.focusPolicy(), Qt::NoFocus);
    QVERIFY(!spinner.isAnimated());
    QVERIFY(!spinner.isDisplayedWhenStopped());
    QCOMPARE(spinner.property("delay").toInt(), 40);
}

void TestMaterialProgress::startMovesToParentTop()
{
    QWidget parent;
    parent.resize(500, 300);
    QProgressIndicator *spinner = new QProgressIndicator(&parent);
    spinner->move(10, 10);
    spinner->startAnimation();
    // 250 is half the parent's width of 500: the spinner's left edge goes there, not its centre,
    // and the earlier move is overridden.
    QCOMPARE(spinner->pos(), QPoint(250, 0));
    QVERIFY(spinner->isAnimated());

    QProgressIndicator orphan;
    orphan.move(7, 9);
    orphan.startAnimation();
    // Without a parent there is no width to derive a position from, so the spinner stays put.
    QCOMPARE(orphan.pos(), QPoint(7, 9));
}

void TestMaterialProgress::stepsEveryDelay()
{
    QProgressIndicator spinner;
    spinner.setAnimationDelay(5);
    spinner.startAnimation();
    QTRY_VERIFY(spinner.angle() != 0);
    // Several 5 ms steps may pass before this check, so it accepts multiples of 30 and not just
    // 30.
    QCOMPARE(spinner.angle() % 30, 0);
    QVERIFY(spinner.angle() < 360);
}

void TestMaterialProgress::restartResetsAngle()
{
    QProgressIndicator spinner;
    spinner.setAnimationDelay(5);
    spinner.startAnimation();
    QTRY_VERIFY(spinner.angle() != 0);
    spinner.setAnimationDelay(100000); // keep it still
    // Starting a running spinner begins again at 0 instead of carrying on from the current angle.
    spinner.startAnimation();
    QCOMPARE(spinner.angle(), 0);
    QVERIFY(spinner.isAnimated());
    // 30 ms is six of the old 5 ms periods, so an old timer left running would move the angle.
    QTest::qWait(30);
    QCOMPARE(spinner.angle(), 0);
}

void TestMaterialProgress::stopKeepsAngle()
{
    QProgressIndicator spinner;
    spinner.setAnimationDelay(5);
    spinner.startAnimation();
    QTRY_VERIFY(spinner.angle() != 0);
    spinner.stopAnimation();
    // Read after the stop, so the comparison below catches a step made by a timer that is still
    // alive.
    const int angle = spinner.angle();
    QVERIFY(!spinner.isAnimated());
    QTest::qWait(30);
    QCOMPARE(spinner.angle(), angle);
    spinner.stopAnimation(); // harmless
    QVERIFY(!spinner.isAnimated());
}

void TestMaterialProgress::delayWhileStopped()
{
    QProgressIndicator spinner;
    spinner.setAnimationDelay(5);
    // Setting the delay on a stopped spinner may only store it and must not start the timer.
    QVERIFY(!spinner.isAnimated());
    QCOMPARE(spinner.animationDelay(), 5);
}

void TestMaterialProgress::rendering()
{
    QWidget host;
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Qt::black);
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    host.resize(64, 64);
    QProgressIndicator *spinner = new QProgressIndicator(&host);
    spinner->setColor(Qt::green);

    // Stopped: nothing drawn.
    QImage image = MaterialTest::grab(&host);
    QCOMPARE(MaterialTest::pixel(image, 31, 5), QColor(Qt::black));

    // Frozen at angle 0: the opaque head capsule points up, from 31 to 11 pixels off the centre.
    spinner->setDisplayedWhenStopped(true);
    image = MaterialTest::grab(&host);
    QCOMPARE(MaterialTest::pixel(image, 31, 5), QColor(Qt::green));
    QCOMPARE(MaterialTest::pixel(image, 31, 18), QColor(Qt::green));
    QCOMPARE(MaterialTest::pixel(image, 31, 25), QColor(Qt::black)); // inside the inner radius
    QCOMPARE(MaterialTest::pixel(image, 31, 31), QColor(Qt::black));
    // The next capsule clockwise (at 30 degrees) is the faintest one.
    const QColor tail = MaterialTest::pixel(image, 31 + 10, 31 - 17);
    // Checked as a range: above 0 proves that the capsule is drawn, below 40 that it is faint.
    QVERIFY2(tail.green() > 0 && tail.green() < 40, qPrintable(tail.name()));
}

QTEST_MAIN(TestMaterialProgress)
#include "tst_material_progress.moc"
