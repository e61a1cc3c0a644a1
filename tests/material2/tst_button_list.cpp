/*
 * Builds a fresh button list in each test, fills it by adding or inserting, and compares what the
 * list reports with the rows a user would see. The tests that look at real rows give the list a
 * size, show it, and then pick the button under a point with rowAt. Rows are 50 px high, so y
 * values of 25, 75 and 125 hit the middles of the first three.
 */
#include <QtTest>

#include "material/QtMaterialButtonList.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialStyle.h"

class TestButtonList : public QObject
{
    Q_OBJECT

private slots:
    void rowsStackAt50px();
    void insertGoesOnTop();
    void clickSelectsRow();
    void outOfRangeIndexIsHarmless();
    void colours();
};

// Finds the row by position rather than by index, so the tests also prove where a button ended up.
// The cast gives null when nothing, or another kind of widget, lies at that height; the list
// should be shown first so that its rows are laid out.
static QtMaterialFlatButton *rowAt(QtMaterialButtonList &list, int y)
{
    return qobject_cast<QtMaterialFlatButton *>(list.childAt(10, y));
}

void TestButtonList::rowsStackAt50px()
{
    QtMaterialButtonList list;
    QCOMPARE(list.count(), 0);
    // A width of -1 states no preference, while the height is the row count times 50: 0 for an
    // empty list, 150 for three rows.
    QCOMPARE(list.sizeHint(), QSize(-1, 0));

    list.addButton(QStringLiteral("Kitchen"));
    list.addButton(QStringLiteral("Hall"));
    // A null icon must still give an ordinary row with its text.
    list.addButton(QIcon(), QStringLiteral("Garage"));
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.sizeHint(), QSize(-1, 150));

    // Three rows of 50 fill the 150 px exactly, leaving no spare height that could stretch them.
    list.resize(200, 150);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    const QStringList expected{QStringLiteral("Kitchen"), QStringLiteral("Hall"), QStringLiteral("Garage")};
    for (int i = 0; i < 3; ++i) {
        QtMaterialFlatButton *row = rowAt(list, 50 * i + 25);
        QVERIFY(row);
        QCOMPARE(row->text(), expected.at(i));
        QCOMPARE(row->geometry(), QRect(0, 50 * i, 200, 50));
        QCOMPARE(row->textAlignment(), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(row->cornerRadius(), 0.0);
        QVERIFY(!row->isHaloVisible());
        QCOMPARE(row->overlayStyle(), Material::OverlayTinted);
        QCOMPARE(row->type(), Material::TypeFlat);
        QCOMPARE(list.buttonText(i), expected.at(i));
    }
}

void TestButtonList::insertGoesOnTop()
{
    QtMaterialButtonList list;
    list.addButton(QStringLiteral("A"));
    list.addButton(QStringLiteral("B"));
    list.insertButton(0, QStringLiteral("Top"));
    // The list holds three rows by now, and an index equal to the count still counts as valid: it
    // appends.
    list.insertButton(3, QStringLiteral("Bottom"));
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.buttonText(0), QStringLiteral("Top"));
    QCOMPARE(list.buttonText(1), QStringLiteral("A"));
    QCOMPARE(list.buttonText(3), QStringLiteral("Bottom"));

    list.resize(120, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(rowAt(list, 25)->text(), QStringLiteral("Top"));
    QCOMPARE(rowAt(list, 75)->text(), QStringLiteral("A"));
    QCOMPARE(rowAt(list, 125)->text(), QStringLiteral("B"));

    // The new text has to reach the button already on screen, not just the list's own answer.
    list.setButtonText(1, QStringLiteral("Alpha"));
    QCOMPARE(rowAt(list, 75)->text(), QStringLiteral("Alpha"));
}

void TestButtonList::clickSelectsRow()
{
    QtMaterialButtonList list;
    list.addButton(QStringLiteral("Off"));
    list.addButton(QStringLiteral("Dim"));
    list.addButton(QStringLiteral("On"));
    list.resize(200, 150);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QtMaterialFlatButton *dim = rowAt(list, 75);
    QtMaterialFlatButton *on = rowAt(list, 125);
    QSignalSpy dimClicked(dim, &QAbstractButton::clicked);
    QSignalSpy onClicked(on, &QAbstractButton::clicked);

    // The point is in the row's own coordinates, so y 25 is its middle although the row starts at
    // 50 in the list.
    QTest::mouseClick(dim, Qt::LeftButton, Qt::NoModifier, QPoint(20, 25));
    QCOMPARE(dimClicked.count(), 1);
    QCOMPARE(onClicked.count(), 0);
}

void TestButtonList::outOfRangeIndexIsHarmless()
{
    QtMaterialButtonList list;
    list.addButton(QStringLiteral("Only"));

    // With one row, index 0 is the single valid one; -1 and 1 test both sides of it and read as
    // empty text.
    QCOMPARE(list.buttonText(-1), QString());
    QCOMPARE(list.buttonText(1), QString());
    QVERIFY(list.buttonIcon(5).isNull());
    list.setButtonText(7, QStringLiteral("x"));
    list.setButtonIcon(-2, QIcon());
    // Inserting accepts 0 up to the count, here 1, so both 5 and -1 must leave the list as it was.
    list.insertButton(5, QStringLiteral("far"));
    list.insertButton(-1, QStringLiteral("negative"));
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.buttonText(0), QStringLiteral("Only"));
}

void TestButtonList::colours()
{
    QtMaterialButtonList list;
    QVERIFY(list.useThemeColors());
    QCOMPARE(list.foregroundColor(), QtMaterialStyle::instance().themeColor(Material::ThemeWhite));
    QCOMPARE(list.backgroundColor(), QtMaterialStyle::instance().themeColor(Material::ThemePrimary));

    // Setting one colour switches theme colours off for the list, yet the foreground, which was
    // not set, still reads as the theme's white.
    list.setBackgroundColor(Qt::darkGreen);
    QVERIFY(!list.useThemeColors());
    QCOMPARE(list.backgroundColor(), QColor(Qt::darkGreen));
    QCOMPARE(list.foregroundColor(), QtMaterialStyle::instance().themeColor(Material::ThemeWhite));

    // Going back to theme colours must hide the dark green set above.
    list.setUseThemeColors(true);
    QCOMPARE(list.backgroundColor(), QtMaterialStyle::instance().themeColor(Material::ThemePrimary));
}

QTEST_MAIN(TestButtonList)
#include "tst_button_list.moc"
