/*
 * Paints a circular and a linear progress indicator into images without showing them, then reads
 * single pixels at places worked out from the geometry. Both start out indeterminate, so the tests
 * of a value first switch to the determinate type. The tests of the moving kind find the animated
 * delegate among the widget's children and watch its angle or offset. Both indicators share one
 * table of ranges that must show no progress.
 */
#include <QtTest>

#include "material/QtMaterialCircularProgress.h"
#include "material/QtMaterialProgress.h"
#include "material/QtMaterialStyle.h"

// Passing DrawChildren alone leaves out the window background, so a pixel the widget does not
// paint keeps an alpha of 0. The fill is needed because a new QImage holds undefined pixels, and
// the widget must have its size before the call.
static QImage paint(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Allows 3 steps per channel for rounding and smoothed edges: red 100 matches 103 but not 104.
// Alpha is compared too, so a half-covered edge pixel does not pass as solid.
static bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3
        && qAbs(a.blue() - b.blue()) <= 3 && qAbs(a.alpha() - b.alpha()) <= 3;
}

static int paintedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison counts as 1 or 0, so n grows by one for each pixel that is not fully
            // transparent.
            n += qAlpha(image.pixel(x, y)) != 0;
        }
    }
    return n;
}

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void circularDefaults();
    void circularQuarterArc();
    void circularFullCircle();
    void circularDegenerateRange_data();
    void circularDegenerateRange();
    void circularDisabledCross();
    void circularIndeterminateTurns();
    void linearHalf();
    void linearDegenerateRange_data();
    void linearDegenerateRange();
    void linearDisabled();
    void linearIndeterminateSweeps();
};

void TestProgress::circularDefaults()
{
    QtMaterialCircularProgress progress;
    QCOMPARE(progress.progressType(), Material::IndeterminateProgress);
    // This hint and the later one both fit size plus line width plus 8: 64 + 6.25 + 8 = 78.25, cut
    // to 78, and 100 + 4 + 8 = 112.
    QCOMPARE(progress.sizeHint(), QSize(78, 78));
    QCOMPARE(progress.lineWidth(), 6.25);
    QCOMPARE(progress.size(), 64);
    QCOMPARE(progress.color(), QtMaterialStyle::instance().themeColor(Material::ThemePrimary));

    progress.setSize(100);
    progress.setLineWidth(4);
    QCOMPARE(progress.sizeHint(), QSize(112, 112));

    progress.setColor(Qt::red);
    QCOMPARE(progress.color(), QColor(Qt::red));
    // Returning to theme colours must win over the red set just before.
    progress.setUseThemeColors(true);
    QCOMPARE(progress.color(), QtMaterialStyle::instance().themeColor(Material::ThemePrimary));
}

void TestProgress::circularQuarterArc()
{
    QtMaterialCircularProgress progress;
    progress.resize(78, 78);
    progress.setProgressType(Material::DeterminateProgress);
    progress.setRange(0, 100);
    progress.setValue(25);

    // Ring of diameter 64 centred at (39, 39): twelve to three o'clock, clockwise.
    const QImage image = paint(&progress);
    const QColor color = progress.color();
    // The sampled points are 31 to 33 px from the centre. The 6.25 px line around a radius of 32
    // covers about 28.9 to 35.1, so they fall inside the line wherever the arc is drawn.
    QVERIFY(near(image.pixelColor(62, 16), color));  // half past one
    QVERIFY(near(image.pixelColor(39, 8), color));   // twelve
    QCOMPARE(qAlpha(image.pixel(8, 39)), 0);         // nine
    QCOMPARE(qAlpha(image.pixel(39, 70)), 0);        // six
    QCOMPARE(qAlpha(image.pixel(16, 16)), 0);        // half past ten
}

void TestProgress::circularFullCircle()
{
    QtMaterialCircularProgress progress;
    progress.resize(78, 78);
    progress.setProgressType(Material::DeterminateProgress);
    // The range does not start at 0, so a share computed as value / maximum would show up here;
    // (20 - 10) / (20 - 10) gives the full circle.
    progress.setRange(10, 20);
    progress.setValue(20);

    const QImage image = paint(&progress);
    const QColor color = progress.color();
    QVERIFY(near(image.pixelColor(8, 39), color));
    QVERIFY(near(image.pixelColor(39, 70), color));
    QVERIFY(near(image.pixelColor(16, 16), color));
    // The centre stays empty, which tells a ring from a filled disc.
    QCOMPARE(qAlpha(image.pixel(39, 39)), 0);
}

void TestProgress::circularDegenerateRange_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("reset");

    // Minimum and maximum are equal, so the span is 0 and a share of it cannot be computed by
    // division.
    QTest::newRow("max equals min") << 5 << 5 << false;
    // QProgressBar itself treats 0 to 0 as busy, but here the determinate type decides and nothing
    // may move or be drawn.
    QTest::newRow("zero range at zero") << 0 << 0 << false;
    // An ordinary range whose value is set to 100 first and then taken back by reset().
    QTest::newRow("reset bar") << 0 << 100 << true;
}

void TestProgress::circularDegenerateRange()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, reset);

    QtMaterialCircularProgress progress;
    progress.resize(78, 78);
    progress.setProgressType(Material::DeterminateProgress);
    progress.setRange(minimum, maximum);
    // The largest value allowed, so an arc drawn by mistake would be as visible as possible.
    progress.setValue(maximum);
    if (reset) {
        progress.reset();
    }
    QCOMPARE(paintedPixels(paint(&progress)), 0);
}

void TestProgress::circularDisabledCross()
{
    QtMaterialCircularProgress progress;
    progress.resize(78, 78);
    progress.setProgressType(Material::DeterminateProgress);
    progress.setValue(50);
    progress.setEnabled(false);

    const QImage image = paint(&progress);
    const QColor border = QtMaterialStyle::instance().themeColor(Material::ThemeBorder);
    // cx = cy = 38: the two diagonals of a 40 x 40 cross.
    QVERIFY(near(image.pixelColor(38, 38), border));
    // The cross reaches 20 px each way from 38, so (28, 28) lies on one diagonal and (48, 28), 10
    // right and 10 up, on the other.
    QVERIFY(near(image.pixelColor(28, 28), border));
    QVERIFY(near(image.pixelColor(48, 28), border));
    // At twelve o'clock a half-full ring would have colour; an empty pixel shows that the cross
    // replaces the ring.
    QCOMPARE(qAlpha(image.pixel(38, 8)), 0);
}

void TestProgress::circularIndeterminateTurns()
{
    QtMaterialCircularProgress progress;
    progress.resize(78, 78);
    auto *delegate = progress.findChild<QtMaterialCircularProgressDelegate *>();
    QVERIFY(delegate);
    // The widget is never shown, so the angle has to advance without a visible window; the polling
    // lets the event loop drive it.
    QTRY_VERIFY(delegate->angle() > 0);
    // Where the arc is depends on the moment, so the test asks just for some painted pixels.
    QVERIFY(paintedPixels(paint(&progress)) > 0);
}

void TestProgress::linearHalf()
{
    QtMaterialProgress bar;
    QCOMPARE(bar.progressType(), Material::IndeterminateProgress);
    bar.resize(200, 20);
    bar.setProgressType(Material::DeterminateProgress);
    bar.setRange(0, 10);
    bar.setValue(5);

    const QImage image = paint(&bar);
    // Half of 200 px is filled: x 50 and 98 are before the boundary at 100, and 150 is past it.
    // The 6 px track is centred in the height of 20, from y 7 to 13, so y 10 runs through its
    // middle.
    QVERIFY(near(image.pixelColor(50, 10), bar.progressColor()));
    QVERIFY(near(image.pixelColor(98, 10), bar.progressColor()));
    QVERIFY(near(image.pixelColor(150, 10), bar.backgroundColor()));
    // Outside the 6 px track nothing is painted.
    QCOMPARE(qAlpha(image.pixel(50, 2)), 0);
    QCOMPARE(qAlpha(image.pixel(50, 17)), 0);

    bar.setProgressColor(Qt::red);
    bar.setBackgroundColor(Qt::blue);
    const QImage recoloured = paint(&bar);
    QVERIFY(near(recoloured.pixelColor(50, 10), Qt::red));
    QVERIFY(near(recoloured.pixelColor(150, 10), Qt::blue));
}

void TestProgress::linearDegenerateRange_data()
{
    // Called directly, this adds its columns and rows to the table of the linear test now being
    // prepared.
    circularDegenerateRange_data();
}

void TestProgress::linearDegenerateRange()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, reset);

    QtMaterialProgress bar;
    bar.resize(200, 20);
    bar.setProgressType(Material::DeterminateProgress);
    bar.setRange(minimum, maximum);
    bar.setValue(maximum);
    if (reset) {
        bar.reset();
    }
    // Only the track: no fill.
    const QImage image = paint(&bar);
    // x 10 is close to the left end, where even a short fill would show. Unlike the ring, the bar
    // keeps its track when there is no progress.
    QVERIFY(near(image.pixelColor(10, 10), bar.backgroundColor()));
    QVERIFY(near(image.pixelColor(100, 10), bar.backgroundColor()));
}

void TestProgress::linearDisabled()
{
    QtMaterialProgress bar;
    bar.resize(200, 20);
    bar.setProgressType(Material::DeterminateProgress);
    // A full value would normally colour the whole bar, so finding the disabled colour at both
    // points shows that the value is not drawn.
    bar.setValue(100);
    bar.setEnabled(false);

    const QImage image = paint(&bar);
    const QColor disabled = QtMaterialStyle::instance().themeColor(Material::ThemeDisabled);
    QVERIFY(near(image.pixelColor(50, 10), disabled));
    QVERIFY(near(image.pixelColor(150, 10), disabled));
}

void TestProgress::linearIndeterminateSweeps()
{
    QtMaterialProgress bar;
    bar.resize(200, 20);
    auto *delegate = bar.findChild<QtMaterialProgressDelegate *>();
    QVERIFY(delegate);

    delegate->setOffset(0.75); // band from x 100 to the end
    // Painted straight after the offset is set, before the event loop runs, so the animation
    // cannot change the offset in between.
    const QImage image = paint(&bar);
    QVERIFY(near(image.pixelColor(50, 10), bar.backgroundColor()));
    QVERIFY(near(image.pixelColor(150, 10), bar.progressColor()));
    // Once events are processed, the running animation must overwrite the value set by hand.
    QTRY_VERIFY(delegate->offset() != 0.75);
}

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
