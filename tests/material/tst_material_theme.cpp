/*
 * Checks the default Material theme (fonts, theme colours, palette, icon paths) and how the style
 * singleton swaps one theme for another. Each data-driven test is a pair: the _data slot fills
 * rows and QtTest runs its partner once per row. The style lives as long as the program, so a
 * theme set in one test is still there in the next; the test that installs a red theme therefore
 * puts a default one back. Slots run in declaration order in one process, which matters for
 * application-wide state such as registered fonts.
 */
#include <QFontDatabase>
#include <QSignalSpy>
#include <QtTest>

#include "material/QtMaterialStyle.h"
#include "material/QtMaterialTheme.h"
#include "material/QtMaterialTheme_p.h"

class TestMaterialTheme : public QObject
{
    Q_OBJECT

private slots:
    void fonts_data();
    void fonts();
    void fontFallback_data();
    void fontFallback();
    void themeColors_data();
    void themeColors();
    void palette_data();
    void palette();
    void iconPath();
    void missingIconIsHarmless();
    void setFontIgnoresBadType();
    void setThemeKeepsSameAndIgnoresNull();
    void setThemeReplacesAndDeletesLater();
    void applyThemeModificationsEmitsOnce();
    void robotoRegistered();
    void rgba();
};

// Weights use the 0 to 99 scale of Qt 5, where 25 is light, 50 normal and 57 medium. QtTest checks
// the type of each value against its column, so a whole number in a qreal column must be written
// 0.0, not 0. The enum travels as int and is cast back in fonts().
void TestMaterialTheme::fonts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<qreal>("spacing");
    QTest::addColumn<bool>("upper");

    QTest::newRow("H1") << int(Material::FontH1) << 96.0 << 25 << -1.5 << false;
    QTest::newRow("H2") << int(Material::FontH2) << 60.0 << 25 << -0.5 << false;
    QTest::newRow("H3") << int(Material::FontH3) << 48.0 << 50 << 0.0 << false;
    QTest::newRow("H4") << int(Material::FontH4) << 34.0 << 50 << 0.25 << false;
    QTest::newRow("H5") << int(Material::FontH5) << 24.0 << 50 << 0.0 << false;
    QTest::newRow("H6") << int(Material::FontH6) << 20.0 << 57 << 0.15 << false;
    QTest::newRow("Subtitle1") << int(Material::FontSubtitle1) << 16.0 << 50 << 0.15 << false;
    QTest::newRow("Subtitle2") << int(Material::FontSubtitle2) << 14.0 << 57 << 0.1 << false;
    QTest::newRow("Body1") << int(Material::FontBody1) << 16.0 << 50 << 0.5 << false;
    QTest::newRow("Body2") << int(Material::FontBody2) << 14.0 << 50 << 0.25 << false;
    QTest::newRow("Button") << int(Material::FontButton) << 14.0 << 57 << 1.25 << true;
    QTest::newRow("Caption") << int(Material::FontCaption) << 12.0 << 50 << 0.4 << false;
    QTest::newRow("Overline") << int(Material::FontOverline) << 10.0 << 50 << 1.5 << false;
}

void TestMaterialTheme::fonts()
{
    QFETCH(int, type);
    QFETCH(qreal, pointSize);
    QFETCH(int, weight);
    QFETCH(qreal, spacing);
    QFETCH(bool, upper);

    const QFont &f = QtMaterialStyle::instance().themeFont(Material::FontType(type));
    // family() gives the name that was asked for, not the font that was matched, so this holds
    // even where Roboto is not installed.
    QCOMPARE(f.family(), QStringLiteral("Roboto"));
    QCOMPARE(f.pointSizeF(), pointSize);
    QCOMPARE(f.weight(), weight);
    QVERIFY(!f.italic());
    QCOMPARE(f.letterSpacingType(), QFont::AbsoluteSpacing);
    // A spacing such as 0.15 is 9.6 sixty-fourths and cannot be stored exactly. Either neighbour,
    // 9/64 or 10/64, is less than 1/64 away, so the tolerance accepts both.
    QVERIFY(qAbs(f.letterSpacing() - spacing) <= 1.0 / 64); // QFont keeps 1/64 pixel
    QCOMPARE(f.capitalization() == QFont::AllUppercase, upper);
}

// The valid types in fonts_data() are thirteen, and 13 is the first value past them. The other
// rows try a number far above the range and one below it.
void TestMaterialTheme::fontFallback_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("13") << 13;
    QTest::newRow("99") << 99;
    QTest::newRow("-1") << -1;
}

// A type outside the range must give the Body1 font: 16 points, weight 50, spacing 0.5, the same
// numbers as the Body1 row of fonts_data().
void TestMaterialTheme::fontFallback()
{
    QFETCH(int, type);
    const QFont &f = QtMaterialStyle::instance().themeFont(Material::FontType(type));
    QCOMPARE(f.pointSizeF(), 16.0);
    QCOMPARE(f.weight(), 50);
    QVERIFY(qAbs(f.letterSpacing() - 0.5) <= 1.0 / 64);
    // Comparing addresses shows that the fallback hands out the very Body1 object and not an equal
    // copy. It relies on themeFont() returning a reference.
    QCOMPARE(&f, &QtMaterialStyle::instance().themeFont(Material::FontBody1));
}

void TestMaterialTheme::themeColors_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QColor>("color");

    QTest::newRow("primary") << int(Material::ThemePrimary) << QColor("#2196F3");
    QTest::newRow("primary light") << int(Material::ThemePrimaryLight) << QColor("#BBDEFB");
    QTest::newRow("primary dark") << int(Material::ThemePrimaryDark) << QColor("#1976D2");
    QTest::newRow("on primary") << int(Material::ThemeOnPrimary) << QColor(Qt::white);
    QTest::newRow("accent") << int(Material::ThemeAccent) << QColor("#FF9800");
    QTest::newRow("accent light") << int(Material::ThemeAccentLight) << QColor("#FFAC33");
    QTest::newRow("accent dark") << int(Material::ThemeAccentDark) << QColor("#B26A00");
    QTest::newRow("black") << int(Material::ThemeBlack) << QColor(Qt::black);
    QTest::newRow("text") << int(Material::ThemeText) << QColor("#212121");
    QTest::newRow("white") << int(Material::ThemeWhite) << QColor("#FFFFFF");
    QTest::newRow("canvas") << int(Material::ThemeCanvas) << QColor(Qt::white);
    QTest::newRow("border") << int(Material::ThemeBorder) << QColor("#E0E0E0");
    QTest::newRow("disabled") << int(Material::ThemeDisabled) << QColor(0, 0, 0, 66);
    QTest::newRow("disabled faint") << int(Material::ThemeDisabledFaint) << QColor(0, 0, 0, 31);
    QTest::newRow("disabled fill") << int(Material::ThemeDisabledFill) << QColor("#E0E0E0");
}

void TestMaterialTheme::themeColors()
{
    QFETCH(int, slot);
    QFETCH(QColor, color);
    const QColor &c = QtMaterialStyle::instance().themeColor(Material::ThemeColor(slot));
    // rgba() reduces both sides to 8 bits per channel with alpha. Comparing QColor objects
    // directly would also compare how each colour is stored inside.
    QCOMPARE(c.rgba(), color.rgba());
}

// The rows sit at the edges of the blocks in the table, so one missing or extra entry shifts a
// later row. Red fills 0 to 13, which is 14 shades, and 16 such blocks end at 223. From 224 on a
// block has 10 shades: brown starts at 224, blue grey ends at 243, grey runs from 244 to 253, and
// single colours follow.
void TestMaterialTheme::palette_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("color");

    QTest::newRow("red 50") << 0 << QColor("#FFEBEE");
    QTest::newRow("red A700") << 13 << QColor("#D50000");
    QTest::newRow("blue 500") << int(Material::blue500) << QColor("#2196F3");
    QTest::newRow("deep orange A700") << 223 << QColor("#DD2C00");
    QTest::newRow("brown 50") << 224 << QColor("#EFEBE9");
    QTest::newRow("blue grey 900") << 243 << QColor("#263238");
    QTest::newRow("grey 300") << 247 << QColor("#E0E0E0");
    QTest::newRow("grey 900") << 253 << QColor("#212121");
    QTest::newRow("black") << 254 << QColor(0, 0, 0);
    QTest::newRow("white") << 255 << QColor(255, 255, 255);
    // Transparent and opaque black differ in alpha alone, so the comparison in palette() has to
    // include it.
    QTest::newRow("transparent") << 256 << QColor(0, 0, 0, 0);
    QTest::newRow("black 1.0") << 257 << QColor(0, 0, 0, 255);
    // Fractions become alpha by rounding: 0.87 * 255 is 221.85 and gives 222; 0.54 * 255 is 137.7
    // and gives 138.
    QTest::newRow("black .87") << 258 << QColor(0, 0, 0, qRound(0.87 * 255));
    QTest::newRow("black .26") << 260 << QColor(0, 0, 0, 66);
    QTest::newRow("white .54") << 264 << QColor(255, 255, 255, qRound(0.54 * 255));
}

void TestMaterialTheme::palette()
{
    QFETCH(int, index);
    QFETCH(QColor, color);
    QtMaterialTheme *theme = QtMaterialStyle::instance().theme();
    QVERIFY(theme);
    QCOMPARE(theme->color(Material::Color(index)).rgba(), color.rgba());
}

void TestMaterialTheme::iconPath()
{
    QCOMPARE(QtMaterialTheme::iconPath("navigation", "close"),
             QStringLiteral(":/myImages/icons/qtmaterial/navigation/svg/production/ic_close_24px.svg"));
    // An icon name with an underscore goes into the file name unchanged, after the ic_ prefix and
    // before the _24px suffix.
    QCOMPARE(QtMaterialTheme::iconPath("file", "cloud_upload"),
             QStringLiteral(":/myImages/icons/qtmaterial/file/svg/production/ic_cloud_upload_24px.svg"));
}

void TestMaterialTheme::missingIconIsHarmless()
{
    const QIcon icon = QtMaterialTheme::icon("nothing", "here");
    QVERIFY(icon.pixmap(24, 24).isNull());
}

void TestMaterialTheme::setFontIgnoresBadType()
{
    // A local theme keeps the oversized font out of the style that the other tests share.
    QtMaterialTheme theme;
    // Held by value: a reference into the theme would change along with it, and the comparison
    // below could not fail.
    const QFont before = theme.font(Material::FontBody1);
    QFont big;
    big.setPointSize(77);
    theme.setFont(Material::FontType(13), big);
    QCOMPARE(theme.font(Material::FontBody1), before);
    // The valid type proves that setFont() does store a font, so the unchanged Body1 above is due
    // to the bad type.
    theme.setFont(Material::FontCaption, big);
    QCOMPARE(theme.font(Material::FontCaption).pointSize(), 77);
}

void TestMaterialTheme::setThemeKeepsSameAndIgnoresNull()
{
    QtMaterialStyle &style = QtMaterialStyle::instance();
    // QPointer turns null when its object is destroyed, which lets the test see a deletion without
    // touching freed memory.
    QPointer<QtMaterialTheme> current = style.theme();
    QSignalSpy spy(&style, &QtMaterialStyle::themeChanged);

    style.setTheme(nullptr);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(style.theme(), current.data());

    style.setTheme(current);
    // Runs any deletion that setTheme() may have posted. Without this step a theme wrongly queued
    // with deleteLater() would still look alive in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(current);
    QCOMPARE(style.theme(), current.data());
}

void TestMaterialTheme::setThemeReplacesAndDeletesLater()
{
    QtMaterialStyle &style = QtMaterialStyle::instance();
    QPointer<QtMaterialTheme> old = style.theme();
    // Created on the heap because the style becomes its parent and so deletes it. A theme on the
    // stack would be destroyed twice.
    QtMaterialTheme *fresh = new QtMaterialTheme;
    fresh->setColor(Material::ThemePrimary, Material::red500);

    style.setTheme(fresh);
    QCOMPARE(style.theme(), fresh);
    QCOMPARE(fresh->parent(), &style);
    QCOMPARE(style.themeColor(Material::ThemePrimary), QColor("#F44336"));
    // Code that still holds a reference into the old theme can finish its work, since the object
    // outlives the setTheme() call.
    QVERIFY(old); // deleted on the next event-loop turn
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!old);

    // Back to the defaults for the other tests.
    style.setTheme(new QtMaterialTheme);
    QCOMPARE(style.themeColor(Material::ThemePrimary), QColor("#2196F3"));
}

void TestMaterialTheme::applyThemeModificationsEmitsOnce()
{
    // The spy is connected just before the call, so signals from the earlier theme swaps are not
    // counted.
    QSignalSpy spy(&QtMaterialStyle::instance(), &QtMaterialStyle::themeChanged);
    QtMaterialStyle::instance().applyThemeModifications();
    QCOMPARE(spy.count(), 1);
}

void TestMaterialTheme::robotoRegistered()
{
    // Found among the system's fonts when they are installed.
    if (!QFile::exists("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"))
        QSKIP("Roboto is not installed");
    // Creates the style if no earlier test has, so that any font registration it does comes before
    // the family list is read.
    QtMaterialStyle::instance();
    QVERIFY(QFontDatabase().families().contains(QStringLiteral("Roboto")));
    // The system's Roboto serves as it is: the style registered no copy of its own, so the
    // first font the program registers gets the first id.
    const int id = QFontDatabase::addApplicationFont(
        "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Thin.ttf");
    // Ids count up from 0, and -1 means the file could not be loaded. A test placed earlier in
    // this program must not leave an application font registered, or this id would be higher.
    QCOMPARE(id, 0);
    QFontDatabase::removeApplicationFont(id);
}

void TestMaterialTheme::rgba()
{
    // Alpha is a fraction: 0.5 * 255 is 127.5, which rounds up to 128.
    QCOMPARE(QtMaterialThemePrivate::rgba(10, 20, 30, 0.5).rgba(), QColor(10, 20, 30, 128).rgba());
    // A channel above 255 makes the colour invalid instead of being clamped.
    QVERIFY(!QtMaterialThemePrivate::rgba(256, 0, 0, 1).isValid());
}

// Supplies main() with the application object that fonts, pixmaps and the style need. The moc file
// is included after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMaterialTheme)
#include "tst_material_theme.moc"
