// The light slider, the colour wheel, the colour circle and the colour dialog, offscreen.

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <cstring>

#include "items/ColorLabel.h"
#include "items/ColorPickerCtrl.h"
#include "items/ColorSelectDlg.h"
#include "items/LightSliderCtrl.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialSlider.h"
#include "shell/ColorConversions.h"
#include "shell/SliderCtrl.h"

#include "resources/RurResources.h"

namespace
{
// Drives the light slider, the colour wheel, the colour circle and the colour dialog directly,
// with synthetic mouse events and slider moves, and checks the values, signals and pixels that
// come out. Each case builds its own control, so the cases share nothing but the resources loaded
// once at the start. Wheel cases call grab() before the first press, because painting lays out the
// hit areas. Dialog cases start from a record made by colourLight() and either call initDlgCtrl()
// to fill the sliders at once or let the event loop run until the dialog does it itself.
light colourLight(int type, std::initializer_list<int> levels, bool white)
{
    light record;
    // Levels and rows that are not filled below stay zero, so a record without a white row has an
    // empty address in its fourth row.
    std::memset(&record, 0, sizeof record);
    record.light_type = type;
    int i = 0;
    // The meaning of a level depends on the type: the dialog cases use red, green, blue and white
    // in percent for type 2, and brightness, hue and saturation, in that order, for type 6.
    for (int v : levels)
        record.brightness[i++] = v;
    // The fourth row is what gives the dialog a white slider. It does not depend on the number of
    // levels: a record can hold a fourth level without having the row.
    for (int row = 0; row < (white ? 4 : 3); ++row) {
        record.subnet_id[row] = 1;
        record.device_id[row] = 11;
        record.channel[row] = row + 1;
    }
    std::strcpy(record.light_remark, "Colour Strip");
    return record;
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    // The tolerance is inclusive and applies to each channel separately; alpha is not compared.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A drag step with the left button held.
void dragTo(QWidget* widget, const QPoint& pos)
{
    // A move reports no button of its own, only the buttons held, hence NoButton followed by
    // LeftButton. sendEvent() delivers before it returns, so an event on the stack is fine.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QString rgbText(const QColor& c)
{
    // Comparing text leaves out alpha and the colour model, which QColor's == takes into account,
    // and a failed comparison prints the three channels.
    return QString("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}
} // namespace

class TestLightControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sliderTemperatureMode_data();
    void sliderTemperatureMode();
    void sliderLevelModeCountsEveryStep();
    void sliderSameValueEmitsNothing();

    void wheelColourAtAngles_data();
    void wheelColourAtAngles();
    void wheelPaintsTheColourItReports_data();
    void wheelPaintsTheColourItReports();
    void wheelGeometry();
    void wheelRingAndHoleCorners();
    void wheelDiscSelects();
    void wheelDragFollowsTheAngle();
    void wheelIgnoresColourDuringDrag();

    void colourLabelPaintsCircleAndElidesText();

    void dialogHsbFromWheel();
    void dialogRgbResult();
    void dialogRgbWithoutWhiteRow();
    void dialogStartsFromTheRecord();
    void dialogHsbSlidersMoveTheWheel();
    void dialogCloseRejects();
};

void TestLightControls::initTestCase()
{
    initRurResources();
}

// ---- light slider ----

void TestLightControls::sliderTemperatureMode_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("read");

    // The slider runs against the value: position = 100 - value, and the label is 2700 + 38 *
    // position. For 40 that gives position 60 and 2700 + 2280 = 4980K.
    QTest::newRow("40") << 40 << 60 << "4980K" << 40;
    QTest::newRow("0 is 6500K") << 0 << 100 << "6500K" << 0;
    QTest::newRow("100 is 2700K") << 100 << 0 << "2700K" << 100;
    // The value is clamped, so it reads back as 100 and not as the 150 passed in.
    QTest::newRow("150 held to the left end") << 150 << 0 << "2700K" << 100;
}

void TestLightControls::sliderTemperatureMode()
{
    QFETCH(int, value);
    QFETCH(int, position);
    QFETCH(QString, label);
    QFETCH(int, read);

    LightSliderCtrl slider(true);
    QCOMPARE(slider.valueText(), QString("2700K"));
    // A new slider stands at 0, where the rows for 100 and 150 end. Without this move they would
    // change nothing and emit no signal.
    slider.slider()->setValue(50); // start away from every expected position
    QSignalSpy values(&slider, &LightSliderCtrl::valueChanged);
    slider.setValue(value);
    QCOMPARE(slider.slider()->value(), position);
    QCOMPARE(slider.valueText(), label);
    QCOMPARE(slider.value(), read);
    QCOMPARE(values.count(), 1);
    // The signal carries the clamped value, the same one that value() returns.
    QCOMPARE(values.first().first().toInt(), read);
}

void TestLightControls::sliderLevelModeCountsEveryStep()
{
    LightSliderCtrl slider(false);
    QCOMPARE(slider.valueText(), QString("0%"));
    QSignalSpy values(&slider, &LightSliderCtrl::valueChanged);
    // Starts at 1 because the slider already stands at 0. In this mode the value equals the
    // position, and each single step has to emit once.
    for (int p = 1; p <= 100; ++p) {
        slider.slider()->setValue(p);
        QCOMPARE(slider.valueText(), QString("%1%").arg(p));
    }
    QCOMPARE(values.count(), 100);
    QCOMPARE(values.last().first().toInt(), 100);
    QCOMPARE(slider.value(), 100);
}

void TestLightControls::sliderSameValueEmitsNothing()
{
    LightSliderCtrl slider(true);
    // Set before the spy is attached, so only the repeated call is counted.
    slider.setValue(40);
    QSignalSpy values(&slider, &LightSliderCtrl::valueChanged);
    slider.setValue(40);
    QCOMPARE(values.count(), 0);
    QCOMPARE(slider.valueText(), QString("4980K"));
}

// ---- colour wheel ----

void TestLightControls::wheelColourAtAngles_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QColor>("colour");

    // Angles grow clockwise on screen; the ring runs red, yellow, green, ... counter-clockwise.
    QTest::newRow("right") << 0.0 << QColor(255, 0, 0);
    // The hue is the negated angle, wrapped to 0..360: -60 gives hue 60, yellow, and 90 gives hue
    // 270, which is (128, 0, 255).
    QTest::newRow("up right") << -60.0 << QColor(255, 255, 0);
    QTest::newRow("up") << -90.0 << QColor(128, 255, 0);
    QTest::newRow("up left") << -120.0 << QColor(0, 255, 0);
    QTest::newRow("left") << 180.0 << QColor(0, 255, 255);
    QTest::newRow("left, other side") << -180.0 << QColor(0, 255, 255);
    QTest::newRow("down left") << 120.0 << QColor(0, 0, 255);
    QTest::newRow("down") << 90.0 << QColor(128, 0, 255);
    QTest::newRow("down right") << 60.0 << QColor(255, 0, 255);
    QTest::newRow("just below right") << 30.0 << QColor(255, 0, 128);
    // Angles wrap round, so 360 equals 0, just as 180 and -180 name the same point.
    QTest::newRow("a full turn") << 360.0 << QColor(255, 0, 0);
}

void TestLightControls::wheelColourAtAngles()
{
    QFETCH(double, angle);
    QFETCH(QColor, colour);
    QCOMPARE(rgbText(ColorPickerCtrl::colorAtAngle(angle)), rgbText(colour));
}

void TestLightControls::wheelPaintsTheColourItReports_data()
{
    QTest::addColumn<double>("angle");
    // Presses at distance 108 that lie outside the hole's square.
    for (double a : {0.0, 20.0, 90.0, 160.0, 200.0, 270.0, 340.0})
        QTest::newRow(qPrintable(QString::number(a))) << a;
}

void TestLightControls::wheelPaintsTheColourItReports()
{
    QFETCH(double, angle);
    ColorPickerCtrl wheel;
    // An odd side puts the centre exactly on pixel 150. The outer radius is 120 and the ring
    // starts at 96, so a press at 108 hits its middle. The angles keep clear of the diagonals: at
    // 45 degrees the point would be about (76, 76) from the centre, inside the hole's square, and
    // would not count.
    wheel.resize(301, 301);
    wheel.grab(); // lays out the hit areas
    QSignalSpy changes(&wheel, &ColorPickerCtrl::colorChanged);
    // The divisor is the number of degrees in a radian. Adding the sine to y makes angles grow
    // clockwise, since y grows downwards on screen.
    const double radians = angle / 57.29577951308232;
    const QPoint press(150 + int(std::lround(108 * std::cos(radians))), 150 + int(std::lround(108 * std::sin(radians))));
    QTest::mousePress(&wheel, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(changes.count(), 1);
    const QColor reported = changes.first().first().value<QColor>();
    // The press is rounded to whole pixels, so the wheel's own angle can differ slightly from the
    // row's; the expected colour is taken from the wheel's.
    QCOMPARE(rgbText(reported), rgbText(ColorPickerCtrl::colorAtAngle(wheel.currentAngle())));

    // The ring under the marker shows that colour, and the centre disc shows it exactly.
    const QImage image = wheel.grab().toImage();
    const double r = 150 - 30.0;
    const double a = wheel.currentAngle() / 57.29577951308232;
    const QPoint marker(150 + int(std::lround(0.9 * r * std::cos(a))), 150 + int(std::lround(0.9 * r * std::sin(a))));
    const QColor painted = image.pixelColor(marker);
    // The ring's colour changes from pixel to pixel and the marker position is rounded, so a small
    // difference is allowed here. The disc has one flat colour and must match exactly.
    QVERIFY2(near(painted, reported, 6), qPrintable(rgbText(painted) + " vs " + rgbText(reported)));
    QCOMPARE(rgbText(image.pixelColor(150, 150)), rgbText(reported));
    QTest::mouseRelease(&wheel, Qt::LeftButton, Qt::NoModifier, press);
}

void TestLightControls::wheelGeometry()
{
    ColorPickerCtrl wheel;
    QCOMPARE(wheel.minimumSize(), QSize(150, 150));
    wheel.resize(300, 200);
    wheel.grab();
    // side 200, R = 80: ring 64..80, centre disc 40.
    QCOMPARE(wheel.ringArea(), QRect(70, 20, 160, 160));
    // Centre (150, 100) minus 64 gives (86, 36), with a side of 128. This is the square around the
    // hole's circle, so its corners reach into the drawn ring.
    QCOMPARE(wheel.holeArea(), QRect(86, 36, 128, 128));
    QCOMPARE(wheel.discArea(), QRect(110, 60, 80, 80));
}

void TestLightControls::wheelRingAndHoleCorners()
{
    ColorPickerCtrl wheel;
    wheel.resize(300, 200);
    wheel.grab();
    QSignalSpy changes(&wheel, &ColorPickerCtrl::colorChanged);
    QSignalSpy selected(&wheel, &ColorPickerCtrl::colorSelected);

    // A corner of the ring's square lies outside the ring's circle but counts as the ring.
    QTest::mousePress(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(72, 22));
    // (72, 22) is 78 left of and 78 above the centre, about 110 away and so beyond the radius of
    // 80, but still within the square that begins at (70, 20).
    QVERIFY(wheel.isPressed());
    QCOMPARE(changes.count(), 1);
    QTest::mouseRelease(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(72, 22));
    QVERIFY(!wheel.isPressed());
    // The release emits the colour once more, so a plain click on the ring gives two signals.
    QCOMPARE(changes.count(), 2);

    // A corner of the hole's square lies on the drawn ring but does not count.
    QTest::mousePress(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    // (100, 50) is about 71 from the centre, between 64 and 80 and so on the drawn ring, but the
    // hole's square covers it. As the press was not taken, its release emits nothing either.
    QVERIFY(!wheel.isPressed());
    QTest::mouseRelease(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(selected.count(), 0);
}

void TestLightControls::wheelDiscSelects()
{
    ColorPickerCtrl wheel;
    wheel.resize(300, 200);
    wheel.grab();
    QSignalSpy changes(&wheel, &ColorPickerCtrl::colorChanged);
    QSignalSpy selected(&wheel, &ColorPickerCtrl::colorSelected);
    // The middle of the disc: a click there confirms the current colour and does not report a
    // change.
    QTest::mouseClick(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(changes.count(), 0);
}

void TestLightControls::wheelDragFollowsTheAngle()
{
    ColorPickerCtrl wheel;
    wheel.resize(300, 200);
    wheel.grab();
    QSignalSpy changes(&wheel, &ColorPickerCtrl::colorChanged);
    // Angles are taken around ((300 - 1) / 2, (200 - 1) / 2) = (149, 99).
    QTest::mousePress(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(149 + 72, 99));
    // 72 is the middle of the ring between 64 and 80. With the same y as the centre the angle
    // comes out as exactly 0, so it can be compared without a tolerance.
    QCOMPARE(wheel.currentAngle(), 0.0);
    dragTo(&wheel, QPoint(149, 99 + 72));
    QCOMPARE(wheel.currentAngle(), 90.0);
    dragTo(&wheel, QPoint(149, 99 + 20)); // off the ring: nothing changes
    QCOMPARE(wheel.currentAngle(), 90.0);
    QTest::mouseRelease(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(149, 99 + 20));
    // Every signal carries the colour at the marker's new angle at once.
    QCOMPARE(changes.count(), 3);
    const QColor down = ColorPickerCtrl::colorAtAngle(wheel.currentAngle());
    QVERIFY(near(down, QColor(128, 0, 255), 1));
    QCOMPARE(rgbText(changes.at(0).first().value<QColor>()), rgbText(QColor(255, 0, 0)));
    QCOMPARE(rgbText(changes.at(1).first().value<QColor>()), rgbText(down));
    QCOMPARE(rgbText(changes.at(2).first().value<QColor>()), rgbText(down));
}

void TestLightControls::wheelIgnoresColourDuringDrag()
{
    ColorPickerCtrl wheel;
    wheel.resize(300, 200);
    wheel.grab();
    QTest::mousePress(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(149, 99 + 72));
    const QColor dragged = wheel.currentColor();
    // While the ring is held, a colour set from outside is dropped and not kept for later, so
    // whatever feeds the wheel cannot pull it away from the user's drag.
    wheel.setColor(Qt::black);
    QCOMPARE(wheel.currentColor(), dragged);
    QTest::mouseRelease(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(149, 99 + 72));

    wheel.setColor(QColor(10, 20, 30));
    const QImage image = wheel.grab().toImage();
    QCOMPARE(wheel.currentColor(), QColor(10, 20, 30));
    // Setting a colour changes the current colour and the disc but does not move the marker.
    QCOMPARE(wheel.currentAngle(), 90.0);
    QCOMPARE(rgbText(image.pixelColor(150, 100)), rgbText(QColor(10, 20, 30)));
}

// ---- colour circle ----

void TestLightControls::colourLabelPaintsCircleAndElidesText()
{
    ColorLabel label;
    QCOMPARE(label.size(), QSize(40, 40));
    label.setBackgroundColor(QColor(200, 10, 10));
    QImage image = label.grab().toImage();
    QCOMPARE(rgbText(image.pixelColor(20, 20)), rgbText(QColor(200, 10, 10)));
    // The circle has a radius of at most 20, and (1, 1) is about 27 from the centre, so the corner
    // must stay free of the background colour.
    QVERIFY(image.pixelColor(1, 1) != QColor(200, 10, 10));

    label.setText("A");
    QCOMPARE(label.shownText(), QString("A"));
    label.setText("Living room lights");
    // U+2026 is the ellipsis character. Only the shown text is shortened; text() still returns the
    // full string.
    QVERIFY(label.shownText().endsWith(QChar(0x2026)));
    QVERIFY(label.shownText().size() < label.text().size());
}

// ---- colour dialog ----

void TestLightControls::dialogHsbFromWheel()
{
    ColorSelectDlg dialog(colourLight(6, {50, 100, 120}, false));
    dialog.initDlgCtrl();
    QCOMPARE(dialog.objectName(), QString("ColorSelectDlg"));
    QCOMPARE(dialog.minimumSize(), QSize(800, 600));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    // Type 6 gets hue, saturation and brightness sliders, and the red slider's getter returns
    // null. The record's levels 50, 100 and 120 land on brightness, hue and saturation in that
    // order.
    QVERIFY(!dialog.redSlider());
    QCOMPARE(dialog.hueSlider()->value(), 100);
    QCOMPARE(dialog.saturationSlider()->value(), 120);
    QCOMPARE(dialog.brightnessSlider()->value(), 50);

    // A fully saturated hue: saturation 240, brightness 100.
    dialog.colorChanged(QColor(255, 0, 0));
    QCOMPARE(dialog.hueSlider()->value(), 0);
    QCOMPARE(dialog.saturationSlider()->value(), 240);
    QCOMPARE(dialog.brightnessSlider()->value(), 100);
    dialog.colorChanged(QColor(0, 0, 255));
    // Hue runs on a scale of 240 to the full circle: blue, at 240 degrees, is 240 * 240 / 360 =
    // 160.
    QCOMPARE(dialog.hueSlider()->value(), 160);
    QCOMPARE(dialog.saturationSlider()->value(), 240);
    QCOMPARE(dialog.brightnessSlider()->value(), 100);
    QCOMPARE(dialog.valueLabelOf(dialog.hueSlider())->text(), QString("160"));

    dialog.colorSelected();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Accepting writes the sliders back in the record's order: brightness, hue, saturation.
    QCOMPARE(dialog.selectedLight.brightness[0], 100);
    QCOMPARE(dialog.selectedLight.brightness[1], 160);
    QCOMPARE(dialog.selectedLight.brightness[2], 240);
}

void TestLightControls::dialogRgbResult()
{
    ColorSelectDlg dialog(colourLight(2, {0, 0, 0, 10}, true));
    dialog.initDlgCtrl();
    QVERIFY(dialog.whiteSlider());
    QCOMPARE(dialog.whiteSlider()->value(), 10);
    dialog.redSlider()->setValue(128);
    dialog.greenSlider()->setValue(255);
    dialog.whiteSlider()->setValue(70);
    QCOMPARE(dialog.valueLabelOf(dialog.redSlider())->text(), QString("128"));
    QCOMPARE(dialog.valueLabelOf(dialog.whiteSlider())->text(), QString("70"));
    // Moving a slider updates the wheel too. The colour sliders use 0..255, while white is a
    // percentage and leaves the wheel's colour alone.
    QCOMPARE(dialog.wheel()->currentColor(), QColor(128, 255, 0));

    // Dragging the wheel sets red, green and blue; white stays.
    dialog.colorChanged(QColor(128, 0, 255));
    QCOMPARE(dialog.redSlider()->value(), 128);
    QCOMPARE(dialog.greenSlider()->value(), 0);
    QCOMPARE(dialog.blueSlider()->value(), 255);
    QCOMPARE(dialog.whiteSlider()->value(), 70);

    dialog.colorSelected();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The result goes back to percent: 128 * 100 / 255 is about 50.2 and becomes 50. White is
    // stored as it stands.
    QCOMPARE(dialog.selectedLight.brightness[0], 50);
    QCOMPARE(dialog.selectedLight.brightness[1], 0);
    QCOMPARE(dialog.selectedLight.brightness[2], 100);
    QCOMPARE(dialog.selectedLight.brightness[3], 70);
}

void TestLightControls::dialogRgbWithoutWhiteRow()
{
    ColorSelectDlg dialog(colourLight(2, {20, 40, 60, 33}, false));
    dialog.initDlgCtrl();
    QVERIFY(!dialog.whiteSlider());
    dialog.colorSelected();
    QCOMPARE(dialog.selectedLight.brightness[0], 20);
    QCOMPARE(dialog.selectedLight.brightness[1], 40);
    QCOMPARE(dialog.selectedLight.brightness[2], 60);
    // With no fourth row there is no white slider, and the fourth level of the record passes
    // through unchanged.
    QCOMPARE(dialog.selectedLight.brightness[3], 33);
}

void TestLightControls::dialogStartsFromTheRecord()
{
    ColorSelectDlg dialog(colourLight(2, {100, 50, 0}, false));
    // The wheel has its colour straight after construction, before the sliders are filled. 50% of
    // 255 is 127.5 and is cut to 127.
    QCOMPARE(dialog.wheel()->currentColor(), QColor(255, 127, 0));
    // The sliders are filled 100 ms after construction.
    QTRY_COMPARE(dialog.redSlider()->value(), 255);
    QCOMPARE(dialog.greenSlider()->value(), 127);
    QCOMPARE(dialog.blueSlider()->value(), 0);
    QCOMPARE(dialog.valueLabelOf(dialog.greenSlider())->text(), QString("127"));
    // Filling the sliders one after another must not leave the wheel on a colour in between.
    QCOMPARE(dialog.wheel()->currentColor(), QColor(255, 127, 0));
}

void TestLightControls::dialogHsbSlidersMoveTheWheel()
{
    ColorSelectDlg dialog(colourLight(6, {0, 0, 0}, false));
    dialog.initDlgCtrl();
    dialog.saturationSlider()->setValue(240);
    dialog.brightnessSlider()->setValue(100);
    dialog.hueSlider()->setValue(80);
    unsigned char r = 0, g = 0, b = 0;
    // Brightness 100 corresponds to lightness 120, half of the 240 scale, where a fully saturated
    // colour is purest. Hue 80 is 120 degrees, so the result is pure green.
    HSL2RGB(80, 240, 120, &r, &g, &b);
    QCOMPARE(dialog.wheel()->currentColor(), QColor(r, g, b));
    QCOMPARE(dialog.wheel()->currentColor(), QColor(0, 255, 0));
}

void TestLightControls::dialogCloseRejects()
{
    light record = colourLight(6, {30, 40, 50}, false);
    ColorSelectDlg dialog(record);
    // 150 ms is later than the dialog's own fill at 100 ms, which would otherwise overwrite the
    // hue set here. The timer has to be started first because exec() blocks until the click closes
    // the dialog.
    QTimer::singleShot(150, &dialog, [&dialog] {
        dialog.hueSlider()->setValue(200);
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // The hue moved to 200 must not reach selectedLight; only accepting writes the sliders back.
    QCOMPARE(std::memcmp(record.brightness, dialog.selectedLight.brightness, sizeof record.brightness), 0);
}

// The controls are widgets and need a QApplication, which this macro creates when Qt Widgets is
// part of the build.
QTEST_MAIN(TestLightControls)
#include "tst_light_controls.moc"
