// Energy meter items against the simulated meters on loopback: the three data sources,
// the costs and the chart, lost meters, and replies that must be ignored.

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QScopeGuard>
#include <QtTest>
#include <cstring>
#include <functional>

#include "ChartLabels.h"
#include "ItemReplies.h"
#include "items/EnergyMeterBasicItem.h"
#include "items/EnergyMeterItem.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "support/HandTicks.h"
#include "support/TestProject.h"
#include "support/TestProjectEnergy.h"

using namespace QtCharts;

namespace
{
const int kSubnet = TestProject::kSubnet;

// Ends the test run with qFatal() when the room has no meter row, so callers get a filled record
// and need no check of their own.
energyMeter recordOfRoom(int room)
{
    energyMeter m;
    if (!testEnergyMeterOfRoom(room, m))
        qFatal("no energy meter in room %d", room);
    return m;
}

// A type 1 record of the one meter at 43, priced 520-1200-2000 at 1-2-3-4 plus 5.
energyMeter singleMeterRecord()
{
    // Clearing the whole record leaves the unused meter slots at address 0, so only slot 0 names a
    // meter. The cases built on this record expect a meter count of 1.
    energyMeter m;
    std::memset(&m, 0, sizeof m);
    m.type = 1;
    m.subnet_id = kSubnet;
    m.device_id = TestEnergyMeters::kSingleMeter;
    m.subnet_ids[0] = kSubnet;
    m.device_ids[0] = TestEnergyMeters::kSingleMeter;
    const float ladder[4] = {1, 2, 3, 4};
    const int degree[3] = {520, 1200, 2000};
    std::copy(ladder, ladder + 4, m.ladder);
    std::copy(degree, degree + 3, m.degree);
    m.electricity_price = 5;
    std::strcpy(m.price_unit, "USD");
    return m;
}

// Leaves tariff, rental and currency at zero, so whatever a case later finds in those fields was
// read from the panel during the cycle and did not come from the record.
energyMeter sparePanelRecord()
{
    energyMeter m;
    std::memset(&m, 0, sizeof m);
    m.type = 0;
    m.subnet_id = kSubnet;
    m.device_id = TestEnergyMeters::kSparePanel;
    return m;
}

// Record of a named case: "panel", "meters", "three-phase", "single", "spare panel".
energyMeter recordOf(const QString& name)
{
    if (name == "panel")
        return recordOfRoom(TestProject::kLivingRoom);
    if (name == "meters")
        return recordOfRoom(TestProject::kKitchen);
    if (name == "three-phase")
        return recordOfRoom(TestProject::kBedroom);
    if (name == "spare panel")
        return sparePanelRecord();
    // Any name not matched above ends here, "single" as well as a misspelt one, so a new case name
    // needs its own branch.
    return singleMeterRecord();
}

// Relies on the item creating its chart, series and bar set before the first reply: cases that
// read nothing call this too and expect an empty set. The cast is not checked, so the first series
// must stay a QBarSeries.
QBarSet* barSet(EnergyMeterItem& item)
{
    auto* series = qobject_cast<QBarSeries*>(item.costChart()->chart()->series().first());
    return series->barSets().first();
}

QStringList categories(EnergyMeterItem& item)
{
    const auto axes = item.costChart()->chart()->axes(Qt::Horizontal);
    return qobject_cast<QBarCategoryAxis*>(axes.first())->categories();
}

double axisMax(EnergyMeterItem& item)
{
    const auto axes = item.costChart()->chart()->axes(Qt::Vertical);
    return qobject_cast<QValueAxis*>(axes.first())->max();
}

// Tier cost written out for the test, independent of the item's pricing code.
float ladderCost(float use)
{
    // Each limit belongs to the tier above it, and the tiers are 520, 680 and 800 kWh wide. For
    // 900 kWh this gives 520 + 380 x 2 = 1280; for 1230 kWh it gives 520 + 1360 + 30 x 3 = 1970.
    if (use < 520)
        return use * 1;
    if (use < 1200)
        return 520 * 1 + (use - 520) * 2;
    if (use < 2000)
        return 520 * 1 + 680 * 2 + (use - 1200) * 3;
    return 520 * 1 + 680 * 2 + 800 * 3 + (use - 2000) * 4;
}

bool sentTo(const SimFrame& f, int device) { return f.targetSubnet == kSubnet && f.targetDevice == device; }
} // namespace

// The cases share one project and one set of simulated meters. A case builds an item from a
// record, shows it and calls getStatus(0); replies then carry the poll from step to step, and
// tickPoll() stands in for the timer where a reply is missing or unusable. A finished cycle has
// both status() and isFinished() true, while one that gave up has only status() true. Changes to a
// simulated meter outlive the case, so they have to be undone before the next one.
class TestEnergyMeterItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void readingPanelTexts();
    void readingPanelGeometry();
    void eachSourceReads_data();
    void eachSourceReads();
    void chartForAFixedDay();
    void chartLabelsFitANarrowItem();
    void panelPricesEachMonthWithItsSeason();
    void panelSeasonOverTheTurnOfTheYear();
    void timeOfUsePanelSkipsTierPrices();
    void lostMeterNamesItsAddress_data();
    void lostMeterNamesItsAddress();
    void badRepliesAreIgnored_data();
    void badRepliesAreIgnored();
    void shortThreePhaseSeasonsAreIgnored();
    void clockWithABadDateCountsAsTheFallbackDay();
    void lateRepliesOfAnEarlierCycle_data();
    void lateRepliesOfAnEarlierCycle();
    void hiddenItemIgnoresReplies();
    void stopRefreshClearsWhatWasRead();
    void energyStripShowsMetersAndCosts();

private:
    // Replaces the answers of the single meter at 43: override returns true when it answered.
    using Override = std::function<bool(const SimFrame&, quint16&, QByteArray&)>;
    // The override is asked first for each request. When it returns false, the regular answers of
    // a meter set to the test day are used, so a case only spells out the replies it wants to
    // change.
    void overrideSingleMeter(const Override& override);
    void restoreSingleMeter();

    TestProject* project = nullptr;
    // Handles to the simulated devices. Cases change clock, tariff type and summer range through
    // them, and the change acts on the device on the bus, not on one item.
    TestEnergyMeters meters;
};

void TestEnergyMeterItem::initTestCase()
{
    project = new TestProject;
    // A project of its own: rows of other runs must not show up.
    QVERIFY(project->databasePath().startsWith(project->appFolder() + "/"));
    meters = addTestEnergyMeters(*project);
    // Keeps the poll timers from firing by themselves during a case, so the number of sends
    // depends on replies and on tickPoll() and not on how fast the machine is.
    DeviceItem::setTickInterval(kNoTick);
}

void TestEnergyMeterItem::cleanup()
{
    // Runs after each case and data row, also when a check failed and left the function early, so
    // a meter silenced by one row answers again in the next. Addresses in the range without a
    // device are skipped.
    for (int device = 35; device <= 44; ++device) {
        if (SimDevice* d = project->bus().device(quint8(kSubnet), quint8(device)))
            d->setSilent(false);
    }
    emit gl_socket.signalsStopRefresh(false);
    // Replies to the case's last requests reach no item of the next case.
    QVERIFY(waitForQuietBus(project->bus()));
    // Comes after the bus is quiet, otherwise a late request would be counted in the next case.
    // Cases that search received() rely on finding just their own requests there.
    project->bus().clearReceived();
}

void TestEnergyMeterItem::cleanupTestCase()
{
    delete project;
    project = nullptr;
}

void TestEnergyMeterItem::overrideSingleMeter(const Override& override)
{
    SimDevice* device = project->bus().device(quint8(kSubnet), quint8(TestEnergyMeters::kSingleMeter));
    // This second device has the same address but is not put on the bus; it only works out the
    // regular answers. The handler holds the shared pointer, so the device lives as long as the
    // handler does.
    auto scratch = std::make_shared<SimDevice>(quint8(kSubnet), quint8(TestEnergyMeters::kSingleMeter));
    SimEnergyMeter(*scratch).setClock(testEnergyDay());
    device->setHandler([scratch, override](const SimFrame& r, quint16& op, QByteArray& c) {
        return override(r, op, c) || scratch->answer(r, op, c);
    });
}

void TestEnergyMeterItem::restoreSingleMeter()
{
    SimDevice* device = project->bus().device(quint8(kSubnet), quint8(TestEnergyMeters::kSingleMeter));
    // Building a SimEnergyMeter on the bus device gives it the regular answers again, in place of
    // the override's handler. The stored handle is then replaced, so that later cases work with
    // the new meter.
    SimEnergyMeter meter(*device);
    meter.setClock(testEnergyDay());
    for (SimEnergyMeter& m : meters.meters) {
        if (m.device() == TestEnergyMeters::kSingleMeter)
            m = meter;
    }
}

void TestEnergyMeterItem::readingPanelTexts()
{
    EnergyMeterBasicItem panel;
    QCOMPARE(panel.powerText(), QString("..."));
    QCOMPARE(panel.voltageText(), QString("..."));
    QCOMPARE(panel.currentText(), QString("..."));
    QCOMPARE(panel.billText(), QString("..."));

    // Power goes in as watts and is shown in kilowatts with three decimals: 288 becomes 0.288. The
    // last two flags say whether readings and bill are known; with the second one false the bill
    // stays "..." whatever cost is passed.
    panel.setBasicInfo(230.5f, 1.5f, 288, 0, "USD", true, false);
    QCOMPARE(panel.powerText(), QString("0.288"));
    QCOMPARE(panel.voltageText(), QString("230.5V"));
    QCOMPARE(panel.currentText(), QString("1.5A"));
    QCOMPARE(panel.billText(), QString("..."));

    // The hourly cost is rounded to three decimals, 0.0576 to 0.058, and the currency is joined on
    // without a space.
    panel.setBasicInfo(230.5f, 1.5f, 288, 0.0576f, "USD", true, true);
    QCOMPARE(panel.billText(), QString("0.058USD/H"));

    panel.resize(600, 320);
    panel.show();
    // repaint() does nothing on a widget that is not visible, so the paint code is reached only
    // once the window is up.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.repaint(); // paints without complaint
}

void TestEnergyMeterItem::readingPanelGeometry()
{
    EnergyMeterBasicItem panel;
    QCOMPARE(panel.minimumSize(), QSize(480, 320));
    panel.resize(600, 320);
    // The ring is a centred square of 240: (600 - 240) / 2 = 180 on the left. The inner circle
    // lies 20 further in on each side, which gives 200, 20 and a size of 200.
    QCOMPARE(panel.ringRect(), QRect(180, 0, 240, 240));
    QCOMPARE(panel.innerRect(), QRect(200, 20, 200, 200));
    // Captions and values stand in three columns of 600 / 3 = 200. The value row starts where the
    // 30 high caption row ends: 249 + 30 = 279.
    QCOMPARE(panel.captionRect(0), QRect(0, 249, 200, 30));
    QCOMPARE(panel.captionRect(2), QRect(400, 249, 200, 30));
    QCOMPARE(panel.valueRect(1), QRect(200, 279, 200, 30));
}

void TestEnergyMeterItem::eachSourceReads_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("voltage");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("meterCount");
    // Every simulated meter reads 230 V, 2.5 A, 575 W; the three-phase channel 230/231/229 V,
    // 1/1.5/2 A, 230/345/460 W.
    QTest::newRow("panel with three meters") << "panel" << "1.725" << "230.0V" << "7.5A" << "USD" << 3;
    // Power and current are summed over the meters, 3 x 575 W = 1.725 kW and 3 x 2.5 A = 7.5 A,
    // while the voltage is not.
    QTest::newRow("three meters of the record") << "meters" << "1.725" << "230.0V" << "7.5A" << "USD" << 3;
    QTest::newRow("one meter of the record") << "single" << "0.575" << "230.0V" << "2.5A" << "USD" << 1;
    QTest::newRow("panel with one meter") << "spare panel" << "0.575" << "230.0V" << "2.5A" << "USD" << 1;
    // The phases are summed too: 230 + 345 + 460 = 1035 W and 1 + 1.5 + 2 = 4.5 A. The channel
    // does not count as a meter, hence the 0.
    QTest::newRow("three-phase channel") << "three-phase" << "1.035" << "230.0V" << "4.5A" << "EUR" << 0;
}

void TestEnergyMeterItem::eachSourceReads()
{
    QFETCH(QString, source);
    QFETCH(QString, power);
    QFETCH(QString, voltage);
    QFETCH(QString, current);
    QFETCH(QString, unit);
    QFETCH(int, meterCount);

    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    EnergyMeterItem item(recordOf(source), QColor(38, 52, 64));
    // Checked before resize(), so the height is the one the item gives itself.
    QCOMPARE(item.height(), 320);
    item.resize(1200, 320);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // isFinished() shows that the last step was answered, and the empty notice list below that no
    // connection was reported lost on the way.
    QVERIFY(item.status());
    QCOMPARE(notices.count(), 0);
    QCOMPARE(item.meterCountRead(), meterCount);

    EnergyMeterBasicItem* panel = item.readingPanel();
    QCOMPARE(panel->powerText(), power);
    QCOMPARE(panel->voltageText(), voltage);
    QCOMPARE(panel->currentText(), current);
    QVERIFY(panel->hasBill());
    QVERIFY(panel->billText().endsWith(unit + "/H"));
    // The currency ends up in the item's own record. For the spare panel that record starts
    // without one, so "USD" there must have come from the panel.
    QCOMPARE(QString::fromUtf8(item.getEnergyMeter().price_unit), unit);

    QBarSet* set = barSet(item);
    QCOMPARE(set->count(), 12);
    QCOMPARE(set->label(), unit);
    for (int i = 0; i < 12; ++i)
        QVERIFY2(set->at(i) > 0, qPrintable(QString("bar %1").arg(i)));
    // The last bar is the month of the simulated clock, not of the computer's, so the result does
    // not depend on the day the test runs.
    QCOMPARE(categories(item).last(), QString("Feb"));
}

void TestEnergyMeterItem::chartForAFixedDay()
{
    // The kitchen's three meters each used 300 + 10 m kWh in the month m months back; the
    // day is 2024-02-10, so the bars run March to February.
    EnergyMeterItem item(recordOfRoom(TestProject::kKitchen), QColor(61, 83, 102));
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());

    QCOMPARE(categories(item), QStringList({"Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
                                            "Jan", "Feb"}));
    QBarSet* set = barSet(item);
    QCOMPARE(set->count(), 12);
    for (int i = 0; i < 12; ++i) {
        // Bars run from oldest to newest: bar 11 is the current month (m = 0) and bar 0 lies
        // eleven months back. Bar 0 thus stands for 3 x (300 + 110) = 1230 kWh.
        const int m = 11 - i;
        const float use = 3 * (300.0f + 10.0f * float(m));
        QCOMPARE(set->at(i), double(ladderCost(use) + TestEnergyMeters::kProjectPrice));
    }
    // 900 kWh cost 1280 and 1230 kWh cost 1970, each plus the fixed 5 of the month. These
    // written-out sums also guard ladderCost() itself.
    QCOMPARE(set->at(11), 1285.0);
    QCOMPARE(set->at(0), 1975.0);
    QCOMPARE(axisMax(item), 2400.0);
    QCOMPARE(item.costChart()->chart()->title(), QString("Last 12 Months Cost"));

    // 900 kWh so far this month lies in the second tier (2 per kWh): 1.725 kW cost 3.45 an hour.
    QCOMPARE(item.readingPanel()->billText(), QString("3.450USD/H"));
}

void TestEnergyMeterItem::chartLabelsFitANarrowItem()
{
    EnergyMeterItem item(recordOfRoom(TestProject::kKitchen), QColor(61, 83, 102));
    item.resize(1800, 320);
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QChart* chart = item.costChart()->chart();
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    auto* series = qobject_cast<QBarSeries*>(chart->series().first());
    // Wide: months and costs level under and over their bars.
    const QFont levelFont = axis->labelsFont();
    QTRY_COMPARE(series->labelsAngle(), 0.0);
    // On a 1024 pixel screen's item (950 wide) the bars are too narrow for "1975" and "May": the
    // costs stand up, and the months take a smaller font or stand up, so none is cut to "...".
    // Wide again, both are as they were.
    item.resize(950, 320);
    QTRY_COMPARE(series->labelsAngle(), -90.0);
    const qreal bar = chart->plotArea().width() / 12;
    // This check and the next confirm that the narrow case really is one with the fonts of this
    // machine. Were the bars wide enough for the texts, upright labels would not be called for.
    QVERIFY(bar < QFontMetricsF(barSet(item)->labelFont()).horizontalAdvance("1975"));
    QVERIFY(bar < QFontMetricsF(levelFont).horizontalAdvance("May"));
    // Every month as the axis draws it, whole.
    QStringList months = categories(item);
    // Sorted because the check is about which labels are drawn whole, not about their order along
    // the axis.
    months.sort();
    QTRY_COMPARE(shownCategoryLabels(chart, months), months);
    item.resize(1800, 320);
    QTRY_COMPARE(series->labelsAngle(), 0.0);
    // The item must go back to the very font it had when first wide, so shrinking and widening
    // leaves no smaller font behind.
    QCOMPARE(axis->labelsFont(), levelFont);
    QCOMPARE(axis->labelsAngle(), 0);
}

void TestEnergyMeterItem::panelPricesEachMonthWithItsSeason()
{
    // The spare panel: summer June to September, tiers in summer 200-400-600 at
    // 0.5-0.6-0.7-0.8, else 150-300-500 at 0.4-0.5-0.6-0.7, rental 10, tiers only.
    SimEnergyPanel& panel = meters.panels[1];
    // Type 0 prices by tiers alone, and the expected sums hold only for it. The device keeps the
    // setting, so the case puts back 2 at its end.
    panel.setCalculationType(0);
    EnergyMeterItem item(sparePanelRecord(), QColor(61, 83, 102));
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // Season 1 is the time outside the summer range and 0 is summer. It is the season of the
    // current month; the August bar is still priced with the summer tiers.
    QCOMPARE(item.seasonInForce(), 1);
    QBarSet* set = barSet(item);
    QCOMPARE(set->count(), 12);
    // February (this month, 300 kWh): 150 x 0.4 + 150 x 0.5 + rental.
    QCOMPARE(set->at(11), 145.0);
    // August (six months back, 360 kWh), a summer month: 200 x 0.5 + 160 x 0.6 + rental.
    QCOMPARE(categories(item).at(5), QString("Aug"));
    QCOMPARE(set->at(5), 206.0);
    // The panel's rental lands in the same field that holds the fixed price for meters of a
    // record. It was 0 in the record, so 10 was read from the panel.
    QCOMPARE(item.getEnergyMeter().electricity_price, 10.0f);
    // 300 kWh so far lies in the third winter tier (0.6): 0.575 kW cost 0.345 an hour.
    QCOMPARE(item.readingPanel()->billText(), QString("0.345USD/H"));
    panel.setCalculationType(2);
}

void TestEnergyMeterItem::panelSeasonOverTheTurnOfTheYear()
{
    SimEnergyPanel& panel = meters.panels[1];
    // The range starts in a later month than it ends, so it runs November to March across New
    // Year. January must count as summer, although no month is both 11 or above and 3 or below.
    panel.setSummerRange(11, 3);
    panel.setClock(QDateTime(QDate(2024, 1, 15), QTime(6, 30)));
    EnergyMeterItem item(sparePanelRecord(), QColor(61, 83, 102));
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    QCOMPARE(item.seasonInForce(), 0);
    bool askedSummerUnit = false;
    // Besides the computed season, the requests show that the item acts on it and asks for the
    // summer unit. The length 3 is given because the content holds a zero byte, at which a plain
    // string would end.
    for (const SimFrame& f : project->bus().received()) {
        if (sentTo(f, TestEnergyMeters::kSparePanel) && f.content == QByteArray("\xD4\x00\x02", 3))
            askedSummerUnit = true;
    }
    QVERIFY(askedSummerUnit);
    // The panel outlives the item, so the June to September range and the test day are put back;
    // the other panel cases count on both.
    panel.setSummerRange(6, 9);
    panel.setClock(testEnergyDay());
}

void TestEnergyMeterItem::timeOfUsePanelSkipsTierPrices()
{
    SimEnergyPanel& panel = meters.panels[1];
    panel.setCalculationType(1);
    EnergyMeterItem item(sparePanelRecord(), QColor(61, 83, 102));
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    int tierPriceQueries = 0, tierPowerQueries = 0, timePriceQueries = 0;
    for (const SimFrame& f : project->bus().received()) {
        if (!sentTo(f, TestEnergyMeters::kSparePanel) || f.content.size() < 2)
            continue;
        // Both price queries start with 0xD4 and differ in the third byte, 0x00 for tiers and 0x01
        // for time slots. The size is tested first, so that byte is there when it is read.
        if (quint8(f.content[0]) == 0xD4 && f.content.size() == 3 && f.content[2] == 0x00)
            ++tierPriceQueries;
        if (quint8(f.content[0]) == 0xD4 && f.content.size() == 3 && f.content[2] == 0x01)
            ++timePriceQueries;
        if (quint8(f.content[0]) == 0xD8)
            ++tierPowerQueries;
    }
    QCOMPARE(tierPriceQueries, 0);
    // A lower bound, because the case is about which kinds of query go out and not about their
    // exact number. Tier powers are still asked for here; only the tier prices are left out.
    QVERIFY(timePriceQueries >= 2);
    QVERIFY(tierPowerQueries >= 2);
    // The time slots come from the meter: kind 1 from 08:00, 2 from 18:00, 3 from 23:00; at
    // 14:30 the winter price of kind 1 (0.25) applies: 0.575 kW x 0.25.
    QCOMPARE(item.readingPanel()->billText(), QString("0.144USD/H"));
    panel.setCalculationType(2);
}

void TestEnergyMeterItem::lostMeterNamesItsAddress_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("silent");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("readingsShown");
    QTest::newRow("panel") << "panel" << 35 << "1-35 lost connection" << false;
    // The notice names the panel's address from the record even though the silent meter behind it
    // is 37. For meters listed in the record it names all three, whichever is silent.
    QTest::newRow("second meter of a panel") << "panel" << 37 << "1-35 lost connection" << false;
    QTest::newRow("three meters") << "meters" << 39 << "1-39,1-40 or 1-41 lost connection" << false;
    QTest::newRow("third of three meters") << "meters" << 41 << "1-39,1-40 or 1-41 lost connection" << false;
    QTest::newRow("one meter") << "single" << 43 << "1-43 lost connection" << false;
    QTest::newRow("three-phase") << "three-phase" << 42 << "1-42 lost connection" << false;
}

void TestEnergyMeterItem::lostMeterNamesItsAddress()
{
    QFETCH(QString, source);
    QFETCH(int, silent);
    QFETCH(QString, notice);
    QFETCH(bool, readingsShown);
    // Set before the item starts, so not even the first query to this meter is answered. cleanup()
    // lets it answer again.
    project->bus().device(quint8(kSubnet), quint8(silent))->setSilent(true);

    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    EnergyMeterItem item(recordOf(source), QColor(61, 83, 102));
    item.show();
    item.getStatus(0);
    QVERIFY(tickPoll(item, project->bus()) != kBusStuck);
    QVERIFY(item.status());
    QVERIFY(!item.isFinished());
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(notices.count(), 1); // once per cycle
    QCOMPARE(notices.first().first().toString(), notice);
    // False in each row: one silent meter is enough to hold back the readings, even if the other
    // two have answered. A sum over part of the meters would look like a real value.
    QCOMPARE(item.readingPanel()->hasReadings(), readingsShown);
    QCOMPARE(item.readingPanel()->billText(), QString("..."));
    QCOMPARE(barSet(item)->count(), 0);
}

void TestEnergyMeterItem::badRepliesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("request"); // content of the 0x2010 or 0xDA00 request answered badly
    QTest::addColumn<QByteArray>("reply");
    // True for the rows whose bad reply comes after the readings step. The readings already shown
    // then stay, while bill and chart, which need the later steps, remain empty.
    QTest::addColumn<bool>("readingsShown");
    const QByteArray clock = QByteArray::fromHex("DA00");
    QTest::newRow("short clock") << clock << QByteArray::fromHex("F8180210") << false;
    QTest::newRow("short readings") << QByteArray::fromHex("01") << QByteArray::fromHex("01F843660000")
                                    << false;
    // Has a full set of values, but 0xF5 where the accepted replies carry 0xF8, so it must be
    // refused for its status and not for its length.
    QTest::newRow("readings not ok") << QByteArray::fromHex("01")
                                     << QByteArray::fromHex("01F5436600004020000044100000") << false;
    QTest::newRow("short block") << QByteArray::fromHex("05") << QByteArray::fromHex("05F8461C4000") << true;
    QTest::newRow("block 7 while 5 is awaited")
        << QByteArray::fromHex("05") << QByteArray::fromHex("07F8461C400000000000000000000000000000000000")
        << true;
}

void TestEnergyMeterItem::badRepliesAreIgnored()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(bool, readingsShown);
    overrideSingleMeter([request, reply](const SimFrame& r, quint16& op, QByteArray& c) {
        const bool clock = request == QByteArray::fromHex("DA00");
        // The clock request is recognised by its opcode, the meter data requests by opcode and
        // whole content. Each repeat gets the same bad reply, so the step uses up its tries and
        // the item gives up.
        if (clock ? r.opcode != Opcode::readDeviceTime : (r.opcode != Opcode::readMeterData || r.content != request))
            return false;
        op = quint16(r.opcode + 1);
        c = reply;
        return true;
    });

    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    EnergyMeterItem item(singleMeterRecord(), QColor(61, 83, 102));
    item.show();
    item.getStatus(0);
    QVERIFY(tickPoll(item, project->bus()) != kBusStuck);
    QVERIFY(item.status());
    QVERIFY(!item.isFinished());
    QCOMPARE(notices.count(), 1);
    QCOMPARE(item.readingPanel()->hasReadings(), readingsShown);
    if (!readingsShown)
        QCOMPARE(item.readingPanel()->powerText(), QString("..."));
    QVERIFY(!item.readingPanel()->hasBill());
    QCOMPARE(barSet(item)->count(), 0);
    restoreSingleMeter();
}

void TestEnergyMeterItem::shortThreePhaseSeasonsAreIgnored()
{
    // The seasons' reply (0xBC) of the three-phase channel, one byte short of its 116.
    SimDevice* device = project->bus().device(quint8(kSubnet), quint8(TestEnergyMeters::kThreePhase));
    auto scratch = std::make_shared<SimDevice>(quint8(kSubnet), quint8(TestEnergyMeters::kThreePhase));
    SimThreePhaseMeter(*scratch).setClock(testEnergyDay());
    // The regular answer is made first and then cut, so the reply is right in all but its length.
    device->setHandler([scratch](const SimFrame& r, quint16& op, QByteArray& c) {
        if (!scratch->answer(r, op, c))
            return false;
        if (r.opcode == Opcode::readMeterData && r.content.size() >= 2 && quint8(r.content[1]) == 0xBC) {
            // Stops the run if the simulator's reply changes its length. Removing one byte would
            // otherwise no longer give the 115 bytes this case is about.
            if (c.size() != 116)
                qFatal("seasons reply of %d bytes", int(c.size()));
            c.chop(1);
        }
        return true;
    });
    // The meter answers in full again for the next cases, also when a check here fails.
    auto restore = qScopeGuard([this, device] {
        // A new meter on the same device takes the place of the cutting handler, and the stored
        // handle is replaced to match.
        SimThreePhaseMeter restored(*device);
        restored.setClock(testEnergyDay());
        meters.threePhase.front() = restored;
    });

    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    EnergyMeterItem item(recordOf("three-phase"), QColor(61, 83, 102));
    item.show();
    item.getStatus(0);
    QVERIFY(tickPoll(item, project->bus()) != kBusStuck);
    QVERIFY(item.status());
    QVERIFY(!item.isFinished());
    QTRY_COMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("1-42 lost connection"));
    QVERIFY(!item.readingPanel()->hasBill());
    QCOMPARE(barSet(item)->count(), 0);
}

void TestEnergyMeterItem::clockWithABadDateCountsAsTheFallbackDay()
{
    // Month 13, day 40: the item takes 2005-05-18 at the received time of day.
    overrideSingleMeter([](const SimFrame& r, quint16& op, QByteArray& c) {
        // Only the clock is answered wrongly. The meter data still comes from the regular answers,
        // so the cycle can finish and the chart shows which month was taken.
        if (r.opcode != Opcode::readDeviceTime)
            return false;
        op = Opcode::reply(Opcode::readDeviceTime);
        c = QByteArray::fromHex("F8180D280E1E00");
        return true;
    });
    EnergyMeterItem item(singleMeterRecord(), QColor(61, 83, 102));
    item.show();
    item.getStatus(0);
    QTRY_VERIFY(item.isFinished());
    // The fallback day lies in May, so the twelve bars run from June to May.
    QCOMPARE(categories(item).last(), QString("May"));
    QCOMPARE(categories(item).first(), QString("Jun"));
    restoreSingleMeter();
}

void TestEnergyMeterItem::lateRepliesOfAnEarlierCycle_data()
{
    // A reply to a query of an earlier cycle, arriving before the steps it depends on: ignored,
    // so that the season in force and its tariff come from this cycle's clock (February, outside
    // the summer of June to September).
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QByteArray>("content");
    QByteArray tierPrices = QByteArray::fromHex("D40000F8");
    // The price of 9.0 is far from the 0.4 expected at the end, so a late reply that was applied
    // would show in ladder[0].
    for (int i = 0; i < 4; ++i)
        tierPrices += QByteArray::fromHex("41100000"); // 9.0
    QTest::newRow("panel tier prices before the clock")
        << "spare panel" << int(TestEnergyMeters::kSparePanel) << int(Opcode::reply(Opcode::readMeterData))
        << tierPrices;
    QTest::newRow("panel clock before the summer range")
        << "spare panel" << int(TestEnergyMeters::kSparePanel) << int(Opcode::reply(Opcode::readDeviceTime))
        << QByteArray::fromHex("F818070A0C0000"); // July
    // Three-phase parameters with a summer of December to March and every price 9.0.
    QByteArray parameters = QByteArray::fromHex("01BCF80000000C030C00455552FF00C801900258");
    for (int i = 0; i < 16; ++i)
        parameters += QByteArray::fromHex("41100000");
    // The parts add up to the full reply length, 20 + 64 + 26 + 6 = 116 bytes. The reply can
    // therefore be refused only because it comes too early, not for being short.
    parameters += QByteArray(26, '\0');
    parameters += QByteArray::fromHex("0096012C01F4");
    QTest::newRow("three-phase parameters before the clock")
        << "three-phase" << int(TestEnergyMeters::kThreePhase) << int(Opcode::reply(Opcode::readMeterData))
        << parameters;
}

void TestEnergyMeterItem::lateRepliesOfAnEarlierCycle()
{
    QFETCH(QString, source);
    QFETCH(int, device);
    QFETCH(int, opcode);
    QFETCH(QByteArray, content);
    SimDevice* meterDevice = project->bus().device(quint8(kSubnet), quint8(device));
    // With the device silent the item stays at its first step, which is the state the late reply
    // has to meet.
    meterDevice->setSilent(true);
    EnergyMeterItem item(recordOf(source), QColor(61, 83, 102));
    item.show();
    item.getStatus(0);
    // Makes sure the first query is out before the late reply is fed in; the reply is handed over
    // without the silent device.
    QVERIFY(project->bus().waitForFrames(1));
    feedReply(kSubnet, device, quint16(opcode), content);
    meterDevice->setSilent(false);
    // The next tick asks again.
    QVERIFY(tickPoll(item, project->bus()) != kBusStuck);
    QVERIFY(item.isFinished());
    // A clock of July, or a summer of December to March, would have given season 0 here.
    QCOMPARE(item.seasonInForce(), 1);
    QCOMPARE(item.getEnergyMeter().ladder[0], 0.4f);
    QCOMPARE(categories(item).last(), QString("Feb"));
}

void TestEnergyMeterItem::hiddenItemIgnoresReplies()
{
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    EnergyMeterItem item(singleMeterRecord(), QColor(61, 83, 102));
    // show() is left out on purpose. The meter answers, but the hidden item does not take the
    // replies and repeats its query until it gives up, as if the meter were lost.
    item.getStatus(0);
    QVERIFY(tickPoll(item, project->bus()) != kBusStuck);
    QVERIFY(item.status());
    QVERIFY(!item.isFinished());
    QVERIFY(project->bus().receivedCount() >= 10);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QString("1-43 lost connection"));
    QVERIFY(!item.readingPanel()->hasReadings());
}

void TestEnergyMeterItem::stopRefreshClearsWhatWasRead()
{
    EnergyMeterItem item(singleMeterRecord(), QColor(61, 83, 102));
    item.show();
    item.getStatus(0);
    // The cycle is complete and its results are checked first, so the empty panel and chart
    // further down are the work of the stop signal.
    QTRY_VERIFY(item.isFinished());
    QCOMPARE(barSet(item)->count(), 12);
    QVERIFY(item.readingPanel()->hasBill());

    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(!item.status());
    QCOMPARE(barSet(item)->count(), 0);
    QCOMPARE(categories(item).size(), 12); // categories and range stay
    QVERIFY(!item.readingPanel()->hasReadings());
    QVERIFY(!item.readingPanel()->hasBill());
    QCOMPARE(item.readingPanel()->powerText(), QString("..."));
    // The count must stay the same over a quiet bus, which shows that no query follows the stop.
    const int sent = project->bus().receivedCount();
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), sent);
}

void TestEnergyMeterItem::energyStripShowsMetersAndCosts()
{
    // The rooms' rows filled into records and shown one item per row, started 100 ms apart.
    QWidget strip;
    auto* column = new QVBoxLayout(&strip);
    QList<EnergyMeterItem*> items;
    for (int room : {TestProject::kLivingRoom, TestProject::kKitchen, TestProject::kBedroom}) {
        auto* item = new EnergyMeterItem(recordOfRoom(room), QColor(61, 83, 102));
        // The layout makes the strip the parent of the item. The strip deletes the items when the
        // function ends, so the list must not.
        column->addWidget(item);
        items << item;
    }
    strip.resize(1400, 1000);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    for (int i = 0; i < items.size(); ++i)
        items[i]->getStatus(i * 100);
    // status() also turns true for an item that gave up, so isFinished() is checked for each one
    // afterwards.
    QTRY_VERIFY(std::all_of(items.begin(), items.end(), [](EnergyMeterItem* it) { return it->status(); }));
    for (EnergyMeterItem* item : items) {
        QVERIFY(item->isFinished());
        QVERIFY(item->readingPanel()->hasReadings());
        QVERIFY(item->readingPanel()->hasBill());
        QVERIFY(!item->readingPanel()->billText().startsWith("0.000"));
        QCOMPARE(barSet(*item)->count(), 12);
        // The vertical range has to reach at least the newest bar, or that bar would be cut off at
        // the top.
        QVERIFY(axisMax(*item) >= barSet(*item)->at(11));
    }
    QVERIFY(!strip.grab().isNull());
}

QTEST_MAIN(TestEnergyMeterItem)
#include "tst_energy_meter_item.moc"
