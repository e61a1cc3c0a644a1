// The mouse wheel over a light's slider inside a scrolling page scrolls the page: the level
// stays and nothing goes to the bus, unless the user pressed the slider first.

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include "items/DeviceItem.h"
#include "items/LightItem.h"
#include "items/LightSliderCtrl.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialSlider.h"
#include "support/HandTicks.h"
#include "support/QuietBus.h"
#include "support/TestProjectLights.h"

namespace
{
// One notch of the wheel turned down over the middle of widget, passed on to its parents
// while ignored, as the application does with the wheel events of the window system.
void wheelDown(QWidget* widget)
{
    QPoint local(widget->width() / 2, widget->height() / 2);
    const QPoint global = widget->mapToGlobal(local);
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        QWheelEvent event(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        event.ignore();
        QApplication::sendEvent(w, &event);
        if (event.isAccepted() || w->isWindow())
            return;
        local += w->pos();
    }
}
} // namespace

class TestSliderWheel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void wheelScrollsThePageAndSendsNothing();
    void wheelMovesASliderPressedFirst();

private:
    std::unique_ptr<TestProject> project;
};

void TestSliderWheel::initTestCase()
{
    project = std::make_unique<TestProject>();
    addTestLights(*project);
}

void TestSliderWheel::cleanup()
{
    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(waitForQuietBus(project->bus()));
}

void TestSliderWheel::wheelScrollsThePageAndSendsNothing()
{
    // No tick comes during the case: a set cycle, once started, waits on its timer.
    DeviceItem::setTickInterval(kNoTick);
    QtMaterialCanvas page(Qt::Vertical);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    auto* item = new LightItem(testLightRecord(TestLights::Dimmer), false);
    layout->addWidget(item);
    auto* filler = new QWidget;
    filler->setFixedHeight(3000);
    layout->addWidget(filler);
    page.setWidget(body);
    page.setWidgetResizable(true);
    page.resize(700, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(waitForQuietBus(project->bus()));
    project->bus().clearReceived();

    QtMaterialSlider* slider = item->levelSliderCtrl()->slider();
    QVERIFY(slider->isVisible());
    const int level = slider->value();
    const int scrolled = page.verticalScrollBar()->value();
    wheelDown(slider);

    QVERIFY(page.verticalScrollBar()->value() > scrolled);
    QCOMPARE(slider->value(), level);
    // No set cycle started (no timer of the item waits to send) and nothing went out.
    for (QTimer* timer : item->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY(!timer->isActive() || timer->interval() != DeviceItem::tickInterval());
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
}

void TestSliderWheel::wheelMovesASliderPressedFirst()
{
    QtMaterialCanvas page(Qt::Vertical);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    auto* slider = new QtMaterialSlider;
    slider->setRange(0, 100);
    slider->setValue(50);
    slider->setFixedWidth(300);
    layout->addWidget(slider);
    auto* filler = new QWidget;
    filler->setFixedHeight(3000);
    layout->addWidget(filler);
    page.setWidget(body);
    page.setWidgetResizable(true);
    page.resize(500, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // Pressed on the thumb (value 50 lies at the middle of the track).
    const QPoint thumb(30 + (slider->width() - 60) / 2, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, thumb);
    const int value = slider->value();
    const int scrolled = page.verticalScrollBar()->value();
    wheelDown(slider);
    QVERIFY(slider->value() != value);
    QCOMPARE(page.verticalScrollBar()->value(), scrolled);
}

QTEST_MAIN(TestSliderWheel)
#include "tst_slider_wheel.moc"
