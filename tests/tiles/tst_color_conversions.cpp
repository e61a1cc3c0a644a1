/*
 * Tests two pairs of colour conversions: RGB2HSL and HSL2RGB, whose hue, saturation and lightness
 * share a scale up to 240, and RGBtoHSL and HSLtoRGB, which use degrees and percent. The first
 * pair is checked against tables, where each _data slot feeds the slot of the same name once per
 * row. The second pair is checked by converting a grid of colours there and back.
 */
#include <QtTest>

#include "shell/ColorConversions.h"

class TestColorConversions : public QObject
{
    Q_OBJECT

private slots:
    void rgbToDeviceScale_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<float>("h");
        QTest::addColumn<float>("s");
        QTest::addColumn<float>("l");
        QTest::newRow("red") << 255 << 0 << 0 << 0.0f << 240.0f << 120.0f;
        // Greys have no hue of their own. The table fixes it at 160 with saturation 0, for white
        // as well as black.
        QTest::newRow("black is a grey of hue 160") << 0 << 0 << 0 << 160.0f << 0.0f << 0.0f;
        QTest::newRow("white") << 255 << 255 << 255 << 160.0f << 0.0f << 240.0f;
        // Green lies at 120 degrees, and 120 * 240 / 360 = 80.
        QTest::newRow("green") << 0 << 255 << 0 << 80.0f << 240.0f << 120.0f;
        QTest::newRow("blue") << 0 << 0 << 255 << 160.0f << 240.0f << 120.0f;
        QTest::newRow("red and green largest: red rule") << 255 << 255 << 0 << 40.0f << 240.0f << 120.0f;
        // Red is largest, so the hue is 60 * (0 - 128) / 255, about -30.1 degrees. Adding 360
        // gives 329.9, or 219.9 on the 240 scale, within the tolerance of 220.
        QTest::newRow("magenta wraps below 360") << 255 << 0 << 128 << 220.0f << 240.0f << 120.0f;
    }

    void rgbToDeviceScale()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(float, h);
        QFETCH(float, s);
        QFETCH(float, l);
        // Starting at -1 makes an output that is never written fail, since it is further than 0.6
        // from every expected value.
        float ho = -1, so = -1, lo = -1;
        RGB2HSL(uchar(r), uchar(g), uchar(b), &ho, &so, &lo);
        QVERIFY2(qAbs(ho - h) < 0.6f, qPrintable(QString::number(ho)));
        QVERIFY2(qAbs(so - s) < 0.6f, qPrintable(QString::number(so)));
        QVERIFY2(qAbs(lo - l) < 0.6f, qPrintable(QString::number(lo)));
    }

    void deviceScaleToRgb_data()
    {
        QTest::addColumn<float>("h");
        QTest::addColumn<float>("s");
        QTest::addColumn<float>("l");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::newRow("red") << 0.0f << 240.0f << 120.0f << 255 << 0 << 0;
        // Half lightness is 127.5 of 255 and 127 is expected: the fraction is dropped, not rounded
        // up.
        QTest::newRow("grey, any hue 0") << 0.0f << 0.0f << 120.0f << 127 << 127 << 127;
        QTest::newRow("grey, any hue 200") << 200.0f << 0.0f << 120.0f << 127 << 127 << 127;
        QTest::newRow("white") << 0.0f << 240.0f << 240.0f << 255 << 255 << 255;
        QTest::newRow("black") << 0.0f << 240.0f << 0.0f << 0 << 0 << 0;
        // 400 is treated as the maximum 240 and gives white.
        QTest::newRow("lightness above range is held") << 0.0f << 240.0f << 400.0f << 255 << 255 << 255;
        // At hue 0 green and blue both lie a third away from red: they come out equal.
        QTest::newRow("hue 0, green equals blue") << 0.0f << 48.0f << 100.0f << 127 << 84 << 84;
        // Saturation is 96 / 240 = 0.4 and lightness 80 / 240 = 1/3. The usual formula gives
        // components of 0.467 and 0.2, about 119 and 51. The table expects one less for each, so
        // rounding to the nearest value in HSL2RGB would break this row.
        QTest::newRow("hue 0, deep red") << 0.0f << 96.0f << 80.0f << 118 << 50 << 50;
    }

    void deviceScaleToRgb()
    {
        QFETCH(float, h);
        QFETCH(float, s);
        QFETCH(float, l);
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        // No row expects 1, so an output left unwritten is noticed.
        uchar ro = 1, go = 1, bo = 1;
        HSL2RGB(h, s, l, &ro, &go, &bo);
        QCOMPARE(int(ro), r);
        QCOMPARE(int(go), g);
        QCOMPARE(int(bo), b);
    }

    // Every colour of a coarse grid survives the round trip within one step per channel.
    void roundTrip()
    {
        // 255 is 15 * 17, so each channel takes 16 values including both ends: 4096 colours in
        // all.
        for (int r = 0; r <= 255; r += 17) {
            for (int g = 0; g <= 255; g += 17) {
                for (int b = 0; b <= 255; b += 17) {
                    const tagCOLOR_RGB in{uchar(r), uchar(g), uchar(b)};
                    tagCOLOR_HSL hsl{};
                    RGBtoHSL(&in, &hsl);
                    // The ranges are checked before converting back, so a bad intermediate value
                    // is caught even if the way back would hide it.
                    QVERIFY(hsl.h >= 0 && hsl.h <= 360);
                    QVERIFY(hsl.s >= 0 && hsl.s <= 100);
                    QVERIFY(hsl.l >= 0 && hsl.l <= 100);
                    tagCOLOR_RGB out{};
                    HSLtoRGB(&hsl, &out);
                    const QString where = QString("%1,%2,%3 -> %4,%5,%6").arg(r).arg(g).arg(b)
                                              .arg(out.r).arg(out.g).arg(out.b);
                    // One step of difference is allowed per channel for rounding on the two
                    // conversions.
                    QVERIFY2(qAbs(int(out.r) - r) <= 1, qPrintable(where));
                    QVERIFY2(qAbs(int(out.g) - g) <= 1, qPrintable(where));
                    QVERIFY2(qAbs(int(out.b) - b) <= 1, qPrintable(where));
                }
            }
        }
    }
};

// The conversions need no event loop, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestColorConversions)
#include "tst_color_conversions.moc"
