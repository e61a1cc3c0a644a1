/*
 * Tests a tab bar of fixed height whose tabs sit in the layout of a group box inside a scrolling
 * canvas. The bar's index is a plain number kept apart from the tabs: it is stored as given,
 * survives clear() and may point at no tab at all. A tab is active when its position equals that
 * index, unless it is switched separately, and currentChanged reports requests and clicks rather
 * than actual changes. The tests reach the tabs through tabsOf() and check their properties and
 * their grabbed pixels.
 */
#include <QGridLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "MaterialTestUtil.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialTab.h"
#include "material/QtMaterialTabs.h"
#include "material/QtMaterialTabsInkBar.h"

namespace {

// Returns the tabs in layout order, which is also their index order. The list is empty before the
// first addTab(), when the strip has no layout yet. An item that is no tab would appear as a null
// entry, keeping the positions right.
QList<QtMaterialTab *> tabsOf(QtMaterialTabs *tabs)
{
    QList<QtMaterialTab *> result;
    QtMaterialGroupBox *strip = tabs->findChild<QtMaterialGroupBox *>();
    if (!strip || !strip->layout())
        return result;
    for (int i = 0; i < strip->layout()->count(); ++i)
        result << qobject_cast<QtMaterialTab *>(strip->layout()->itemAt(i)->widget());
    return result;
}

} // namespace

class TestMaterialTabs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void band();
    void addTabIsSilent();
    void setCurrentIndexAlwaysEmits_data();
    void setCurrentIndexAlwaysEmits();
    void clearKeepsIndex();
    void tabText_data();
    void tabText();
    void clickEmitsIndex();
    void tabLook();
    void rendersActiveAndInactive();
    void rendersPicture();
    void colours();
    void inkBar();

private:
    // Deleted from disk with the test object, so the picture is there for as long as the tests
    // run.
    QTemporaryDir m_dir;
    // Path of the red test picture, filled in by initTestCase().
    QString m_picture;
};

// Runs before the other tests; if a check fails here, QtTest skips them, so they can rely on the
// picture.
void TestMaterialTabs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QImage image(48, 48, QImage::Format_ARGB32);
    // A plain red that differs from the text and theme colours, so a tinted icon would be noticed.
    image.fill(QColor(255, 0, 0));
    m_picture = m_dir.filePath("lighting.png");
    QVERIFY(image.save(m_picture));
}

// Checks the bar before any tab exists: its height is fixed at 100 and the index is -1.
void TestMaterialTabs::band()
{
    QtMaterialTabs tabs;
    QCOMPARE(tabs.height(), 100);
    QCOMPARE(tabs.minimumHeight(), 100);
    QCOMPARE(tabs.maximumHeight(), 100);
    QCOMPARE(tabs.count(), 0);
    QCOMPARE(tabs.currentIndex(), -1);
    QCOMPARE(tabs.iconSize(), QSize(48, 48));
    QCOMPARE(tabs.rippleStyle(), Material::RippleCentered);
    QCOMPARE(tabs.font().capitalization(), QFont::AllUppercase);

    QtMaterialCanvas *canvas = tabs.findChild<QtMaterialCanvas *>();
    QVERIFY(canvas);
    QCOMPARE(canvas->orientation(), Qt::Horizontal);
    QCOMPARE(canvas->backgroundColor(), QColor("#1F2933"));
    QVERIFY(canvas->widgetResizable());
    QVERIFY(qobject_cast<QtMaterialGroupBox *>(canvas->widget()));

    tabs.resize(400, 100);
    // Grabbed without being shown; the canvas alone must fill the bar with the theme's background.
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&tabs), 200, 50), QColor("#1F2933"));
}

// The first tab moves the index from -1 to 0 and becomes active, but no signal may be sent, so
// code that fills the bar does not trigger its own handlers.
void TestMaterialTabs::addTabIsSilent()
{
    QtMaterialTabs tabs;
    QSignalSpy spy(&tabs, &QtMaterialTabs::currentChanged);
    tabs.addTab(m_picture, "Lighting");
    tabs.addTab(m_picture, "Air Conditioner");
    tabs.addTab("Moods");
    QCOMPARE(spy.count(), 0);
    QCOMPARE(tabs.count(), 3);
    QCOMPARE(tabs.currentIndex(), 0);
    const QList<QtMaterialTab *> list = tabsOf(&tabs);
    QVERIFY(list.at(0)->isActive());
    QVERIFY(!list.at(1)->isActive());
    QVERIFY(!list.at(2)->isActive());
}

// The active column holds the position that should end up active, with -1 for none.
void TestMaterialTabs::setCurrentIndexAlwaysEmits_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("active");
    QTest::newRow("other tab") << 1 << 1;
    QTest::newRow("same tab") << 0 << 0;
    QTest::newRow("no such tab") << 7 << -1;
    QTest::newRow("none") << -1 << -1;
}

// The signal is sent once per call, even for the current tab or an index without a tab, and
// carries the number exactly as given.
void TestMaterialTabs::setCurrentIndexAlwaysEmits()
{
    QFETCH(int, index);
    QFETCH(int, active);

    QtMaterialTabs tabs;
    tabs.addTab("A");
    tabs.addTab("B");
    QSignalSpy spy(&tabs, &QtMaterialTabs::currentChanged);
    tabs.setCurrentIndex(index);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), index);
    // The index is not clamped: 7 stays 7 although there are only two tabs.
    QCOMPARE(tabs.currentIndex(), index);
    const QList<QtMaterialTab *> list = tabsOf(&tabs);
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(list.at(i)->isActive(), i == active);
}

void TestMaterialTabs::clearKeepsIndex()
{
    QtMaterialTabs tabs;
    tabs.addTab("A");
    tabs.addTab("B");
    tabs.addTab("C");
    tabs.setCurrentIndex(2);
    // QPointer turns null when its tab is destroyed, which makes the delayed deletion visible.
    QList<QPointer<QtMaterialTab>> old;
    for (QtMaterialTab *tab : tabsOf(&tabs))
        old << tab;

    tabs.clear();
    QCOMPARE(tabs.count(), 0);
    QCOMPARE(tabs.currentIndex(), 2);
    // The tabs leave the count at once, but the objects live until the event loop runs, so code
    // still working in one of them is not left with a dead object.
    QVERIFY(old.first()); // deleted later
    QTRY_VERIFY(!old.first());

    QSignalSpy spy(&tabs, &QtMaterialTabs::currentChanged);
    tabs.addTab("X");
    tabs.addTab("Y");
    QCOMPARE(spy.count(), 0);
    QCOMPARE(tabs.count(), 2);
    // The index is still 2 and the new tabs are 0 and 1, so none matches. Adding the first tab
    // sets the index only when there was none before.
    for (QtMaterialTab *tab : tabsOf(&tabs))
        QVERIFY(!tab->isActive()); // nothing active until chosen

    tabs.setCurrentIndex(0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), 0);
    QVERIFY(tabsOf(&tabs).at(0)->isActive());
    QCOMPARE(tabs.tabText(0), QStringLiteral("X"));
    QCOMPARE(tabs.tabText(1), QStringLiteral("Y"));
}

// The last two rows are invalid indexes on either side of the two tabs and must give an empty
// text.
void TestMaterialTabs::tabText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("first") << 0 << "Lighting";
    QTest::newRow("second") << 1 << "Floor Heat";
    QTest::newRow("past the end") << 2 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestMaterialTabs::tabText()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QtMaterialTabs tabs;
    QCOMPARE(tabs.tabText(0), QString()); // no layout yet
    tabs.addTab(m_picture, "Lighting");
    tabs.addTab("Floor Heat");
    QCOMPARE(tabs.tabText(index), text);
    QVERIFY(!tabs.tabText(index).isNull() || text.isEmpty());

    // Also called with the invalid indexes, where it must simply do nothing.
    tabs.setTabText(index, "Renamed");
    if (!text.isEmpty())
        QCOMPARE(tabs.tabText(index), QStringLiteral("Renamed"));
    // Only tab 0 was given a picture; the text-only tab and the invalid indexes all yield a null
    // icon.
    QCOMPARE(tabs.tabIcon(index).isNull(), index != 0);
}

// A click must report the tab's position, also when that tab is current already.
void TestMaterialTabs::clickEmitsIndex()
{
    QtMaterialTabs tabs;
    tabs.resize(400, 100);
    tabs.addTab("A");
    tabs.addTab("B");
    tabs.addTab("C");
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QSignalSpy spy(&tabs, &QtMaterialTabs::currentChanged);

    QtMaterialTab *c = tabsOf(&tabs).at(2);
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().first().toInt(), 2);
    // The second click on the same tab has to emit again, as with setCurrentIndex().
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().first().toInt(), 2);

    // After a clear and refill the index is looked up at the time of the click.
    tabs.clear();
    tabs.addTab("Only");
    QtMaterialTab *only = tabsOf(&tabs).at(0);
    // Shown by hand, because the layout would show a newly added tab only after the event loop has
    // run.
    only->show();
    QTest::mouseClick(only, Qt::LeftButton, Qt::NoModifier, only->rect().center());
    // The new tab is at position 0, while the last click before the clear reported 2.
    QCOMPARE(spy.last().first().toInt(), 0);
}

// Tabs get their look from the bar when they are added. A picture changes the size hint: text
// width plus 20, and a height of 94.
void TestMaterialTabs::tabLook()
{
    QtMaterialTabs tabs;
    tabs.addTab(m_picture, "Lighting");
    tabs.addTab("Moods");
    QtMaterialTab *pic = tabsOf(&tabs).at(0);
    QtMaterialTab *plain = tabsOf(&tabs).at(1);
    QCOMPARE(pic->type(), Material::TypeFilled);
    QCOMPARE(pic->role(), Material::RolePrimary);
    QCOMPARE(pic->cornerRadius(), 0.0);
    QCOMPARE(pic->baseOpacity(), 0.25);
    QCOMPARE(pic->minimumHeight(), 50);
    QCOMPARE(pic->backgroundColor(), QColor("#1F2933"));
    QCOMPARE(pic->foregroundColor(), QColor(Qt::white));
    QCOMPARE(pic->rippleStyle(), Material::RippleCentered);
    QVERIFY(pic->hasIconPath());
    QCOMPARE(pic->iconSize(), QSize(48, 48));
    QCOMPARE(pic->sizeHint(), QSize(pic->fontMetrics().size(Qt::TextSingleLine, "Lighting").width() + 20, 94));
    QVERIFY(!plain->hasIconPath());
    // The qualified call bypasses the tab's override, showing that a tab without picture keeps the
    // plain button's size.
    QCOMPARE(plain->sizeHint(), plain->QtMaterialFlatButton::sizeHint());
}

void TestMaterialTabs::rendersActiveAndInactive()
{
    QtMaterialTabs tabs;
    tabs.resize(400, 100);
    tabs.addTab("AAAA");
    tabs.addTab("BBBB");
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QtMaterialTab *active = tabsOf(&tabs).at(0);
    QtMaterialTab *inactive = tabsOf(&tabs).at(1);

    // The accent line is only the bottom row high, so the row above it must already be background.
    QImage image = MaterialTest::grab(active);
    const int h = active->height();
    QCOMPARE(MaterialTest::pixel(image, 5, h - 1), QColor("#FF9800")); // accent line
    QCOMPARE(MaterialTest::pixel(image, 5, h - 2), QColor("#1F2933"));
    // Text is looked for with a tolerance over the whole tab, since glyph edges are smoothed and
    // their position depends on the font.
    bool green = false;
    for (int x = 0; x < image.width() && !green; ++x)
        for (int y = 0; y < h && !green; ++y)
            green = MaterialTest::near(MaterialTest::pixel(image, x, y), QColor("#ABD265"), 20);
    QVERIFY(green);

    image = MaterialTest::grab(inactive);
    QCOMPARE(MaterialTest::pixel(image, 5, h - 1), QColor("#1F2933"));
    // The text colour is white, but an inactive tab dims it, so no pixel may come close to full
    // white.
    bool brightWhite = false;
    for (int x = 0; x < image.width() && !brightWhite; ++x)
        for (int y = 0; y < h && !brightWhite; ++y)
            brightWhite = MaterialTest::near(MaterialTest::pixel(image, x, y), Qt::white, 20);
    QVERIFY(!brightWhite); // veiled at 0.36

    // From here on the two names refer to the old roles: the tab called inactive now carries the
    // line and the other has lost it.
    tabs.setCurrentIndex(1);
    image = MaterialTest::grab(inactive);
    QCOMPARE(MaterialTest::pixel(image, 5, h - 1), QColor("#FF9800"));
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(active), 5, h - 1), QColor("#1F2933"));
}

void TestMaterialTabs::rendersPicture()
{
    QtMaterialTabs tabs;
    tabs.resize(200, 100);
    tabs.addTab(m_picture, "Lighting");
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QtMaterialTab *tab = tabsOf(&tabs).at(0);
    const QImage image = MaterialTest::grab(tab);
    const int th = tab->fontMetrics().height();
    // Icon and text line are stacked and centred as one block. For example, a tab 100 high with a
    // 16-pixel font has the icon's top at (100 - 16 - 48) / 2 = 18 and its centre at 42.
    const QPoint iconCenter(tab->width() / 2, (tab->height() - th - 48) / 2 + 24);
    QCOMPARE(MaterialTest::pixel(image, iconCenter.x(), iconCenter.y()), QColor(255, 0, 0)); // untinted
}

// Changes made on the bar must also reach the tabs that exist already.
void TestMaterialTabs::colours()
{
    QtMaterialTabs tabs;
    QCOMPARE(tabs.inkColor(), QColor("#FF9800"));
    QCOMPARE(tabs.backgroundColor(), QColor("#1F2933"));
    QCOMPARE(tabs.textColor(), QColor(Qt::white));
    tabs.addTab("A");
    tabs.setTextColor(Qt::yellow);
    QVERIFY(!tabs.useThemeColors());
    QCOMPARE(tabsOf(&tabs).at(0)->foregroundColor(), QColor(Qt::yellow));
    tabs.setIconSize(32, 32);
    QCOMPARE(tabsOf(&tabs).at(0)->iconSize(), QSize(32, 32));
    tabs.setHaloVisible(true);
    QVERIFY(tabsOf(&tabs).at(0)->isHaloVisible());
    // Switches only the tab's own look; the bar's index still names it as current.
    tabs.setTabActive(0, false);
    QVERIFY(!tabsOf(&tabs).at(0)->isActive());
    QCOMPARE(tabs.currentIndex(), 0);
}

void TestMaterialTabs::inkBar()
{
    QtMaterialTabs tabs;
    tabs.resize(300, 100);
    // The bar has no tabs, so index 0 points at nothing. The ink bar must cope with that when it
    // works out its geometry and animates.
    tabs.setCurrentIndex(0);
    QtMaterialTabsInkBar *bar = new QtMaterialTabsInkBar(&tabs);
    QVERIFY(bar->testAttribute(Qt::WA_TransparentForMouseEvents));
    bar->refreshGeometry();
    bar->animate();
    // The animation has run to its end when the value reaches 1.0.
    QTRY_COMPARE(bar->tweenValue(), 1.0);
    QVERIFY(tabs.findChildren<QtMaterialTabsInkBar *>().contains(bar));
}

QTEST_MAIN(TestMaterialTabs)
#include "tst_material_tabs.moc"
