/*
 * Tests the theme builder's colour arithmetic, the themes it creates and the styling of a plain
 * label. Contrast and luminance are checked against known values first; the later tests then use
 * colorContrast() to work out what contrastedColor() should return. Themes come back without a
 * parent, so the tests hold them in scoped pointers. The random theme is checked by seeding rand()
 * again and repeating the builder's draws in the same order.
 */
#include <QtTest>

#include <QLabel>

#include "material/QtMaterialStyle.h"
#include "material/QtMaterialTheme.h"
#include "material/QtMaterialThemeBuilder.h"
#include "material/QtMaterializer.h"

#include <cstdlib>

// Compares family, size, weight and letter spacing instead of whole fonts, so a difference in some
// other attribute does not fail the test.
static bool sameFont(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.weight() == b.weight()
        && a.letterSpacing() == b.letterSpacing();
}

class TestThemeBuilder : public QObject
{
    Q_OBJECT

private slots:
    void contrast_data();
    void contrast();
    void luminance();
    void onPrimary_data();
    void onPrimary();
    void lightAndDarkThemes();
    void randomTheme();
    void contrastedColorReachesTarget();
    void contrastedColorLowTargetTakesOneStep();
    void contrastedColorLightensOnDarkBackground();
    void materialiseFollowsStyleChange();
};

void TestThemeBuilder::contrast_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");

    // Contrast ratios as WCAG 2.0 defines them.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor("#2196F3") << QColor("#2196F3") << 1.0;
    // #777777 and #767676 lie just on either side of the 4.5 that WCAG asks for normal text, so a
    // small error in the formula shows up here.
    QTest::newRow("#777777 on white") << QColor("#777777") << QColor(Qt::white) << 4.48;
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
    QTest::newRow("red on black") << QColor(Qt::red) << QColor(Qt::black) << 5.25;
    QTest::newRow("#767676 on white") << QColor("#767676") << QColor(Qt::white) << 4.54;
}

void TestThemeBuilder::contrast()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);

    const float measured = QtMaterialThemeBuilder::colorContrast(a, b);
    // The table holds ratios rounded to two decimals and the builder returns a float, so the
    // comparison allows 0.01.
    QVERIFY2(qAbs(measured - ratio) < 0.01, qPrintable(QString::number(measured)));
}

void TestThemeBuilder::luminance()
{
    QCOMPARE(QtMaterialThemeBuilder::colorRLuminance(Qt::black), 0.0f);
    QVERIFY(qAbs(QtMaterialThemeBuilder::colorRLuminance(Qt::white) - 1.0f) < 1e-5f);
    // Pure green yields its own weight in the sum, 0.7152.
    QVERIFY(qAbs(QtMaterialThemeBuilder::colorRLuminance(Qt::green) - 0.7152f) < 1e-5f);
    // Below the 0.03928 knee the channel is divided by 12.92.
    const QColor dark(10, 10, 10);
    // 10 is the largest 8-bit value under the knee: 10 / 255 = 0.0392, while 11 / 255 = 0.0431.
    // The three weights add up to 1, so for a grey the channel's linear value, about 0.00304, is
    // the luminance itself.
    QVERIFY(qAbs(QtMaterialThemeBuilder::colorRLuminance(dark) - (10.0f / 255.0f) / 12.92f) < 1e-6f);
}

void TestThemeBuilder::onPrimary_data()
{
    QTest::addColumn<QColor>("primary");
    QTest::addColumn<QColor>("onPrimary");

    // The black component is 255 minus the largest channel, so blue 255, 64 and 128 give 0, 191
    // and 127. A low value means a bright primary, which gets black on top; the dark one gets
    // white.
    QTest::newRow("black component 0") << QColor(0, 0, 255) << QColor(Qt::black);
    QTest::newRow("black component 191") << QColor(0, 0, 64) << QColor(Qt::white);
    QTest::newRow("black component 127") << QColor(0, 0, 128) << QColor(Qt::black);
}

void TestThemeBuilder::onPrimary()
{
    QFETCH(QColor, primary);
    QFETCH(QColor, onPrimary);

    // The theme has no parent, as checked below, so the caller owns it and the scoped pointer
    // deletes it.
    QScopedPointer<QtMaterialTheme> theme(
        QtMaterialThemeBuilder::createThemeFromColors(primary, primary, false));
    QCOMPARE(theme->color(Material::ThemeOnPrimary), onPrimary);
    // The ThemeBlack slot follows the on-primary colour, so for a dark primary it holds white.
    QCOMPARE(theme->color(Material::ThemeBlack), onPrimary);
    QVERIFY(theme->parent() == nullptr);
}

void TestThemeBuilder::lightAndDarkThemes()
{
    const QColor primary("#3F51B5");
    const QColor accent("#FF4081");

    QScopedPointer<QtMaterialTheme> light(
        QtMaterialThemeBuilder::createThemeFromColors(primary, accent, false));
    QCOMPARE(light->color(Material::ThemePrimary), primary);
    QCOMPARE(light->color(Material::ThemePrimaryDark), primary.darker(200));
    QCOMPARE(light->color(Material::ThemePrimaryLight), primary.lighter(150));
    QCOMPARE(light->color(Material::ThemeAccent), accent);
    QCOMPARE(light->color(Material::ThemeAccentDark), accent.darker(200));
    QCOMPARE(light->color(Material::ThemeAccentLight), accent.lighter(150));
    QCOMPARE(light->color(Material::ThemeCanvas), QColor("#E1E1E1"));
    QCOMPARE(light->color(Material::ThemeText), QColor("#323232"));
    QCOMPARE(light->color(Material::ThemeBorder), QColor("#C8C8C8"));

    // Slots the builder leaves alone keep the theme defaults.
    QtMaterialTheme defaults;
    QCOMPARE(light->color(Material::ThemeWhite), defaults.color(Material::ThemeWhite));
    QCOMPARE(light->color(Material::ThemeDisabled), defaults.color(Material::ThemeDisabled));
    QCOMPARE(light->color(Material::ThemeDisabledFaint), defaults.color(Material::ThemeDisabledFaint));
    QCOMPARE(light->color(Material::ThemeDisabledFill), defaults.color(Material::ThemeDisabledFill));

    // The dark flag swaps the canvas and text colours of the light theme and picks another border.
    QScopedPointer<QtMaterialTheme> dark(
        QtMaterialThemeBuilder::createThemeFromColors(primary, accent, true));
    QCOMPARE(dark->color(Material::ThemeCanvas), QColor("#323232"));
    QCOMPARE(dark->color(Material::ThemeText), QColor("#E1E1E1"));
    QCOMPARE(dark->color(Material::ThemeBorder), QColor("#4B4B4B"));
}

void TestThemeBuilder::randomTheme()
{
    srand(4242);
    QScopedPointer<QtMaterialTheme> theme(QtMaterialThemeBuilder::createRandomTheme());

    // The same seed replays the same numbers. The draws below must keep the builder's order and
    // ranges, since one draw more, fewer or swapped shifts the values that follow.
    srand(4242);
    const int hue = rand() % 360;
    const int saturation = rand() % 175 + 80;
    const int value = rand() % 175 + 80;
    // The offset runs from 50 to 309, which keeps the accent at least 50 degrees from the primary
    // both ways round the circle.
    const int accentHue = (hue + rand() % 260 + 50) % 360;
    const bool dark = rand() % 2 == 0;

    QCOMPARE(theme->color(Material::ThemePrimary), QColor::fromHsv(hue, saturation, value, 255));
    QCOMPARE(theme->color(Material::ThemeAccent), QColor::fromHsv(accentHue, 250, 250, 255));
    QCOMPARE(theme->color(Material::ThemeCanvas), dark ? QColor("#323232") : QColor("#E1E1E1"));

    // Adding 360 before the modulo undoes the wrap: hue 300 with an offset of 100 gives accent hue
    // 40, and (40 - 300 + 360) % 360 = 100.
    const int distance = (accentHue - hue + 360) % 360;
    QVERIFY(distance >= 50 && distance <= 309);
}

void TestThemeBuilder::contrastedColorReachesTarget()
{
    const QColor grey(128, 128, 128);
    const QColor white(Qt::white);

    // A target of 20 works towards 7: one step past the first colour that reaches it.
    QColor expected = grey;
    // Grey 128 on white starts at a contrast of about 3.95, so the loop has to darken it several
    // times before it stops.
    while (QtMaterialThemeBuilder::colorContrast(expected, white) < 7.0f) {
        expected = expected.darker(105);
    }
    expected = expected.darker(105);

    const QColor result = QtMaterialThemeBuilder::contrastedColor(grey, white, 20);
    QCOMPARE(result, expected);
    QVERIFY(QtMaterialThemeBuilder::colorContrast(result, white) >= 7.0f);
}

void TestThemeBuilder::contrastedColorLowTargetTakesOneStep()
{
    const QColor grey(128, 128, 128);
    // Two colours have a contrast of at least 1, so a target of 0.5 is met from the start, and
    // still one step is taken.
    QCOMPARE(QtMaterialThemeBuilder::contrastedColor(grey, Qt::white, 0.5f), grey.darker(105));
    // A factor below 100 makes darker() lighten the colour, so 95 is the step used against a dark
    // background.
    QCOMPARE(QtMaterialThemeBuilder::contrastedColor(grey, Qt::black, 0.5f), grey.darker(95));
}

void TestThemeBuilder::contrastedColorLightensOnDarkBackground()
{
    const QColor grey(100, 100, 100);
    const QColor result = QtMaterialThemeBuilder::contrastedColor(grey, Qt::black, 7);
    QVERIFY(result.lightness() > grey.lightness());
    QVERIFY(QtMaterialThemeBuilder::colorContrast(result, Qt::black) >= 7.0f);

    // An unreachable target stops after 31 steps.
    QColor capped = QColor(Qt::white);
    // White cannot get any lighter, so its contrast with white stays at 1 and the step limit is
    // what ends the search.
    for (int i = 0; i < 31; ++i) {
        capped = capped.darker(95);
    }
    QCOMPARE(QtMaterialThemeBuilder::contrastedColor(Qt::white, Qt::white, 7), capped);
}

void TestThemeBuilder::materialiseFollowsStyleChange()
{
    QLabel label(QStringLiteral("Kitchen"));
    // materialise() hands back the widget it was given, so the call can be used in an expression.
    QCOMPARE(QtMaterializer::materialise(&label), &label);

    const QColor text = QtMaterialStyle::instance().themeColor(Material::ThemeText);
    const QFont body = QtMaterialStyle::instance().themeFont(Material::FontBody1);
    QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), text);
    QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::WindowText), text);
    QVERIFY(sameFont(label.font(), body));

    QPalette palette = label.palette();
    // Colour and font are both overwritten, so the checks at the end can pass only if the style
    // change applies them again.
    palette.setColor(QPalette::All, QPalette::WindowText, Qt::red);
    label.setPalette(palette);
    label.setFont(QFont(QStringLiteral("Serif"), 30));

    QEvent styleChange(QEvent::StyleChange);
    // sendEvent() delivers the event before it returns, so no event loop has to run before the
    // checks.
    QCoreApplication::sendEvent(&label, &styleChange);

    QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), text);
    QVERIFY(sameFont(label.font(), body));
}

QTEST_MAIN(TestThemeBuilder)
#include "tst_theme_builder.moc"
