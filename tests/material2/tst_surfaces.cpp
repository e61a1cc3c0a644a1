/*
 * Checks which colours and sizes the paper, the plain material widget and the system bar take from
 * the shared style's theme, and what changes once a colour is set by hand. Colours are read
 * through the getters and, in places, as a pixel of grab(), which renders a widget without showing
 * it. The tests share the style singleton's theme, and one of them alters it for a while, so a
 * colour left changed would reach the tests that run after it.
 */
#include <QtTest>

#include "material/QtMaterialPaper.h"
#include "material/QtMaterialStyle.h"
#include "material/QtMaterialSystemBar.h"
#include "material/QtMaterialTheme.h"
#include "material/QtMaterialWidget.h"

class TestSurfaces : public QObject
{
    Q_OBJECT

private slots:
    void paperColour();
    void paperOnDarkCanvas();
    void plainWidget();
    void systemBar();
};

void TestSurfaces::paperColour()
{
    QtMaterialPaper paper;
    const QColor canvas = QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
    // The expected shade rests on the canvas's black component: below 128 the paper is the canvas
    // darkened by 120. This guards that the theme in use is on that side.
    QVERIFY(canvas.black() < 128);
    QCOMPARE(paper.backgroundColor(), canvas.darker(120));

    paper.resize(100, 60);
    QImage image = paper.grab().toImage();
    QCOMPARE(image.pixelColor(50, 30).rgba(), canvas.darker(120).rgba());

    paper.setBackgroundColor(QColor("#123456"));
    QVERIFY(!paper.useThemeColors());
    image = paper.grab().toImage();
    QCOMPARE(image.pixelColor(50, 30).rgba(), QColor("#123456").rgba());

    // Turning theme colours on again drops the hand-set #123456 for the shade derived from the
    // canvas.
    paper.setUseThemeColors(true);
    QCOMPARE(paper.backgroundColor(), canvas.darker(120));
}

void TestSurfaces::paperOnDarkCanvas()
{
    QtMaterialStyle &style = QtMaterialStyle::instance();
    QtMaterialTheme *theme = style.theme();
    // This is the theme behind the style singleton, so the old canvas is kept and put back at the
    // end.
    const QColor saved = theme->color(Material::ThemeCanvas);

    theme->setColor(Material::ThemeCanvas, QColor(Qt::black));
    QtMaterialPaper paper;
    QCOMPARE(paper.backgroundColor(), QColor(Qt::black).lighter(130));
    theme->setColor(Material::ThemeCanvas, saved);
}

void TestSurfaces::plainWidget()
{
    QtMaterialWidget widget;
    widget.resize(50, 50);
    const QColor canvas = QtMaterialStyle::instance().themeColor(Material::ThemeCanvas);
    QCOMPARE(widget.backgroundColor(), canvas);
    QCOMPARE(widget.grab().toImage().pixelColor(25, 25).rgba(), canvas.rgba());

    widget.setBackgroundColor(Qt::darkCyan);
    QCOMPARE(widget.grab().toImage().pixelColor(0, 0).rgba(), QColor(Qt::darkCyan).rgba());
}

void TestSurfaces::systemBar()
{
    QtMaterialSystemBar bar;
    QCOMPARE(bar.dateTimeFormat(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // A width of -1 states no preference and leaves the stretching to the Expanding policy; the
    // height is the font's plus 10 pixels.
    QCOMPARE(bar.sizeHint(), QSize(-1, bar.fontMetrics().height() + 10));
    QCOMPARE(bar.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(bar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(bar.backgroundColor(), QtMaterialStyle::instance().themeColor(Material::ThemePrimaryDark));
    QCOMPARE(bar.textColor(), QtMaterialStyle::instance().themeColor(Material::ThemePrimaryLight));

    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                .match(bar.currentText()).hasMatch());

    bar.setDateTimeFormat(QStringLiteral("hh:mm"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(bar.currentText()).hasMatch());

    bar.resize(300, bar.sizeHint().height());
    const QImage image = bar.grab().toImage();
    QCOMPARE(image.pixelColor(2, 2).rgba(), bar.backgroundColor().rgba());

    // A larger font makes a taller bar.
    const int before = bar.sizeHint().height();
    QFont font = bar.font();
    font.setPointSize(font.pointSize() * 2);
    bar.setFont(font);
    QVERIFY(bar.sizeHint().height() > before);

    bar.setTextColor(Qt::yellow);
    QVERIFY(!bar.useThemeColors());
    QCOMPARE(bar.textColor(), QColor(Qt::yellow));
    // Setting the text colour alone turns theme colours off, yet the background, not set by hand,
    // still has to come from the theme.
    QCOMPARE(bar.backgroundColor(), QtMaterialStyle::instance().themeColor(Material::ThemePrimaryDark));
}

QTEST_MAIN(TestSurfaces)
#include "tst_surfaces.moc"
