/*
 * Checks a round button that places itself in a corner of its parent, along with its shadow,
 * clicks and painting. The position follows from the parent's size, the button's own size, the
 * chosen corner and an offset counted inwards from the two edges that meet there, so a change to
 * one of these must move the button. Where the button lives on the stack it is declared after its
 * parent, so it is destroyed first and the parent does not delete it again.
 */
#include <QtTest>

#include <QGraphicsDropShadowEffect>

#include "material/QtMaterialFloatingActionButton.h"
#include "material/QtMaterialStyle.h"

// A fully opaque square, so the pixel in the middle of the button surely belongs to the icon when
// the tint is checked.
static QIcon plusIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::black);
    return QIcon(pixmap);
}

class TestFloatingActionButton : public QObject
{
    Q_OBJECT

private slots:
    void sitsInBottomRightCorner();
    void miniButton();
    void followsParentResize();
    void corners_data();
    void corners();
    void withoutParent();
    void clicksAndPaints();
};

void TestFloatingActionButton::sitsInBottomRightCorner()
{
    QWidget parent;
    parent.resize(400, 300);
    QtMaterialFloatingActionButton fab(plusIcon(), &parent);
    // x is 400 - 56 - 34 = 310 and y is 300 - 56 - 36 = 208.
    QCOMPARE(fab.geometry(), QRect(310, 208, 56, 56));
    QCOMPARE(fab.sizeHint(), QSize(56, 56));
    QCOMPARE(fab.corner(), Qt::BottomRightCorner);
    QCOMPARE(fab.offset(), QPoint(34, 36));
    QVERIFY(!fab.isMini());
    QCOMPARE(fab.type(), Material::TypeRaised);
    QCOMPARE(fab.role(), Material::RolePrimary);
    QVERIFY(fab.hasFixedRippleRadius());

    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(fab.graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->color(), QColor(0, 0, 0, 105));
    QCOMPARE(shadow->offset(), QPointF(0, 6));
    QCOMPARE(shadow->blurRadius(), 16.0);
}

void TestFloatingActionButton::miniButton()
{
    QWidget parent;
    parent.resize(400, 300);
    QtMaterialFloatingActionButton fab(plusIcon(), &parent);
    fab.setMini(true);
    QVERIFY(fab.isMini());
    // The smaller size keeps the same distance to the edges: 400 - 40 - 34 = 326 and 300 - 40 - 36
    // = 224.
    QCOMPARE(fab.geometry(), QRect(326, 224, 40, 40));
    QCOMPARE(fab.sizeHint(), QSize(40, 40));

    // This pointer is read again after the press and after setMini(false), so the button must
    // adjust its effect and not replace it.
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(fab.graphicsEffect());
    QCOMPARE(shadow->color(), QColor(0, 0, 0, 80));
    QCOMPARE(shadow->offset(), QPointF(0, 3));
    QCOMPARE(shadow->blurRadius(), 13.0);

    // The pressed state grows the mini shadow.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mousePress(&fab, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The shadow moves from 3 to 7 and its blur from 13 to 20 over some time, hence the polling.
    QTRY_COMPARE(shadow->offset(), QPointF(0, 7));
    QTRY_COMPARE(shadow->blurRadius(), 20.0);
    QTest::mouseRelease(&fab, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTRY_COMPARE(shadow->offset(), QPointF(0, 3));

    fab.setMini(false);
    QCOMPARE(fab.geometry(), QRect(310, 208, 56, 56));
    QCOMPARE(shadow->blurRadius(), 16.0);
}

void TestFloatingActionButton::followsParentResize()
{
    QWidget parent;
    parent.resize(400, 300);
    QtMaterialFloatingActionButton fab(plusIcon(), &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    parent.resize(640, 480);
    // Polled, as the button learns of the parent's new size through an event; it should arrive at
    // (550, 388).
    QTRY_COMPARE(fab.geometry(), QRect(640 - 56 - 34, 480 - 56 - 36, 56, 56));

    fab.setOffset(10, 20);
    // Unlike the parent's resize, a new offset takes effect within the call: (574, 404).
    QCOMPARE(fab.geometry(), QRect(640 - 56 - 10, 480 - 56 - 20, 56, 56));
}

void TestFloatingActionButton::corners_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("topLeft");

    QTest::newRow("top left") << int(Qt::TopLeftCorner) << QPoint(34, 36);
    // At the right-hand corners the offset counts from the right edge, which gives 400 - 56 - 34 =
    // 310, while y stays the plain 36.
    QTest::newRow("top right") << int(Qt::TopRightCorner) << QPoint(400 - 56 - 34, 36);
    QTest::newRow("bottom left") << int(Qt::BottomLeftCorner) << QPoint(34, 300 - 56 - 36);
    QTest::newRow("bottom right") << int(Qt::BottomRightCorner) << QPoint(310, 208);
}

void TestFloatingActionButton::corners()
{
    QFETCH(int, corner);
    QFETCH(QPoint, topLeft);

    QWidget parent;
    parent.resize(400, 300);
    QtMaterialFloatingActionButton fab(plusIcon(), &parent);
    fab.setCorner(Qt::Corner(corner));
    QCOMPARE(fab.pos(), topLeft);

    // Whatever corner the row used, going back to the top left with no offset must end at the
    // origin.
    fab.setCorner(Qt::TopLeftCorner);
    fab.setOffset(QPoint(0, 0));
    QCOMPARE(fab.pos(), QPoint(0, 0));
}

void TestFloatingActionButton::withoutParent()
{
    // On the heap because the parent declared further down will own it; a stack object would then
    // be deleted twice.
    QtMaterialFloatingActionButton *fab = new QtMaterialFloatingActionButton(plusIcon());
    fab->setCorner(Qt::TopRightCorner);
    fab->setOffset(5, 5);
    fab->setMini(true);
    // With no parent there is nothing to measure from, so the settings are kept and the button
    // stays at the origin.
    QCOMPARE(fab->pos(), QPoint(0, 0));

    // Getting a parent later places it; the parent then owns it.
    QWidget parent;
    parent.resize(200, 100);
    fab->setParent(&parent);
    // The corner, offset and mini size set earlier now apply together: x is 200 - 40 - 5 = 155 and
    // y is 5.
    QCOMPARE(fab->geometry(), QRect(200 - 40 - 5, 5, 40, 40));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    parent.resize(300, 100);
    QTRY_COMPARE(fab->geometry(), QRect(300 - 40 - 5, 5, 40, 40));
}

void TestFloatingActionButton::clicksAndPaints()
{
    QWidget parent;
    parent.resize(400, 300);
    QtMaterialFloatingActionButton *fab = new QtMaterialFloatingActionButton(plusIcon(), &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QSignalSpy clicked(fab, &QAbstractButton::clicked);
    QTest::mouseClick(fab, Qt::LeftButton, Qt::NoModifier, QPoint(28, 28));
    QCOMPARE(clicked.count(), 1);

    // Circle in the primary colour, the icon tinted white in the middle.
    const QImage image = parent.grab(fab->geometry()).toImage();
    // This pixel is on the circle's horizontal diameter near its left edge, clear of the icon in
    // the middle.
    QCOMPARE(image.pixelColor(5, 28).rgba(), fab->backgroundColor().rgba());
    QCOMPARE(image.pixelColor(28, 28).rgba(), fab->foregroundColor().rgba());
    // The pixel (1, 1) is about 38 px from the centre, beyond the radius of 28, so it must not
    // have the circle's colour.
    QVERIFY(image.pixelColor(1, 1).rgba() != fab->backgroundColor().rgba());
}

QTEST_MAIN(TestFloatingActionButton)
#include "tst_floating_action_button.moc"
