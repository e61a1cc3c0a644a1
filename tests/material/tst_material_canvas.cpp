#include <QScroller>
#include <QScrollerProperties>
#include <QtTest>

#include "MaterialTestUtil.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialScrollBar.h"
#include "material/QtMaterialScrollBarStateMachine.h"

class TestMaterialCanvas : public QObject
{
    Q_OBJECT

private slots:
    void orientationRules_data();
    void orientationRules();
    void kineticScrolling();
    void background();
    void groupBox();
    void scrollBarSizeHint();
    void scrollBarHandle();
    void scrollBarNothingToScroll();
    void scrollBarFadesAfterMove();
    void scrollBarColours();
};

void TestMaterialCanvas::orientationRules_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("switchAfter");

    QTest::newRow("vertical") << int(Qt::Vertical) << false;
    QTest::newRow("horizontal") << int(Qt::Horizontal) << false;
    QTest::newRow("vertical made horizontal") << int(Qt::Vertical) << true;
    QTest::newRow("horizontal made vertical") << int(Qt::Horizontal) << true;
}

void TestMaterialCanvas::orientationRules()
{
    QFETCH(int, orientation);
    QFETCH(bool, switchAfter);

    Qt::Orientation o = Qt::Orientation(orientation);
    QtMaterialCanvas canvas(o);
    if (switchAfter) {
        o = o == Qt::Vertical ? Qt::Horizontal : Qt::Vertical;
        canvas.setOrientation(o);
    }
    QCOMPARE(canvas.orientation(), o);
    QCOMPARE(canvas.frameShape(), QFrame::NoFrame);

    const QScrollerProperties props = QScroller::scroller(canvas.viewport())->scrollerProperties();
    const auto vPolicy = props.scrollMetric(QScrollerProperties::VerticalOvershootPolicy)
                             .value<QScrollerProperties::OvershootPolicy>();
    const auto hPolicy = props.scrollMetric(QScrollerProperties::HorizontalOvershootPolicy)
                             .value<QScrollerProperties::OvershootPolicy>();
    QCOMPARE(props.scrollMetric(QScrollerProperties::OvershootDragResistanceFactor).toReal(), 0.1);
    QCOMPARE(props.scrollMetric(QScrollerProperties::OvershootDragDistanceFactor).toReal(), 0.1);
    QCOMPARE(props.scrollMetric(QScrollerProperties::OvershootScrollDistanceFactor).toReal(), 0.1);

    if (o == Qt::Vertical) {
        auto *bar = qobject_cast<QtMaterialScrollBar *>(canvas.verticalScrollBar());
        QVERIFY(bar);
        QCOMPARE(bar->orientation(), Qt::Vertical);
        QCOMPARE(canvas.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(vPolicy, QScrollerProperties::OvershootAlwaysOn);
        QCOMPARE(hPolicy, QScrollerProperties::OvershootAlwaysOff);
    } else {
        auto *bar = qobject_cast<QtMaterialScrollBar *>(canvas.horizontalScrollBar());
        QVERIFY(bar);
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QCOMPARE(canvas.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(vPolicy, QScrollerProperties::OvershootAlwaysOff);
        QCOMPARE(hPolicy, QScrollerProperties::OvershootAlwaysOn);
    }
}

void TestMaterialCanvas::kineticScrolling()
{
    QtMaterialCanvas canvas;
    QVERIFY(QScroller::hasScroller(canvas.viewport()));

    // A wide content never brings a horizontal scroll bar to a vertical canvas.
    QWidget *content = new QWidget;
    content->setMinimumSize(2000, 2000);
    canvas.setWidget(content);
    canvas.setWidgetResizable(true);
    canvas.resize(300, 300);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QVERIFY(!canvas.horizontalScrollBar()->isVisible());
    QVERIFY(canvas.verticalScrollBar()->isVisible());

    // A drag up the content scrolls it.
    const auto send = [content](QEvent::Type type, int y, Qt::MouseButtons buttons) {
        const QPointF at(150, y);
        QMouseEvent event(type, at, content->mapToGlobal(at.toPoint()),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(content, &event);
    };
    send(QEvent::MouseButtonPress, 250, Qt::LeftButton);
    for (int y = 240; y >= 40; y -= 20)
        send(QEvent::MouseMove, y, Qt::LeftButton);
    // The scroller moves the content on its own ticks while the drag is held.
    QTRY_VERIFY_WITH_TIMEOUT(canvas.verticalScrollBar()->value() > 0, 20000);
    send(QEvent::MouseButtonRelease, 40, Qt::NoButton);
    QVERIFY(canvas.verticalScrollBar()->value() > 0);
}

void TestMaterialCanvas::background()
{
    QtMaterialCanvas canvas;
    canvas.resize(200, 200);
    QCOMPARE(canvas.backgroundColor(), QColor("#263440"));
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&canvas), 50, 50), QColor("#263440"));

    canvas.setBackgroundColor(QColor("#1F2933"));
    QVERIFY(!canvas.useThemeColors());
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&canvas), 50, 50), QColor("#1F2933"));

    canvas.setUseThemeColors(true);
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&canvas), 50, 50), QColor("#263440"));

    canvas.setBackgroundColor(QColor()); // invalid: default again
    QCOMPARE(canvas.backgroundColor(), QColor("#263440"));
}

void TestMaterialCanvas::groupBox()
{
    QtMaterialGroupBox box("");
    QCOMPARE(box.color(), QColor(Qt::white));
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(box.font().pointSizeF(), 16.0);
    QCOMPARE(box.fontType(), Material::FontBody1);
    QVERIFY(box.style() != &QtMaterialStyle::instance()); // keeps the application's style

    QtMaterialLabel *label = new QtMaterialLabel("child", &box);
    label->setColor(Qt::green);

    box.setColor(Qt::yellow);
    QVERIFY(!box.useThemeColors());
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::green));

    QEvent styleChange(QEvent::StyleChange);
    QApplication::sendEvent(&box, &styleChange);
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::yellow));

    box.setUseThemeColors(true);
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(Qt::white));

    QtMaterialGroupBox titled("T", Material::FontH6);
    QCOMPARE(titled.fontType(), Material::FontH6);
    QCOMPARE(titled.font().pointSizeF(), 20.0);
    titled.setFontType(Material::FontCaption);
    QCOMPARE(titled.font().pointSizeF(), 12.0);
}

void TestMaterialCanvas::scrollBarSizeHint()
{
    QCOMPARE(QtMaterialScrollBar(Qt::Vertical).sizeHint(), QSize(10, 1));
    QCOMPARE(QtMaterialScrollBar(Qt::Horizontal).sizeHint(), QSize(1, 10));
}

void TestMaterialCanvas::scrollBarHandle()
{
    QtMaterialScrollBar bar(Qt::Vertical);
    bar.setHideOnMouseOut(false);
    bar.setRange(0, 600);
    bar.setPageStep(400);
    bar.setValue(300);
    bar.resize(10, 400);

    // q = 400 / 999: the handle spans 160 pixels from 120.
    const QImage image = MaterialTest::grab(&bar);
    const QColor track("#3D5366"), handle("#263440");
    QCOMPARE(MaterialTest::pixel(image, 5, 60), track);
    QCOMPARE(MaterialTest::pixel(image, 5, 125), handle);
    QCOMPARE(MaterialTest::pixel(image, 5, 200), handle);
    QCOMPARE(MaterialTest::pixel(image, 5, 275), handle);
    QCOMPARE(MaterialTest::pixel(image, 5, 290), track);
    QCOMPARE(MaterialTest::pixel(image, 0, 200), handle); // the canvas colour around the track
}

void TestMaterialCanvas::scrollBarNothingToScroll()
{
    QtMaterialScrollBar bar(Qt::Vertical);
    bar.setHideOnMouseOut(false);
    bar.setRange(0, 0);
    bar.setPageStep(1);
    bar.resize(10, 100);
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&bar), 5, 50), QColor("#3D5366"));
}

void TestMaterialCanvas::scrollBarFadesAfterMove()
{
    QtMaterialScrollBar bar(Qt::Vertical);
    bar.setHideDelay(600); // longer than the 340 ms fade-in
    bar.setRange(0, 100);
    bar.resize(10, 200);
    bar.show();
    QtMaterialScrollBarStateMachine *machine = bar.findChild<QtMaterialScrollBarStateMachine *>();
    QVERIFY(machine);
    QTRY_VERIFY(machine->isRunning());
    QCOMPARE(machine->opacity(), 0.0);
    // Hidden: the track is not drawn.
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&bar), 5, 100), QColor("#263440"));

    bar.setValue(10);
    QTRY_COMPARE(machine->opacity(), 1.0);
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&bar), 5, 150), QColor("#3D5366"));
    QTRY_COMPARE(machine->opacity(), 0.0);
}

void TestMaterialCanvas::scrollBarColours()
{
    QtMaterialScrollBar bar;
    QCOMPARE(bar.backgroundColor(), QColor("#3D5366"));
    QCOMPARE(bar.sliderColor(), QColor("#263440"));
    QCOMPARE(bar.canvasColor(), QColor("#263440"));
    bar.setSliderColor(Qt::red);
    QVERIFY(!bar.useThemeColors());
    QCOMPARE(bar.sliderColor(), QColor(Qt::red));
    QCOMPARE(bar.backgroundColor(), QColor("#3D5366"));
    bar.setUseThemeColors(true);
    QCOMPARE(bar.sliderColor(), QColor("#263440"));
    QVERIFY(bar.hideOnMouseOut());
}

QTEST_MAIN(TestMaterialCanvas)
#include "tst_material_canvas.moc"
