/*
 * Drives a layout that slides from one page to another with a parallel animation group. The
 * fixture holds three pages in a 300 x 200 parent and uses a linear curve of 1000 ms, so a test
 * can set the group's time by hand and know each position exactly. Reaching the end makes the
 * arriving page current and hides the leaving one. The last test checks how a pointer drag held by
 * a widget on a page ends when that page slides away, for mouse and touch.
 */
#include <QtTest>

#include <QMouseEvent>
#include <QParallelAnimationGroup>

#include "material/MouseDrags.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialSlideLayout.h"
#include "support/PanelInput.h"

// Lets the test table store this type in a QVariant. The macro specialises a Qt template, so it
// has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(PanelInput::Kind)

namespace {
// Takes its own drags, and notes each press, move and release it gets, where it got it.
struct Follower : QWidget
{
    explicit Follower(QWidget *parent) : QWidget(parent) { QtMaterialCanvas::setOwnDrags(this); }
    // The base handlers are not called, since QWidget's own would ignore the event and pass it on
    // to the page below.
    void mousePressEvent(QMouseEvent *event) override { note("press", event); }
    void mouseMoveEvent(QMouseEvent *event) override { note("move", event); }
    void mouseReleaseEvent(QMouseEvent *event) override { note("release", event); }
    // Positions are in the widget's own coordinates, rounded to whole pixels, which gives entries
    // such as "move 50,30".
    void note(const char *what, QMouseEvent *event)
    {
        const QPoint at = event->localPos().toPoint();
        seen << QString("%1 %2,%3").arg(what).arg(at.x()).arg(at.y());
    }
    QStringList seen;
};
} // namespace

class TestSlideLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaults();
    void slidesLeftToHigherIndex();
    void slidesRightToLowerIndex();
    void ignoredSlides();
    void interruptedSlideCompletesAtOnce();
    void geometryGoesToCurrentPage();
    void finishesByItself();
    void arrivingPageDeletedDuringSlide();
    void ownDragEndsAsItsPageSlidesAway_data();
    void ownDragEndsAsItsPageSlidesAway();

private:
    // The group is found as a child object of the layout, by its type.
    QParallelAnimationGroup *group() const { return m_layout->findChild<QParallelAnimationGroup *>(); }

    QWidget *m_parent = nullptr;
    QtMaterialSlideLayout *m_layout = nullptr;
    QList<QWidget *> m_pages;
};

void TestSlideLayout::init()
{
    m_parent = new QWidget;
    m_parent->resize(300, 200);
    m_layout = new QtMaterialSlideLayout(m_parent);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The same test object serves each test function, so the list still holds pointers to pages
    // deleted with the previous parent.
    m_pages.clear();
    for (int i = 0; i < 3; ++i) {
        QWidget *page = new QWidget;
        m_layout->addWidget(page);
        m_pages << page;
    }
    // With a straight curve a page has covered t / 1000 of the way at time t. The default OutBack
    // overshoots, which would make the positions awkward to predict.
    m_layout->setAnimationType(QEasingCurve::Linear);
    m_layout->setAnimationDuration(1000);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
}

void TestSlideLayout::cleanup()
{
    delete m_parent;
    m_parent = nullptr;
}

void TestSlideLayout::defaults()
{
    QtMaterialSlideLayout layout;
    // The getter returns an unsigned number, and QCOMPARE wants the same type on both sides, hence
    // 700u.
    QCOMPARE(layout.animationDuration(), 700u);
    QCOMPARE(layout.animationType(), QEasingCurve::OutBack);
    QCOMPARE(layout.orientation(), Qt::Horizontal);
    layout.setOrientation(Qt::Vertical);
    QCOMPARE(layout.orientation(), Qt::Vertical);
}

void TestSlideLayout::slidesLeftToHigherIndex()
{
    QCOMPARE(m_layout->currentIndex(), 0);
    m_layout->slideToIndex(2);
    QVERIFY(group()->state() == QAbstractAnimation::Running);
    QVERIFY(m_pages[2]->isVisible());

    // Halfway, the leaving page has gone from 0 to -150 and the arriving one from 300 to 150. Page
    // 1 is skipped: the distance is one page width even across two indexes.
    group()->setCurrentTime(500);
    QCOMPARE(m_pages[0]->pos(), QPoint(-150, 0));
    QCOMPARE(m_pages[2]->pos(), QPoint(150, 0));
    QCOMPARE(m_pages[2]->size(), QSize(300, 200));

    // Setting the time to the full duration finishes the group within the call, so the results can
    // be checked without waiting.
    group()->setCurrentTime(1000);
    QCOMPARE(m_layout->currentIndex(), 2);
    QVERIFY(m_pages[0]->isHidden());
    QCOMPARE(m_pages[2]->pos(), QPoint(0, 0));
}

void TestSlideLayout::slidesRightToLowerIndex()
{
    m_layout->setCurrentIndex(2);
    m_layout->slideToIndex(0);
    group()->setCurrentTime(250);
    // A quarter of the way in the other direction: the leaving page is at 75 and the arriving one
    // at -300 + 75 = -225.
    QCOMPARE(m_pages[2]->pos(), QPoint(75, 0));
    QCOMPARE(m_pages[0]->pos(), QPoint(-225, 0));
    group()->setCurrentTime(1000);
    QCOMPARE(m_layout->currentIndex(), 0);
}

void TestSlideLayout::ignoredSlides()
{
    // Page 0 is already current, so there is nothing to slide.
    m_layout->slideToIndex(0);
    QVERIFY(group()->state() != QAbstractAnimation::Running);
    m_layout->slideToWidget(nullptr);
    m_layout->slideToIndex(9);
    QVERIFY(group()->state() != QAbstractAnimation::Running);
    QCOMPARE(m_layout->currentIndex(), 0);

    // A widget that is not a page of the layout.
    QWidget stranger;
    m_layout->slideToWidget(&stranger);
    QVERIFY(group()->state() != QAbstractAnimation::Running);

    // A layout without parent widget does nothing.
    QtMaterialSlideLayout orphan;
    QWidget a;
    QWidget b;
    orphan.addWidget(&a);
    orphan.addWidget(&b);
    orphan.slideToIndex(1);
    QCOMPARE(orphan.currentIndex(), 0);
    // The group exists even in a layout without a parent; it just must not have been started.
    QVERIFY(orphan.findChild<QParallelAnimationGroup *>()->state() != QAbstractAnimation::Running);
}

void TestSlideLayout::interruptedSlideCompletesAtOnce()
{
    m_layout->slideToIndex(1);
    group()->setCurrentTime(300);

    // Again to the arriving page: ignored.
    m_layout->slideToIndex(1);
    // An unchanged time shows that the slide was neither restarted nor finished early.
    QCOMPARE(group()->currentTime(), 300);

    // To a third page: the running slide ends at once and the new one starts from page 1.
    m_layout->slideToIndex(2);
    // No time was advanced by hand here, so the first slide must have been completed inside
    // slideToIndex.
    QCOMPARE(m_layout->currentIndex(), 1);
    QVERIFY(m_pages[0]->isHidden());
    QVERIFY(group()->state() == QAbstractAnimation::Running);
    group()->setCurrentTime(500);
    QCOMPARE(m_pages[1]->pos(), QPoint(-150, 0));
    QCOMPARE(m_pages[2]->pos(), QPoint(150, 0));
    group()->setCurrentTime(1000);
    QCOMPARE(m_layout->currentIndex(), 2);
}

void TestSlideLayout::geometryGoesToCurrentPage()
{
    m_parent->resize(400, 250);
    QCoreApplication::processEvents();
    // Applies a pending layout pass at once, so the page has its new size before the check.
    m_layout->activate();
    QCOMPARE(m_pages[0]->geometry(), QRect(0, 0, 400, 250));

    // During a slide a resize moves the end points and sizes the arriving page.
    m_layout->slideToIndex(1);
    // Called directly to change the width in mid-slide without waiting for a resize event; halfway
    // across 500 px is then 250.
    m_layout->setGeometry(QRect(0, 0, 500, 250));
    QCOMPARE(m_pages[1]->size(), QSize(500, 250));
    group()->setCurrentTime(500);
    QCOMPARE(m_pages[0]->pos(), QPoint(-250, 0));
    QCOMPARE(m_pages[1]->pos(), QPoint(250, 0));
}

void TestSlideLayout::finishesByItself()
{
    // Short enough to run on the real clock, as this test does not set the time itself.
    m_layout->setAnimationDuration(30);
    m_layout->slideToIndex(1);
    QTRY_COMPARE(m_layout->currentIndex(), 1);
    QVERIFY(m_pages[0]->isHidden());
    QCOMPARE(m_pages[1]->pos(), QPoint(0, 0));
}

void TestSlideLayout::arrivingPageDeletedDuringSlide()
{
    m_layout->setAnimationDuration(30);
    m_layout->slideToIndex(1);
    group()->setCurrentTime(15);
    // takeAt also drops the pointer from the list, and page 0 keeps its index. The group must
    // still come to a stop and put the leaving page back as the current one.
    delete m_pages.takeAt(1);
    QTRY_COMPARE(group()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(m_layout->currentWidget(), m_pages[0]);
    QVERIFY(m_pages[0]->isVisible());
    QCOMPARE(m_pages[0]->pos(), QPoint(0, 0));
}

void TestSlideLayout::ownDragEndsAsItsPageSlidesAway_data()
{
    QTest::addColumn<PanelInput::Kind>("kind");
    QTest::newRow("mouse") << PanelInput::Mouse;
    QTest::newRow("finger") << PanelInput::Touch;
}

// A drag of a widget's own ends where the finger is as its page starts to slide away: the widget
// gets the lift there, and nothing of the rest of the press, which it would take where it no
// longer is.
void TestSlideLayout::ownDragEndsAsItsPageSlidesAway()
{
    QFETCH(PanelInput::Kind, kind);
    // The filter of the pointer runs once an area is driven.
    QWidget area;
    MouseDrags::drive(&area, Qt::Vertical);
    auto *follower = new Follower(m_pages[0]);
    follower->setGeometry(50, 50, 200, 100);
    follower->show();
    PanelInput input(kind);
    // The point is in the follower's coordinates; the move by (30, 10) then leads from (20, 20) to
    // (50, 30).
    QVERIFY2(input.press(follower, QPoint(20, 20)), qPrintable(input.error()));
    input.moveBy(QPoint(30, 10));
    QCOMPARE(follower->seen, QStringList({"press 20,20", "move 50,30"}));
    m_layout->slideToIndex(1);
    // No events are processed in between, so the release must be delivered inside slideToIndex, at
    // the last known position.
    QCOMPARE(follower->seen, QStringList({"press 20,20", "move 50,30", "release 50,30"}));
    // The page is now 150 px further left while the pointer is still down. The later move and the
    // real release must add no entry, or the follower would see its drag end twice.
    group()->setCurrentTime(500);
    input.moveBy(QPoint(10, 0));
    input.release();
    group()->setCurrentTime(1000);
    QCOMPARE(follower->seen, QStringList({"press 20,20", "move 50,30", "release 50,30"}));
}

// Written out because QTEST_MAIN leaves no place between creating the application and running the
// tests. The result of qExec becomes the exit code, so failures reach the caller.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Registered before the first widget, as a wall panel's screen is.
    PanelInput::touchScreen();
    TestSlideLayout test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_slide_layout.moc"
