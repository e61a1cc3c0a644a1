// Water manager item and its tank picture against a simulated tank, temperature sensor, pump
// and water meter on loopback.

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QValueAxis>
#include <QtTest>

#include <cstring>

#include "ChartLabels.h"
#include "ItemReplies.h"
#include "items/WaterManagerItem.h"
#include "items/WaterTankTempItem.h"
#include "link/Opcodes.h"
#include "material/QtMaterialLabel.h"
#include "support/HandTicks.h"
#include "support/QuietBus.h"
#include "support/TestProjectWater.h"

using namespace QtCharts;

Q_DECLARE_METATYPE(QVector<SimWaterMeter::Reading>)

namespace
{
QBarSet* barSet(WaterManagerItem& item)
{
    auto* series = qobject_cast<QBarSeries*>(item.chartView()->chart()->series().first());
    return series->barSets().first();
}

QStringList categories(WaterManagerItem& item)
{
    for (QAbstractAxis* axis : item.chartView()->chart()->series().first()->attachedAxes()) {
        if (auto* c = qobject_cast<QBarCategoryAxis*>(axis))
            return c->categories();
    }
    return {};
}

double axisTop(WaterManagerItem& item)
{
    for (QAbstractAxis* axis : item.chartView()->chart()->series().first()->attachedAxes()) {
        if (auto* v = qobject_cast<QValueAxis*>(axis))
            return v->max();
    }
    return -1;
}

QList<quint16> opcodes(const QList<SimFrame>& frames)
{
    QList<quint16> list;
    for (const SimFrame& f : frames)
        list << f.opcode;
    return list;
}

QString recordsText(const QList<consumptionRecord>& list)
{
    QStringList parts;
    for (const consumptionRecord& r : list)
        parts << QString::asprintf("%d-%02d %.1f", r.year, r.month, double(r.value));
    return parts.join(" ");
}
// Shows the item and starts its cycle; true once the request `opcode` is the last one out and
// the bus went quiet (the parts before it answered).
bool showAndAsk(WaterManagerItem& item, BusSimulator& bus, quint16 opcode)
{
    item.resize(1400, 320);
    item.show();
    item.getStatus(0);
    return QTest::qWaitFor([&bus, opcode] { return !bus.received().isEmpty() && bus.received().last().opcode == opcode; },
                           60000)
           && settleBus(bus);
}

// Shows the item and starts its cycle; true once the request held back (holdNext) is out and
// the bus went quiet.
bool showUntilHeld(WaterManagerItem& item, BusSimulator& bus)
{
    item.resize(1400, 320);
    item.show();
    item.getStatus(0);
    return QTest::qWaitFor([&bus] { return bus.repliesHeld() == 1; }, 60000) && settleBus(bus);
}

// After the test: no reply late or held back any more.
auto restoreBus(BusSimulator& bus)
{
    return qScopeGuard([&bus] {
        bus.setDelay(0);
        bus.takeHeld();
    });
}

// Shows the item and reads every part once; true when the cycle finished. The cycle's end ends
// the wait: its limit is only a guard, wide enough for a slow build on a busy machine.
bool showAndRead(WaterManagerItem& item)
{
    item.resize(1400, 320);
    item.show();
    item.getStatus(0);
    return QTest::qWaitFor([&item] { return item.isFinished(); }, 60000);
}
} // namespace

class TestWaterManagerItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void tankFilling_data();
    void tankFilling();
    void temperatureRing_data();
    void temperatureRing();
    void readsEveryPart();
    void tankOnly();
    void consumption_data();
    void consumption();
    void chartLabelsFitANarrowItem();
    void uprightMonthsFitTheirBars_data();
    void uprightMonthsFitTheirBars();
    void chartRange_data();
    void chartRange();
    void meterStatus_data();
    void meterStatus();
    void impossibleMeterDate();
    void consumptionBeforeTheMeterClock();
    void pumpSwitching();
    void pumpUnconfirmed_data();
    void pumpUnconfirmed();
    void pumpBoxAfterStop();
    void lostPumpCommandIsSentAgain_data();
    void lostPumpCommandIsSentAgain();
    void pumpSwitchedElsewhereWhilePolling_data();
    void pumpSwitchedElsewhereWhilePolling();
    void silentTankGivesUp();
    void partsShareTenTicks_data();
    void partsShareTenTicks();
    void refreshTappedAgainWhileAPartIsAsked_data();
    void refreshTappedAgainWhileAPartIsAsked();
    void secondManagerOnTheSameMeter_data();
    void secondManagerOnTheSameMeter();
    void goneSensorAndAReplyNotAsked_data();
    void goneSensorAndAReplyNotAsked();
    void pumpPressedMidChain_data();
    void pumpPressedMidChain();
    void tankReplyKeepsTheTemperature_data();
    void tankReplyKeepsTheTemperature();
    void tankWithoutAReadingIsUnknown();

private:
    TestProject* project = nullptr;
    TestWaterManagers* water = nullptr;
};

void TestWaterManagerItem::initTestCase()
{
    project = new TestProject;
    water = new TestWaterManagers(addTestWaterManagers(*project));
    DeviceItem::setTickInterval(kNoTick);
}

void TestWaterManagerItem::init()
{
    // Replies to the last requests of the case before reach no item of this one.
    QVERIFY(waitForQuietBus(project->bus()));
    for (int d = 0; d < 4; ++d)
        project->bus().device(TestProject::kSubnet, quint8(TestProject::kWaterBase + d))->setSilent(false);
    water->sim.pump.setOutput(1, 0);
    project->bus().clearReceived();
}

void TestWaterManagerItem::cleanupTestCase()
{
    delete water;
    delete project;
}

void TestWaterManagerItem::tankFilling_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<int>("raw");
    QTest::addColumn<float>("percent");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QRect>("water");
    QTest::newRow("voltage half") << 0 << 0.0 << 10.0 << 50 << 0.5f << "500L" << QRect(20, 160, 200, 125);
    QTest::newRow("voltage full") << 0 << 0.0 << 10.0 << 100 << 1.0f << "1000L" << QRect(20, 35, 200, 250);
    QTest::newRow("voltage below empty") << 0 << 2.0 << 10.0 << 10 << 0.0f << "0L" << QRect(20, 285, 200, 0);
    QTest::newRow("current empty") << 1 << 4.0 << 20.0 << 20 << 0.0f << "0L" << QRect(20, 285, 200, 0);
    QTest::newRow("current half") << 1 << 4.0 << 20.0 << 60 << 0.5f << "500L" << QRect(20, 160, 200, 125);
    QTest::newRow("current over full") << 1 << 4.0 << 20.0 << 120 << 1.0f << "1000L" << QRect(20, 35, 200, 250);
    QTest::newRow("voltage standard range") << 0 << 5.0 << 5.0 << 25 << 0.25f << "250L" << QRect(20, 222, 200, 62);
    QTest::newRow("current standard range") << 1 << 3.0 << 3.0 << 100 << 1.0f << "1000L" << QRect(20, 35, 200, 250);
    QTest::newRow("current standard half") << 1 << 0.0 << 0.0 << 60 << 0.5f << "500L" << QRect(20, 160, 200, 125);
    QTest::newRow("reversed range") << 0 << 10.0 << 0.0 << 50 << 0.0f << "0L" << QRect(20, 285, 200, 0);
}

void TestWaterManagerItem::tankFilling()
{
    QFETCH(int, type);
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(int, raw);
    QFETCH(float, percent);
    QFETCH(QString, volume);
    QFETCH(QRect, water);

    waterManager m = this->water->garden;
    m.water_tank_type = type;
    m.water_tank_min_value = minValue;
    m.water_tank_max_value = maxValue;
    WaterTankTempItem tank(m);
    QCOMPARE(tank.size(), QSize(480, 320));
    tank.setWaterTankTemp(0, raw, false, true);
    QCOMPARE(tank.getTankPercent(), percent);
    QCOMPARE(tank.volumeText(), volume);
    QCOMPARE(tank.waterRect(), water);
    QVERIFY(!tank.grab().isNull());
}

void TestWaterManagerItem::temperatureRing_data()
{
    QTest::addColumn<int>("temperature");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QPoint>("covered");   // on the ring, painted by the pie
    QTest::addColumn<QPoint>("uncovered"); // on the ring, base colour
    // Gauge centre (360, 120), ring between radius 80 and 100.
    QTest::newRow("cleared") << 0 << false << QPoint() << QPoint(450, 120);
    QTest::newRow("25 degrees: twelve to three") << 25 << true << QPoint(423, 56) << QPoint(360, 210);
    QTest::newRow("minus 10: counter-clockwise") << -10 << true << QPoint(332, 34) << QPoint(423, 56);
    QTest::newRow("100 degrees: whole ring") << 100 << true << QPoint(270, 120) << QPoint();
}

void TestWaterManagerItem::temperatureRing()
{
    QFETCH(int, temperature);
    QFETCH(bool, valid);
    QFETCH(QPoint, covered);
    QFETCH(QPoint, uncovered);
    WaterTankTempItem tank(water->garden);
    tank.setWaterTankTemp(temperature, 0, valid, valid);
    const QImage image = tank.grab().toImage();
    const QColor base(31, 41, 51);
    if (!covered.isNull())
        QVERIFY(image.pixelColor(covered) != base);
    if (!uncovered.isNull())
        QCOMPARE(image.pixelColor(uncovered), base);
}

void TestWaterManagerItem::readsEveryPart()
{
    // No tick: the replies alone drive the chain.
    WaterManagerItem item(water->garden);
    item.resize(1400, 320);
    item.show();
    QVERIFY(item.pumpBox()->isVisible());
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // Each reply asks the next part at once: five queries, one tick.
    QCOMPARE(opcodes(project->bus().received()),
             (QList<quint16>{Opcode::readAnalogInputs, Opcode::readTemperature, Opcode::readChannelStatus,
                             Opcode::readDeviceTime, Opcode::extendedCommand}));
    QCOMPARE(project->bus().received().at(2).content, bytesOf({1}));
    QCOMPARE(project->bus().received().at(4).content, bytesOf({0x60, 1}));
    QCOMPARE(item.partBits(), 0x1F);
    QCOMPARE(item.tankRawValue(), 57);
    QCOMPARE(item.waterTemperatureValue(), 23);
    QCOMPARE(item.pumpLevelValue(), 0);
    QCOMPARE(item.pumpBoxPicture(), QString(":/myImages/png/icon_checkbox_off.png"));
    QCOMPARE(item.tankPicture()->temperatureValue(), 23);
    QVERIFY(item.tankPicture()->isTemperatureValid());
    QCOMPARE(item.tankPicture()->tankRawValue(), 57);
    QCOMPARE(item.meterYearValue(), 2024);
    QCOMPARE(item.meterMonthValue(), 6);
    QCOMPARE(item.meterDayValue(), 15);
    QCOMPARE(recordsText(item.consumption()), QString("2024-04 100.5 2024-05 99.5 2024-06 50.4"));

    const QStringList names = categories(item);
    QCOMPARE(names.size(), 13);
    QCOMPARE(names.first(), QString("2023/6"));
    QCOMPARE(names.last(), QString("2024/6"));
    QBarSet* set = barSet(item);
    QCOMPARE(set->label(), QString("Garden Water"));
    QCOMPARE(set->count(), 13);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(set->at(i), 0.0);
    QCOMPARE(set->at(10), 100.5);
    QCOMPARE(set->at(11), 99.5);
    QCOMPARE(set->at(12), 50.4);
    QCOMPARE(axisTop(item), 200.0);
    QCOMPARE(item.chartView()->chart()->title(), QString("Water Meter Consumption"));

    const QStringList events =
        logEvents("water manager device(water tank(1-60),water temp(1-61),water pump(1-62))");
    QCOMPARE(events.last(), QString("tank value 57,temp 23°C,status is off"));

    // A page change clears the readings and the chart.
    emit gl_socket.signalsStopRefresh(false);
    QCOMPARE(set->count(), 0);
    QVERIFY(!item.tankPicture()->isTemperatureValid());
    QCOMPARE(item.partBits(), 0);
}

void TestWaterManagerItem::tankOnly()
{
    // One query, not asked again once answered.
    WaterManagerItem item(water->rainTank);
    item.show();
    QVERIFY(!item.pumpBox()->isVisible());
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QVERIFY(waitForQuietBus(project->bus()));
    item.slotsGetStatus();
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(opcodes(project->bus().received()), QList<quint16>{Opcode::readAnalogInputs});
    QCOMPARE(logEvents("water manager device(water tank(1-60))").last(), QString("tank value 57"));
}

void TestWaterManagerItem::consumption_data()
{
    using R = SimWaterMeter::Reading;
    QTest::addColumn<QVector<R>>("readings");
    QTest::addColumn<QString>("expected");
    const QVector<R> base = {{2024, 4, 100000}, {2024, 5, 110050}};
    QTest::newRow("last reading from the month before") << base << "2024-04 100.5";
    QTest::newRow("current month") << (base + QVector<R>{{2024, 6, 120000}})
                                   << "2024-04 100.5 2024-05 99.5 2024-06 50.4";
    QTest::newRow("unsorted") << QVector<R>{{2024, 6, 120000}, {2024, 4, 100000}, {2024, 5, 110050}}
                              << "2024-04 100.5 2024-05 99.5 2024-06 50.4";
    QTest::newRow("meter replaced") << QVector<R>{{2024, 4, 100000}, {2024, 5, 5000}, {2024, 6, 6000}}
                                    << "2024-05 10.0 2024-06 1190.4";
    QTest::newRow("year boundary") << QVector<R>{{2023, 12, 50000}, {2024, 1, 60000}} << "2023-12 100.0";
    QTest::newRow("empty and negative records") << QVector<R>{{2024, 4, 100000}, {0, 0, 0}, {2024, 5, -5}}
                                                << "";
}

void TestWaterManagerItem::consumption()
{
    using R = SimWaterMeter::Reading;
    QFETCH(QVector<R>, readings);
    QFETCH(QString, expected);
    SimWaterMeter::State state;
    state.current = {2024, 6, 125040};
    state.readings = readings;
    const QByteArray content = SimWaterMeter::consumptionContent(state);
    QCOMPARE(content.size(), 87);
    const auto* bytes = reinterpret_cast<const quint8*>(content.constData()) + 3;
    QCOMPARE(recordsText(WaterManagerItem::consumptionFromRecords(bytes)), expected);
}

void TestWaterManagerItem::chartLabelsFitANarrowItem()
{
    WaterManagerItem item(water->garden);
    QVERIFY(showAndRead(item));
    item.resize(1850, 320);
    QChart* chart = item.chartView()->chart();
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    QStringList months = categories(item);
    QCOMPARE(months.size(), 13);
    months.sort();
    // On a 1920 pixel screen's item the thirteen "year/month" labels lie level, whole.
    QTRY_COMPARE(shownCategoryLabels(chart, months), months);
    QCOMPARE(axis->labelsAngle(), 0);
    const QFont levelFont = axis->labelsFont();
    // Beside the tank picture of a 1024, 1280 or 1366 pixel screen's item, a level label in a
    // readable font would be cut to "2...": they stand upright, whole, none over another.
    for (int width : {950, 1210, 1300}) {
        item.resize(width, 320);
        QTRY_COMPARE(axis->labelsAngle(), -90);
        QTRY_COMPARE(shownCategoryLabels(chart, months), months);
        bool overlap = true;
        shownCategoryLabels(chart, months, &overlap);
        QVERIFY2(!overlap, qPrintable(QString::number(width)));
    }
    // Wide again, as they were.
    item.resize(1850, 320);
    QTRY_COMPARE(axis->labelsAngle(), 0);
    QCOMPARE(axis->labelsFont(), levelFont);
    QTRY_COMPARE(shownCategoryLabels(chart, months), months);
}

void TestWaterManagerItem::uprightMonthsFitTheirBars_data()
{
    QTest::addColumn<int>("width");
    // Items whose chart gives each of its 13 bars about 18, 19, 21 and 25 pixels.
    QTest::newRow("856") << 856;
    QTest::newRow("864") << 864;
    QTest::newRow("888") << 888;
    QTest::newRow("950, a 1024 pixel screen's") << 950;
}

// The months of the meter's readings, upright in bars too narrow for level ones: each in a font
// whose line the axis lets through whole, the largest up to a readable size.
void TestWaterManagerItem::uprightMonthsFitTheirBars()
{
    QFETCH(int, width);
    WaterManagerItem item(water->garden);
    QChart* chart = item.chartView()->chart();
    // Drawn at once, so that nothing but the item's width moves the labels.
    chart->setAnimationOptions(QChart::NoAnimation);
    QVERIFY(showAndRead(item));
    item.resize(width, 320);
    QTRY_VERIFY(chart->plotArea().width() > 0 && item.chartView()->width() < width / 2);
    // Laid out again until the labels' fonts no longer move the plot area.
    for (QRectF plot; plot != chart->plotArea();) {
        plot = chart->plotArea();
        QCoreApplication::sendPostedEvents();
    }
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    QCOMPARE(axis->labelsAngle(), -90);
    QStringList months = categories(item);
    QCOMPARE(months.size(), 13);
    QVERIFY(barSet(item)->sum() > 0);
    months.sort();
    bool overlap = true;
    QCOMPARE(shownCategoryLabels(chart, months, &overlap), months);
    QVERIFY(!overlap);
}

void TestWaterManagerItem::chartRange_data()
{
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("range");
    QTest::newRow("150") << 150.0 << 200.0;
    QTest::newRow("180") << 180.0 << 240.0;
    QTest::newRow("300") << 300.0 << 400.0;
    QTest::newRow("390") << 390.0 << 480.0;
    QTest::newRow("600") << 600.0 << 1000.0;
    QTest::newRow("4200") << 4200.0 << 6000.0;
    QTest::newRow("12000") << 12000.0 << 15000.0;
}

void TestWaterManagerItem::chartRange()
{
    QFETCH(double, largest);
    QFETCH(double, range);
    QCOMPARE(WaterManagerItem::chartRange(largest), range);
}

void TestWaterManagerItem::meterStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("length"); // content bytes sent
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("chart");
    QTest::newRow("ok") << 0xF8 << 87 << "" << true << true;
    QTest::newRow("offline F6") << 0xF6 << 87 << "Water meter offline." << true << true;
    QTest::newRow("offline F7") << 0xF7 << 87 << "Water meter offline." << true << true;
    QTest::newRow("time error") << 0xF4 << 3 << "Time error." << true << false;
    QTest::newRow("no config") << 0x01 << 3 << "Water meter:no config,response ok." << true << false;
    QTest::newRow("records cut short") << 0xF8 << 40 << "" << false << false;
}

void TestWaterManagerItem::meterStatus()
{
    QFETCH(int, status);
    QFETCH(int, length);
    QFETCH(QString, notice);
    QFETCH(bool, finished);
    QFETCH(bool, chart);
    SimWaterMeter::State state = water->sim.meter.state();
    state.status = quint8(status);
    const QByteArray content = SimWaterMeter::consumptionContent(state).left(length);

    // The meter stays quiet: the chain asks its clock, and the clock reply below (the answer)
    // asks it for its consumption for real.
    project->bus().device(TestProject::kSubnet, quint8(TestProject::kWaterBase + 3))->setSilent(true);
    WaterManagerItem item(water->garden);
    QVERIFY(showAndAsk(item, project->bus(), Opcode::readDeviceTime));
    project->bus().clearReceived();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + 3, Opcode::reply(Opcode::readDeviceTime), bytesOf({0xF8, 24, 6, 15}));
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + 3, Opcode::extendedCommandReply, content);
    QCOMPARE(item.isFinished(), finished);
    QCOMPARE(notices.count(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty())
        QCOMPARE(notices.first().first().toString(), notice);
    QCOMPARE(barSet(item)->count(), chart ? 13 : 0);
    // The clock reply asked the (quiet) meter for its consumption.
    QVERIFY(project->bus().waitForFrames(1));
    QCOMPARE(project->bus().received().first().content, bytesOf({0x60, 1}));
}

void TestWaterManagerItem::impossibleMeterDate()
{
    project->bus().device(TestProject::kSubnet, quint8(TestProject::kWaterBase + 3))->setSilent(true);
    WaterManagerItem item(water->garden);
    QVERIFY(showAndAsk(item, project->bus(), Opcode::readDeviceTime));
    project->bus().clearReceived();
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + 3, Opcode::reply(Opcode::readDeviceTime), bytesOf({0xF8, 24, 13, 1}));
    QCOMPARE(item.meterYearValue(), 2005);
    QCOMPARE(item.meterMonthValue(), 5);
    QCOMPARE(item.meterDayValue(), 18);
    SimWaterMeter::State state;
    state.current = {2005, 5, 3000};
    state.readings = {{2005, 4, 1000}, {2005, 5, 2000}};
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + 3, Opcode::extendedCommandReply, SimWaterMeter::consumptionContent(state));
    const QStringList names = categories(item);
    QCOMPARE(names.first(), QString("2004/5"));
    QCOMPARE(names.last(), QString("2005/5"));
    // A clock reply from the wrong device is not the meter's.
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + 2, Opcode::reply(Opcode::readDeviceTime), bytesOf({0xF8, 24, 6, 15}));
    QCOMPARE(item.meterYearValue(), 2005);
    QVERIFY(project->bus().waitForFrames(1));
}

void TestWaterManagerItem::consumptionBeforeTheMeterClock()
{
    // A consumption reply of an earlier cycle, while this cycle waits for the meter's clock:
    // without the meter's date the months cannot be labelled, so it is not taken.
    SimDevice* meter = project->bus().device(TestProject::kSubnet, quint8(TestProject::kWaterBase + 3));
    meter->setSilent(true);
    WaterManagerItem item(water->garden);
    item.resize(1400, 320);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(!project->bus().received().isEmpty()
                && project->bus().received().last().opcode == Opcode::readDeviceTime);
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + 3, Opcode::extendedCommandReply,
              SimWaterMeter::consumptionContent(water->sim.meter.state()));
    QVERIFY(!item.isFinished());
    meter->setSilent(false);
    // The next tick asks the meter again.
    QCOMPARE(tickPoll(item, project->bus(), 1), 1);
    QVERIFY(item.isFinished());
    QCOMPARE(categories(item).first(), QString("2023/6"));
    QCOMPARE(categories(item).last(), QString("2024/6"));
    QCOMPARE(barSet(item)->at(12), 50.4);
}

void TestWaterManagerItem::pumpSwitching()
{
    WaterManagerItem item(water->garden);
    item.resize(1400, 320);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QVERIFY(waitForQuietBus(project->bus()));
    project->bus().clearReceived();

    QTest::mouseClick(item.pumpBox(), Qt::LeftButton);
    QCOMPARE(item.pumpBoxPicture(), QString(":/myImages/png/icon_checkbox_on.png"));
    QTRY_VERIFY(item.isFinished());
    QCOMPARE(water->sim.pump.output(1), 100);
    QCOMPARE(project->bus().received().first().opcode, quint16(Opcode::setChannelLevel));
    QCOMPARE(project->bus().received().first().content, bytesOf({1, 100, 0, 0}));
    QCOMPARE(item.pumpLevelValue(), 100);
    QCOMPARE(logEvents("water manager device(water tank(1-60),water temp(1-61),water pump(1-62))").last(),
             QString("tank value 57,temp 23°C,status is on"));

    // A confirmation for another channel of the pump's module is not the pump's.
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + 2, Opcode::reply(Opcode::setChannelLevel), bytesOf({2, 0xF8, 0}));
    QCOMPARE(item.pumpLevelValue(), 100);
    // Another controller switches the pump off.
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + 2, Opcode::reply(Opcode::setChannelLevel), bytesOf({1, 0xF8, 0}));
    QCOMPARE(item.pumpLevelValue(), 0);
    QCOMPARE(item.pumpBoxPicture(), QString(":/myImages/png/icon_checkbox_off.png"));
}

void TestWaterManagerItem::pumpUnconfirmed_data()
{
    // Nothing but the confirmation ends the command: also not a reply to a query of the poll that
    // was still on its way when the box was pressed.
    QTest::addColumn<int>("part"); // device offset from the water manager's base, -1: no reply
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no reply") << -1 << 0 << QByteArray();
    QTest::newRow("tank") << 0 << int(Opcode::reply(Opcode::readAnalogInputs)) << bytesOf({2, 57, 0});
    QTest::newRow("temperature") << 1 << int(Opcode::reply(Opcode::readTemperature)) << bytesOf({0, 23});
    QTest::newRow("pump state") << 2 << int(Opcode::reply(Opcode::readChannelStatus)) << bytesOf({2, 100, 0});
    QTest::newRow("meter clock") << 3 << int(Opcode::reply(Opcode::readDeviceTime)) << bytesOf({0xF8, 24, 6, 15});
    QTest::newRow("consumption") << 3 << int(Opcode::extendedCommandReply)
                                 << SimWaterMeter::consumptionContent(SimWaterMeter::State());
}

void TestWaterManagerItem::pumpUnconfirmed()
{
    QFETCH(int, part);
    QFETCH(int, opcode);
    QFETCH(QByteArray, content);
    water->sim.pump.setOutput(1, 100);
    WaterManagerItem item(water->garden);
    QVERIFY(showAndRead(item));
    QCOMPARE(item.pumpLevelValue(), 100);
    QVERIFY(waitForQuietBus(project->bus()));
    project->bus().device(TestProject::kSubnet, quint8(TestProject::kWaterBase + 2))->setSilent(true);
    project->bus().clearReceived();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    QTest::mouseClick(item.pumpBox(), Qt::LeftButton);
    QVERIFY(project->bus().waitForFrames(1));
    if (part >= 0)
        feedReply(TestProject::kSubnet, TestProject::kWaterBase + part, quint16(opcode), content);
    QCOMPARE(tickSet(item, project->bus()), 10);
    QCOMPARE(notices.count(), 1);
    // The command is repeated as given, ten times.
    const QList<SimFrame> sent = project->bus().received();
    QCOMPARE(sent.size(), 10);
    for (const SimFrame& f : sent) {
        QCOMPARE(f.opcode, quint16(Opcode::setChannelLevel));
        QCOMPARE(f.content, bytesOf({1, 0, 0, 0}));
    }
    QCOMPARE(notices.first().first().toString(), QString("water pump(1-62-1) lost connection"));
    QVERIFY(!item.isFinished());
    QCOMPARE(item.pumpLevelValue(), 0);
    QCOMPARE(item.pumpBoxPicture(), QString(":/myImages/png/icon_checkbox_off.png"));
}

void TestWaterManagerItem::pumpSwitchedElsewhereWhilePolling_data()
{
    QTest::addColumn<bool>("withMeter");
    QTest::addColumn<int>("silentPart"); // device offset of the part that does not answer
    QTest::addColumn<bool>("finished");  // the switching ends the poll
    // The tank is still unread: the poll goes on (and gives up, the tank being silent).
    QTest::newRow("tank unread") << true << 0 << false;
    // The pump was the last part to ask: the switching completes the poll.
    QTest::newRow("pump last") << false << 2 << true;
}

void TestWaterManagerItem::pumpSwitchedElsewhereWhilePolling()
{
    QFETCH(bool, withMeter);
    QFETCH(int, silentPart);
    QFETCH(bool, finished);
    waterManager record = water->garden;
    if (!withMeter)
        record.water_meter_subnet_id = 0;
    const QString source = "water manager device(water tank(1-60),water temp(1-61),water pump(1-62))";
    gl_sqlite3db.execDML("delete from tbl_log where log_device=?", {source});
    project->bus().device(TestProject::kSubnet, quint8(TestProject::kWaterBase + silentPart))->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    WaterManagerItem item(record);
    item.resize(1400, 320);
    item.show();
    item.getStatus(0);
    // Wait until the silent part is being asked.
    QTRY_VERIFY(!project->bus().received().isEmpty()
                && project->bus().received().last().targetDevice == TestProject::kWaterBase + silentPart);
    // Another controller switches the pump on.
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + 2, Opcode::reply(Opcode::setChannelLevel),
              bytesOf({1, 0xF8, 100}));
    QCOMPARE(item.pumpLevelValue(), 100);
    QCOMPARE(item.pumpBoxPicture(), QString(":/myImages/png/icon_checkbox_on.png"));
    QCOMPARE(item.isFinished(), finished);
    QVERIFY(tickPoll(item, project->bus()) != kBusStuck);
    QVERIFY(item.status());
    QCOMPARE(item.isFinished(), finished);
    if (finished) {
        QCOMPARE(notices.count(), 0);
        QCOMPARE(logEvents(source), QStringList{"tank value 57,temp 23°C,status is on"});
    } else {
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Garden Water lost connection"));
    }
}

void TestWaterManagerItem::pumpBoxAfterStop()
{
    // The pump is on; a page change clears what was read. The box then shows the level a press
    // starts from (off, so a press switches on), not the last state read.
    water->sim.pump.setOutput(1, 100);
    WaterManagerItem item(water->garden);
    QVERIFY(showAndRead(item));
    QCOMPARE(item.pumpBoxPicture(), QString(":/myImages/png/icon_checkbox_on.png"));
    emit gl_socket.signalsStopRefresh(false);
    QCOMPARE(item.pumpLevelValue(), 0);
    QCOMPARE(item.pumpBoxPicture(), QString(":/myImages/png/icon_checkbox_off.png"));
}

void TestWaterManagerItem::lostPumpCommandIsSentAgain_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("page change") << "page change";
    QTest::newRow("refresh start") << "refresh start";
}

// The pump's first frame is lost; a page change or a refresh start before the next tick keeps
// the command, which is sent again until the pump confirms it; a refresh reads after it.
void TestWaterManagerItem::lostPumpCommandIsSentAgain()
{
    QFETCH(QString, event);
    BusSimulator& bus = project->bus();
    WaterManagerItem item(water->garden);
    QVERIFY(showAndRead(item));
    QCOMPARE(item.pumpLevelValue(), 0);
    QVERIFY(settleBus(bus));
    bus.clearReceived();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    bus.dropNext(Opcode::setChannelLevel);
    QTest::mouseClick(item.pumpBox(), Qt::LeftButton);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    if (event == "page change") {
        item.hide();
        emit gl_socket.signalsStopRefresh(false);
    } else {
        item.getStatus(0);
    }
    QVERIFY(item.isSetting());
    QCOMPARE(item.pumpBoxPicture(), QString(":/myImages/png/icon_checkbox_on.png"));
    QVERIFY(tickUntil(bus, [&item] { return !item.isSetting(); }, [&item] { item.slotsSetStatus(); }));
    QCOMPARE(water->sim.pump.output(1), 100);
    QCOMPARE(notices.count(), 0);
    const QList<SimFrame> sent = bus.received();
    QVERIFY(sent.size() >= 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(sent.at(i).opcode, quint16(Opcode::setChannelLevel));
        QCOMPARE(sent.at(i).content, bytesOf({1, 100, 0, 0}));
    }
    if (event == "page change") {
        QCOMPARE(sent.size(), 2);
        QCOMPARE(item.pumpLevelValue(), 100);
        return;
    }
    // The poll reads every part after the confirmed command.
    QVERIFY(tickUntil(bus, [&item] { return item.status(); }, [&item] { item.slotsGetStatus(); }));
    QVERIFY(item.isFinished());
    QVERIFY(bus.received().size() > 2);
    QCOMPARE(bus.received().at(2).opcode, quint16(Opcode::readAnalogInputs));
    QCOMPARE(item.pumpLevelValue(), 100);
    QCOMPARE(item.pumpBoxPicture(), QString(":/myImages/png/icon_checkbox_on.png"));
}

void TestWaterManagerItem::silentTankGivesUp()
{
    project->bus().device(TestProject::kSubnet, quint8(TestProject::kWaterBase))->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    WaterManagerItem item(water->rainTank);
    item.show();
    item.getStatus(0);
    QCOMPARE(tickPoll(item, project->bus()), 10);
    QVERIFY(item.status());
    QCOMPARE(project->bus().receivedCount(), 10);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("Rain Tank lost connection"));
}

// The parts share the cycle's ten ticks: each reply asks the next part at once without a count
// of its own, and the tick after the tenth gives up with one notice, keeping what was read.
void TestWaterManagerItem::partsShareTenTicks_data()
{
    QTest::addColumn<int>("answeredSend"); // each request is answered on this send of it
    QTest::addColumn<int>("ticks"); // after the first, which getStatus(0) gives
    QTest::addColumn<int>("sends");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("noticeCount");
    QTest::newRow("first send") << 1 << 0 << 5 << 0x1F << 0;
    QTest::newRow("second send") << 2 << 5 << 10 << 0x1F << 0;
    // Tank, temperature, pump and clock take nine ticks; the consumption's second send is the tenth.
    QTest::newRow("third send") << 3 << 10 << 14 << 0x0F << 1;
    // The tank answers the tenth send: the temperature is asked at once, and the next tick gives up.
    QTest::newRow("tenth send") << 10 << 10 << 11 << 0x01 << 1;
}

void TestWaterManagerItem::partsShareTenTicks()
{
    QFETCH(int, answeredSend);
    QFETCH(int, ticks);
    QFETCH(int, sends);
    QFETCH(int, parts);
    QFETCH(int, noticeCount);
    BusSimulator& bus = project->bus();
    QList<SimDevice*> devices;
    for (int d = 0; d < 4; ++d)
        devices << bus.device(TestProject::kSubnet, quint8(TestProject::kWaterBase + d));
    const auto restore = qScopeGuard([&devices] {
        for (SimDevice* device : devices)
            device->keepReplies();
    });
    for (SimDevice* device : devices)
        for (quint16 opcode : {Opcode::readAnalogInputs, Opcode::readTemperature, Opcode::readChannelStatus,
                               Opcode::readDeviceTime, Opcode::extendedCommand})
            device->answerOnlyEvery(opcode, answeredSend);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    WaterManagerItem item(water->garden);
    item.resize(1400, 320);
    item.show();
    item.getStatus(0);
    QCOMPARE(tickPoll(item, bus, 30), ticks);
    QVERIFY(item.status());
    QCOMPARE(item.answered(), parts == 0x1F);
    QCOMPARE(item.partBits(), parts);
    QCOMPARE(bus.receivedCount(), sends);
    QCOMPARE(notices.count(), noticeCount);
    if (noticeCount)
        QCOMPARE(notices.first().first().toString(), QString("Garden Water lost connection"));
    // What was read stays shown.
    QCOMPARE(item.tankRawValue(), 57);
    QCOMPARE(item.tankPicture()->tankRawValue(), 57);
    if (parts & WaterManagerItem::TemperatureBit)
        QCOMPARE(item.waterTemperatureValue(), 23);
    if (parts == 0x1F)
        QCOMPARE(recordsText(item.consumption()), QString("2024-04 100.5 2024-05 99.5 2024-06 50.4"));
    // Nothing more is sent once the cycle ended.
    item.slotsGetStatus();
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.receivedCount(), sends);
}

namespace
{
// The volume the tank's reading 57 shows (5.7 V of a 0-10 V, 1000 L tank, in single precision).
const char* const kTank57 = "569L";
const char* const kGardenSource = "water manager device(water tank(1-60),water temp(1-61),water pump(1-62))";

// Replies as late as through a relay: the rows' delays.
void addRelayRows(const char* what)
{
    for (int ms : {0, 150, 300})
        QTest::addRow("%s, replies %d ms late", what, ms) << ms;
}
} // namespace

void TestWaterManagerItem::refreshTappedAgainWhileAPartIsAsked_data()
{
    QTest::addColumn<int>("lateRequest"); // the first chain's request whose reply comes late
    QTest::addColumn<int>("delayMs");
    const struct {
        const char* name;
        quint16 request;
    } lateParts[] = {{"pump state", Opcode::readChannelStatus}, {"meter clock", Opcode::readDeviceTime}};
    for (const auto& late : lateParts) {
        for (int ms : {0, 150, 300})
            QTest::addRow("%s, replies %d ms late", late.name, ms) << int(late.request) << ms;
    }
}

// The refresh is tapped again while the first chain's request of a later part is out; its reply
// comes once the second chain asks the tank. The second chain reads every part in order, and its
// one event tells what the parts hold.
void TestWaterManagerItem::refreshTappedAgainWhileAPartIsAsked()
{
    QFETCH(int, lateRequest);
    QFETCH(int, delayMs);
    BusSimulator& bus = project->bus();
    const auto restore = restoreBus(bus);
    water->sim.pump.setOutput(1, 100);
    gl_sqlite3db.execDML("delete from tbl_log where log_device=?", {QString(kGardenSource)});
    bus.setDelay(delayMs);
    bus.holdNext(quint16(lateRequest));
    WaterManagerItem item(water->garden);
    QVERIFY(showUntilHeld(item, bus));
    bus.clearReceived();

    item.getStatus(0);
    QCOMPARE(bus.releaseHeld(), 1);
    QVERIFY(QTest::qWaitFor([&item] { return item.status(); }, 60000));
    QVERIFY(settleBus(bus));
    QVERIFY(item.answered());
    QCOMPARE(item.partBits(), 0x1F);
    QCOMPARE(opcodes(bus.received()),
             (QList<quint16>{Opcode::readAnalogInputs, Opcode::readTemperature, Opcode::readChannelStatus,
                             Opcode::readDeviceTime, Opcode::extendedCommand}));
    QCOMPARE(item.tankPicture()->temperatureText(), QString("23°C"));
    QCOMPARE(item.pumpBoxPicture(), QString(":/myImages/png/icon_checkbox_on.png"));
    QCOMPARE(logEvents(kGardenSource), QStringList{"tank value 57,temp 23°C,status is on"});
}

void TestWaterManagerItem::secondManagerOnTheSameMeter_data()
{
    QTest::addColumn<int>("delayMs");
    addRelayRows("plain refresh");
}

// Two water managers on one meter module, channels 1 and 2; the second (the tank and the meter)
// reads while the first waits for its temperature. The second's meter clock and consumption
// replies reach the first too: it neither asks its consumption early nor ends, and reads every
// part in order once the temperature answers.
void TestWaterManagerItem::secondManagerOnTheSameMeter()
{
    QFETCH(int, delayMs);
    BusSimulator& bus = project->bus();
    const auto restore = restoreBus(bus);
    water->sim.pump.setOutput(1, 100);
    gl_sqlite3db.execDML("delete from tbl_log where log_device=?", {QString(kGardenSource)});
    waterManager second = water->garden;
    std::strcpy(second.water_manager_remark, "Pond Water");
    second.water_temp_subnet_id = 0;
    second.water_temp_device_id = 0;
    second.water_pump_subnet_id = 0;
    second.water_pump_device_id = 0;
    second.water_pump_channel = 0;
    second.water_meter_channel = 2;
    bus.setDelay(delayMs);
    bus.holdNext(Opcode::readTemperature);
    WaterManagerItem first(water->garden);
    QVERIFY(showUntilHeld(first, bus));
    bus.clearReceived();

    WaterManagerItem other(second);
    other.resize(1400, 320);
    other.show();
    other.getStatus(0);
    const auto asksChannel = [&bus](int channel) {
        for (const SimFrame& f : bus.received())
            if (f.opcode == Opcode::extendedCommand && f.content == bytesOf({0x60, channel}))
                return true;
        return false;
    };
    // The meter answers channel 1 only: channel 2's consumption comes from another panel's read.
    QVERIFY(QTest::qWaitFor([&] { return asksChannel(2); }, 60000));
    QVERIFY(settleBus(bus));
    SimWaterMeter::State pond = water->sim.meter.state();
    pond.channel = 2;
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + 3, Opcode::extendedCommandReply,
              SimWaterMeter::consumptionContent(pond));
    QVERIFY(other.answered());
    QVERIFY(!first.status());
    QVERIFY(!asksChannel(1));
    QCOMPARE(first.partBits(), int(WaterManagerItem::TankBit));

    bus.clearReceived();
    QCOMPARE(bus.releaseHeld(), 1);
    QVERIFY(QTest::qWaitFor([&first] { return first.status(); }, 60000));
    QVERIFY(settleBus(bus));
    QVERIFY(first.answered());
    QCOMPARE(opcodes(bus.received()), (QList<quint16>{Opcode::readChannelStatus, Opcode::readDeviceTime,
                                                      Opcode::extendedCommand}));
    QCOMPARE(bus.received().last().content, bytesOf({0x60, 1}));
    QCOMPARE(recordsText(first.consumption()), QString("2024-04 100.5 2024-05 99.5 2024-06 50.4"));
    QCOMPARE(logEvents(kGardenSource), QStringList{"tank value 57,temp 23°C,status is on"});
}

void TestWaterManagerItem::goneSensorAndAReplyNotAsked_data()
{
    QTest::addColumn<int>("device"); // offset from the water manager's base
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("meter clock") << 3 << int(Opcode::reply(Opcode::readDeviceTime)) << bytesOf({0xF8, 24, 6, 15});
    QTest::newRow("pump state") << 2 << int(Opcode::reply(Opcode::readChannelStatus)) << bytesOf({2, 100, 0});
    QTest::newRow("consumption") << 3 << int(Opcode::extendedCommandReply)
                                 << SimWaterMeter::consumptionContent(water->sim.meter.state());
}

// The temperature sensor is gone; while the chain asks it, a reply it did not ask (another
// panel's read) comes. The chain asks nothing after the temperature, gives up within the ten
// ticks with its one notice, and logs no reading.
void TestWaterManagerItem::goneSensorAndAReplyNotAsked()
{
    QFETCH(int, device);
    QFETCH(int, opcode);
    QFETCH(QByteArray, content);
    BusSimulator& bus = project->bus();
    gl_sqlite3db.execDML("delete from tbl_log where log_device=?", {QString(kGardenSource)});
    bus.device(TestProject::kSubnet, quint8(TestProject::kWaterBase + 1))->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    WaterManagerItem item(water->garden);
    QVERIFY(showAndAsk(item, bus, Opcode::readTemperature));
    feedReply(TestProject::kSubnet, TestProject::kWaterBase + device, quint16(opcode), content);
    QCOMPARE(tickPoll(item, bus, 30), 10);
    QVERIFY(item.status());
    QVERIFY(!item.answered());
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("Garden Water lost connection"));
    QCOMPARE(bus.receivedCount(), 11);
    QCOMPARE(bus.receivedCount(Opcode::readTemperature), 10);
    QCOMPARE(logEvents(kGardenSource), QStringList());
    // What was read stays shown; the temperature is unknown.
    QCOMPARE(item.tankPicture()->volumeText(), QString(kTank57));
    QCOMPARE(item.tankPicture()->temperatureText(), QString("..."));
}

void TestWaterManagerItem::pumpPressedMidChain_data()
{
    QTest::addColumn<int>("heldRequest"); // its reply comes after the confirmation
    QTest::addColumn<QString>("event");
    QTest::newRow("tank unread") << int(Opcode::readAnalogInputs) << "tank value unknown,temp unknown,status is on";
    QTest::newRow("temperature unread") << int(Opcode::readTemperature) << "tank value 57,temp unknown,status is on";
}

// The pump box is pressed while the chain waits for a part: the confirmation's event tells the
// parts not read in the cycle as unknown. Their late reply shows its reading and logs nothing.
void TestWaterManagerItem::pumpPressedMidChain()
{
    QFETCH(int, heldRequest);
    QFETCH(QString, event);
    BusSimulator& bus = project->bus();
    const auto restore = qScopeGuard([&bus] { bus.takeHeld(); });
    gl_sqlite3db.execDML("delete from tbl_log where log_device=?", {QString(kGardenSource)});
    bus.holdNext(quint16(heldRequest));
    WaterManagerItem item(water->garden);
    QVERIFY(showUntilHeld(item, bus));

    QTest::mouseClick(item.pumpBox(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&item] { return item.isFinished(); }, 60000));
    QVERIFY(settleBus(bus));
    QCOMPARE(water->sim.pump.output(1), 100);
    QCOMPARE(logEvents(kGardenSource), QStringList{event});

    QCOMPARE(bus.releaseHeld(), 1);
    QVERIFY(settleBus(bus));
    QCOMPARE(item.tankPicture()->volumeText(), QString(kTank57));
    QCOMPARE(item.tankPicture()->temperatureText(),
             QString(heldRequest == Opcode::readTemperature ? "23°C" : "..."));
    QCOMPARE(logEvents(kGardenSource), QStringList{event});
}

void TestWaterManagerItem::tankReplyKeepsTheTemperature_data()
{
    QTest::addColumn<bool>("afterChain");
    // Another panel reads the tank after the chain read every part.
    QTest::newRow("another panel's tank read") << true;
    // The chain's tank reply comes after another panel's temperature read (the sensor then silent).
    QTest::newRow("chain's tank reply") << false;
}

// A tank reply after the temperature's leaves the temperature shown.
void TestWaterManagerItem::tankReplyKeepsTheTemperature()
{
    QFETCH(bool, afterChain);
    BusSimulator& bus = project->bus();
    const auto restore = qScopeGuard([&bus] { bus.takeHeld(); });
    WaterManagerItem item(water->garden);
    if (afterChain) {
        QVERIFY(showAndRead(item));
        QVERIFY(settleBus(bus));
    } else {
        bus.holdNext(Opcode::readAnalogInputs);
        QVERIFY(showUntilHeld(item, bus));
        feedReply(TestProject::kSubnet, TestProject::kWaterBase + 1, Opcode::reply(Opcode::readTemperature),
                  bytesOf({0, 23}));
        bus.device(TestProject::kSubnet, quint8(TestProject::kWaterBase + 1))->setSilent(true);
    }
    QCOMPARE(item.tankPicture()->temperatureText(), QString("23°C"));
    if (afterChain)
        feedReply(TestProject::kSubnet, TestProject::kWaterBase, Opcode::reply(Opcode::readAnalogInputs),
                  bytesOf({2, 60, 0}));
    else
        QCOMPARE(bus.releaseHeld(), 1);
    QVERIFY(settleBus(bus));
    QCOMPARE(item.tankPicture()->volumeText(), QString(afterChain ? "600L" : kTank57));
    QCOMPARE(item.tankPicture()->temperatureText(), QString("23°C"));
    QVERIFY(item.tankPicture()->isTemperatureValid());
}

// A tank that never answers is unknown, not empty: "..." and no water, from the refresh's start
// to its notice and after it.
void TestWaterManagerItem::tankWithoutAReadingIsUnknown()
{
    BusSimulator& bus = project->bus();
    bus.device(TestProject::kSubnet, quint8(TestProject::kWaterBase))->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    WaterManagerItem item(water->rainTank);
    item.show();
    WaterTankTempItem* tank = item.tankPicture();
    QCOMPARE(tank->volumeText(), QString("..."));
    item.getStatus(0);
    QCOMPARE(tank->volumeText(), QString("..."));
    QCOMPARE(tank->waterRect().height(), 0);
    QCOMPARE(tickPoll(item, bus), 10);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("Rain Tank lost connection"));
    QCOMPARE(tank->volumeText(), QString("..."));
    QCOMPARE(tank->waterRect().height(), 0);
    QCOMPARE(tank->temperatureText(), QString("..."));
    // Once read, the level is drawn.
    bus.device(TestProject::kSubnet, quint8(TestProject::kWaterBase))->setSilent(false);
    item.getStatus(0);
    QVERIFY(QTest::qWaitFor([&item] { return item.isFinished(); }, 60000));
    QCOMPARE(tank->volumeText(), QString(kTank57));
    QVERIFY(tank->waterRect().height() > 0);
}

QTEST_MAIN(TestWaterManagerItem)
#include "tst_water_manager_item.moc"
