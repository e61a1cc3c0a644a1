// The energy detail list and the consumption chart against the test project and the simulated
// channels that keep energy data, with "today" fixed at 10 March 2026.

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QValueAxis>
#include <QtTest>
#include <memory>

#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialRadioButton.h"
#include "operate/OperatePages.h"
#include "operate/PageEnergyConsumption.h"
#include "operate/PageEnergyDetail.h"
#include "shell/DetailItem.h"
#include "shell/PageFactory.h"
#include "shell/RefreshingCtrl.h"
#include "sim/SimDevice.h"
#include "sim/SimFrame.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"
#include "support/QuietBus.h"
#include "support/HandTicks.h"
#include "support/TestProject.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectEnergyChannels.h"
#include "support/TestProjectLights.h"

using namespace QtCharts;

namespace
{
// Hands a reply straight to the socket's receive signal, bypassing the simulated bus, so a test
// can choose its content and moment freely. The frame names the device as sender. Receivers get a
// pointer into a local buffer that is valid only during the emit.
void feedReply(int device, const QByteArray& content)
{
    QByteArray frame =
        SimFrame::command(SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost)),
                          quint8(TestProject::kSubnet), quint8(device), 0, Opcode::extendedCommandReply,
                          TestProject::kSubnet, TestProject::kOwnDevice, content);
    emit gl_socket.dataIsComming(reinterpret_cast<quint8*>(frame.data()), frame.size());
}

// Builds the content of a records reply: sub-command, channel index from 0, status, four zero
// bytes, record count, then 7 bytes per record. One record thus makes 8 + 7 = 15 bytes. In these
// tests 0x30 stands for day records and 0x32 for month records.
QByteArray recordsReply(quint8 sub, int channelIndex, const QVector<SimEnergyChannels::Record>& records)
{
    QByteArray c;
    c.append(char(sub));
    c.append(char(channelIndex));
    c.append(char(0xF8));
    c.append(QByteArray(4, '\0'));
    // The count lies at offset 7, where repliesThatDoNotFit() overwrites it. It is a single byte,
    // so a reply can announce at most 255 records.
    c.append(char(records.size()));
    for (const auto& r : records) {
        c.append(char(r.tag));
        // The time goes out as four bytes, highest first, and the value below as two: 6000 is
        // 0x1770 and becomes 0x17, 0x70.
        for (int shift : {24, 16, 8, 0})
            c.append(char((r.time >> shift) & 0xFF));
        c.append(char(r.value >> 8));
        c.append(char(r.value & 0xFF));
    }
    return c;
}

// The axis labels as shown (repeats carry zero-width spaces to stay distinct).
QStringList labelsOf(PageEnergyConsumption* page)
{
    QStringList labels = page->categoryAxis()->categories();
    for (QString& label : labels)
        label.remove(QChar(0x200B));
    return labels;
}

// Bar values from left to right, oldest period first, so last() is today or the current month.
QList<double> barsOf(PageEnergyConsumption* page)
{
    QList<double> values;
    QBarSet* set = page->barSet();
    for (int i = 0; i < set->count(); ++i)
        values << set->at(i);
    return values;
}

quint32 at(int year, int month, int day)
{
    return SimEnergyChannels::timeOf(QDate(year, month, day));
}
} // namespace

// The project and its simulated channels are shared by all cases, and init() resets what the cases
// change in them. The chart page is made per case, on the first enterChart().
class TstEnergyPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pagesRegistered();
    void detailRows_data();
    void detailRows();
    void detailRowOpensChart();
    void monthlyView();
    void axisPeak_data();
    void axisPeak();
    void nothingToDraw_data();
    void nothingToDraw();
    void annualView();
    void priceToggle();
    void otherPeriodIgnored();
    void repliesThatDoNotFit();
    void recordsBeforePowerIgnored();
    void noAnswer();
    void answersToTheTenthSendDrawTheChart();
    void leavingStopsRequests();

private:
    // Enters the chart page; its polls are ticked by hand, so no retry comes into the counts.
    PageEnergyConsumption* enterChart(const QString& address = "1-10-1", int pollMs = kNoTick);

    TestProject* project = nullptr;
    // Refers to the channels added to the project; it is not deleted here and must not be used
    // once the project is gone.
    SimEnergyChannels* channels = nullptr;
    // Null between cases: enterChart() creates the page and cleanup() deletes it.
    PageEnergyConsumption* chart = nullptr;
};

void TstEnergyPages::initTestCase()
{
    project = new TestProject;
    project->bus();
    addTestLights(*project);
    addTestClimate(*project);
    channels = &addTestEnergyChannels(*project);
}

void TstEnergyPages::cleanupTestCase()
{
    delete project;
}

void TstEnergyPages::init()
{
    // Answers to repeated requests of the previous case are delivered before this one starts.
    QVERIFY(waitForQuietBus(project->bus()));
    // nothingToDraw() changes the number of channels, so it is set back to two for each case.
    channels->resize(2);
    channels->fillSample(testEnergyChannelDay().date());
    // The status that the page takes as a valid reply; repliesThatDoNotFit() shows that another
    // one is ignored.
    channels->setStatus(0xF8);
    // Several cases silence the module and leave it so, even when they pass.
    project->bus().device(TestProject::kSubnet, TestEnergyChannels::kModule)->setSilent(false);
    QString name;
    QVERIFY(getCurrentProject(name));
    // priceToggle() overwrites the price with a text that is no number.
    QVERIFY(setProjectNode(name, "electricity_price", "0.5"));
}

// Deleting the page ensures that the next case starts with a fresh one in the monthly view, and
// that late replies find no old page to change.
void TstEnergyPages::cleanup()
{
    delete chart;
    chart = nullptr;
}

// Creates the page on the first call of a case and reuses it after that. The clock and the poll
// interval are set before the enter signal, because entering starts the requests and the period
// shown ends at the clock's day.
PageEnergyConsumption* TstEnergyPages::enterChart(const QString& address, int pollMs)
{
    if (!chart) {
        chart = new PageEnergyConsumption("Energy Consumption", "Energy Consumption", nullptr);
        chart->setClock(testEnergyChannelDay);
        chart->resize(1200, 800);
        chart->show();
    }
    chart->setPollInterval(pollMs);
    // The last part of the address is the channel, counted from 1, so "1-10-1" matches channel
    // index 0 in the replies. The name turns up again in the notices and as the label of the bars.
    emit gl_socket.signalsPageEnter("Ceiling", address);
    return chart;
}

void TstEnergyPages::pagesRegistered()
{
    registerOperatePages();
    for (const char* id : {"Energy Detail", "Energy Consumption"}) {
        std::unique_ptr<MyDialog> page(PageFactory::create(id, id));
        QVERIFY(page);
        // QCOMPARE compares C strings by their text, not by their pointers.
        QCOMPARE(page->metaObject()->className(), PageFactory::className(id).toLatin1().constData());
    }
}

void TstEnergyPages::detailRows_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("addresses");
    // A colour strip gives one row per colour, each with its own channel in the address: R is 1, B
    // is 3 and W is 4.
    QTest::newRow("living lights") << 1 << "0"
                                   << QStringList{"Ceiling", "Colour Strip-R", "Colour Strip-B", "Colour Strip-W",
                                                  "Mood Lamp"}
                                   << QStringList{"1-10-1", "1-11-1", "1-11-3", "1-11-4", "1-12-1"};
    // The colours of one strip may sit on different devices, here 15 and 16, so the address has to
    // be worked out for each colour.
    QTest::newRow("kitchen colours") << 2 << "0" << QStringList{"Kitchen Strip-G", "Kitchen Strip-B"}
                                     << QStringList{"1-15-2", "1-16-1"};
    QTest::newRow("living AC") << 1 << "1" << QStringList{"Living AC"} << QStringList{"1-20-1"};
    // An air conditioner whose model is unknown gives no row at all, rather than a row without a
    // usable address.
    QTest::newRow("bedroom AC, unknown model") << 3 << "1" << QStringList{} << QStringList{};
    QTest::newRow("bedroom floor heat") << 3 << "2" << QStringList{"Bedroom Floor"} << QStringList{"1-30-2"};
    QTest::newRow("other type") << 1 << "5" << QStringList{} << QStringList{};
    // A type that is no number ends up as type 0, so the rows equal those of "living lights".
    QTest::newRow("not a number") << 1 << "x" << QStringList{"Ceiling", "Colour Strip-R", "Colour Strip-B",
                                                            "Colour Strip-W", "Mood Lamp"}
                                  << QStringList{"1-10-1", "1-11-1", "1-11-3", "1-11-4", "1-12-1"};
}

// The rows are read through their effect: each button is clicked, and the name and address are
// taken from arguments 2 and 3 of the page change it asks for.
void TstEnergyPages::detailRows()
{
    QFETCH(int, room);
    QFETCH(QString, type);
    QFETCH(QStringList, names);
    QFETCH(QStringList, addresses);

    PageEnergyDetail page("Energy Detail", "Light Detail", nullptr);
    page.show();
    // A first entry with other rows: the list is rebuilt, not appended to.
    emit gl_socket.signalsPageEnter("3", "2");
    emit gl_socket.signalsPageEnter(QString::number(room), type);
    QStringList gotNames, gotAddresses;
    QSignalSpy opened(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    for (DetailItem* row : page.rows()) {
        QCOMPARE(row->flatButton()->text(), QString("Energy Consumption"));
        row->flatButton()->click();
        QCOMPARE(opened.count(), 1);
        gotNames << opened.first().at(2).toString();
        gotAddresses << opened.first().at(3).toString();
        // Cleared after each row, so that the count of 1 shows that every click opens exactly one
        // page.
        opened.clear();
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotAddresses, addresses);
}

void TstEnergyPages::detailRowOpensChart()
{
    PageEnergyDetail page("Energy Detail", "Light Detail", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("1", "0");
    QSignalSpy opened(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    page.rows().first()->flatButton()->click();
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().at(0).toString(), QString("Energy Consumption"));
    QCOMPARE(opened.first().at(1).toString(), QString("Energy Consumption"));
    page.hide();

    // The chart page opened with those parameters asks the device and draws.
    auto* view = enterChart(opened.first().at(3).toString());
    QTRY_VERIFY(view->isConsumptionReceived());
    // A newly entered page starts in the monthly view, which has 30 bars.
    QCOMPARE(view->barSet()->count(), 30);
}

void TstEnergyPages::monthlyView()
{
    // The energy of a bar is count x ratio / 60000 kWh. At ratio 100 a count of 1200 gives 2, 600
    // gives 1, 3000 gives 5 and 30000 gives 50.
    SimEnergyChannels::Channel& ch = channels->channel(1);
    ch.ratio = 100;
    ch.today = 1200; // 2 kWh
    // Two records for 9 March show which of them is drawn, and 8 February is one day before the
    // period starts. If its 50 kWh counted, the axis could not end at 20.
    ch.days = {{0, at(2026, 3, 9), 1200}, {0, at(2026, 2, 9), 600}, {0, at(2026, 3, 9), 3000},
               {0, at(2026, 2, 8), 30000}};
    // The simulator counts over all cases, so only the difference belongs to this one.
    const int before = channels->powerRequests();

    auto* page = enterChart("1-10-1");
    QTRY_VERIFY(page->isConsumptionReceived());
    QTRY_COMPARE(page->refreshStrip()->statusText(), QString("Refresh Successfully"));
    QCOMPARE(channels->powerRequests(), before + 1);
    // All records are kept, including the second one of a day and the one outside the period; the
    // selection happens when drawing.
    QCOMPARE(page->records().size(), 4);

    QStringList labels;
    // The 30 days end today, on 10 March: 20 days from 9 to 28 February, then "3/1" and nine more
    // in March. Only the first day of a month carries the month number.
    for (int d = 9; d <= 28; ++d)
        labels << QString::number(d);
    labels << "3/1";
    for (int d = 2; d <= 10; ++d)
        labels << QString::number(d);
    QCOMPARE(labelsOf(page), labels);
    QCOMPARE(page->categoryAxis()->count(), 30);

    QList<double> bars = barsOf(page);
    QCOMPARE(bars.size(), 30);
    QCOMPARE(bars.first(), 1.0);  // 9 February
    // Index 29 is today, so index 28 is 9 March.
    QCOMPARE(bars.at(28), 2.0);   // 9 March: the first record of the day
    QCOMPARE(bars.last(), 2.0);   // today, from the power reply
    // Index 10 is 19 February; a day without a record keeps its place with a bar of 0.
    QCOMPARE(bars.at(10), 0.0);
    QCOMPARE(page->barSet()->label(), QString("Ceiling"));
    // Peak 5 (the second record of 9 March); the record of 8 February lies outside.
    QCOMPARE(page->valueAxis()->max(), 20.0);
    QCOMPARE(page->valueAxis()->min(), 0.0);
}

// Each row puts one record in the period and gives the axis top expected for it. The top lies
// above the peak, but not in a fixed ratio: 15 gives 20, 17 gives 24 and 25 gives 40. The annual
// rows repeat this at ten times the size.
void TstEnergyPages::axisPeak_data()
{
    QTest::addColumn<bool>("annual");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("count");      // of the one record in the period
    QTest::addColumn<int>("todayCount"); // of the power reply
    QTest::addColumn<double>("top");
    // count x ratio / 60000 kWh
    QTest::newRow("day 15") << false << 60 << 15000 << 0 << 20.0;
    QTest::newRow("day 17") << false << 60 << 17000 << 0 << 24.0;
    QTest::newRow("day 25") << false << 60 << 25000 << 0 << 40.0;
    // Today's 25 kWh exceed the record's 15, so the top is that of "day 25": the power reply
    // counts towards the peak.
    QTest::newRow("day 15, today 25") << false << 60 << 15000 << 25000 << 40.0;
    QTest::newRow("month 150") << true << 600 << 15000 << 0 << 200.0;
    QTest::newRow("month 170") << true << 600 << 17000 << 0 << 240.0;
    QTest::newRow("month 250") << true << 600 << 25000 << 0 << 400.0;
    // Today would be 600 x 60000 / 60000 = 600 kWh, but the annual view leaves it out and the top
    // stays at 200.
    QTest::newRow("month 150, today not shown") << true << 600 << 15000 << 60000 << 200.0;
}

void TstEnergyPages::axisPeak()
{
    QFETCH(bool, annual);
    QFETCH(int, ratio);
    QFETCH(int, count);
    QFETCH(int, todayCount);
    QFETCH(double, top);
    SimEnergyChannels::Channel& ch = channels->channel(1);
    // Ratio and counts are 16-bit in the simulator, so values in the table must not exceed 65535.
    ch.ratio = quint16(ratio);
    ch.today = quint16(todayCount);
    // The same count goes into the days and the months, so one setup serves both views. Both dates
    // lie inside their period: 1 March within the last 30 days, June 2025 within the last 12
    // months.
    ch.days = {{0, at(2026, 3, 1), quint16(count)}};
    ch.months = {{0, at(2025, 6, 1), quint16(count)}};

    auto* page = enterChart();
    QTRY_VERIFY(page->isConsumptionReceived());
    // The page always enters in the monthly view, so the annual rows go through a first exchange
    // and then start a second one with the click.
    if (annual) {
        page->annualButton()->click();
        QTRY_VERIFY(page->isConsumptionReceived());
        QCOMPARE(page->barSet()->count(), 12);
    }
    QCOMPARE(page->valueAxis()->max(), top);
    // No bar may rise above the axis, or it would be cut off.
    for (double v : barsOf(page))
        QVERIFY(v <= page->valueAxis()->max());
}

void TstEnergyPages::nothingToDraw_data()
{
    // The device answers both requests, but there is nothing to draw.
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("deviceChannels");
    QTest::addColumn<QString>("notice");
    QTest::newRow("no records") << "1-10-1" << 2 << "Ceiling has no consumption records";
    // The module has two channels and the address asks for the third, so the notice names the
    // channel instead of speaking of missing records.
    QTest::newRow("channel beyond the count") << "1-10-3" << 2 << "Ceiling: the device has no channel 3";
    QTest::newRow("no channels") << "1-10-1" << 0 << "Ceiling: the device has no channel 1";
}

void TstEnergyPages::nothingToDraw()
{
    QFETCH(QString, address);
    QFETCH(int, deviceChannels);
    QFETCH(QString, notice);
    channels->resize(deviceChannels);
    channels->channel(1).days.clear();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    auto* page = enterChart(address);
    // The strip folds away without claiming success, and the page says why the chart is empty.
    QTRY_COMPARE(notices.count(), 1);
    QTRY_VERIFY(page->refreshStrip()->isHidden());
    QVERIFY(page->refreshStrip()->statusText() != QString("Refresh Successfully"));
    QCOMPARE(page->barSet()->count(), 0);
    QCOMPARE(notices.first().first().toString(), notice);
    // Once the bus is quiet no further reply can come, so a count that is still 1 shows that the
    // notice is not repeated.
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(notices.count(), 1);
}

void TstEnergyPages::annualView()
{
    SimEnergyChannels::Channel& ch = channels->channel(1);
    ch.ratio = 600; // a count of 100 is 1 kWh
    ch.today = 50000; // not shown in the annual view
    // At ratio 600 these are 60, 30, 50 and 600 kWh. March 2026 appears twice to show that its
    // first record counts, and March 2024 shares only the month with the last bar, so the year has
    // to be compared too.
    ch.months = {{0, at(2025, 4, 1), 6000}, {0, at(2026, 3, 1), 3000}, {0, at(2026, 3, 2), 5000},
                 {0, at(2024, 3, 1), 60000}};
    auto* page = enterChart("1-10-1");
    QTRY_VERIFY(page->isConsumptionReceived());
    // Taken after the monthly exchange, so that the difference covers only the switch of view.
    const int monthRequests = channels->monthRequests();

    page->annualButton()->click();
    QCOMPARE(page->barSet()->count(), 0); // emptied at once
    QTRY_VERIFY(page->isConsumptionReceived());
    QCOMPARE(channels->monthRequests(), monthRequests + 1);

    // Twelve months ending with the current one; April 2025 is the first, as March 2025 would be
    // the thirteenth.
    QStringList labels{"2025/4", "2025/5", "2025/6", "2025/7", "2025/8", "2025/9",
                       "2025/10", "2025/11", "2025/12", "2026/1", "2026/2", "2026/3"};
    QCOMPARE(labelsOf(page), labels);
    const QList<double> bars = barsOf(page);
    QCOMPARE(bars.first(), 60.0);
    QCOMPARE(bars.last(), 30.0); // the first record of the month
    // Index 5 is September 2025, a month without a record.
    QCOMPARE(bars.at(5), 0.0);
    // Peak 60; the 600 kWh of March 2024 lie outside the period.
    QCOMPARE(page->valueAxis()->max(), 200.0);
}

// The button switches between energy and price by redrawing what the page already holds. The
// request counts taken before the clicks must therefore stay the same.
void TstEnergyPages::priceToggle()
{
    SimEnergyChannels::Channel& ch = channels->channel(1);
    ch.ratio = 100;
    ch.today = 1200;
    ch.days = {{0, at(2026, 3, 9), 1200}};
    auto* page = enterChart("1-10-1");
    QTRY_VERIFY(page->isConsumptionReceived());
    const int power = channels->powerRequests(), days = channels->dayRequests();

    page->priceButton()->click();
    QCOMPARE(page->priceButton()->text(), QString("Price"));
    QCOMPARE(barsOf(page).at(28), 1.0); // 2 kWh at 0.5
    QCOMPARE(barsOf(page).last(), 1.0);

    page->priceButton()->click();
    QCOMPARE(page->priceButton()->text(), QString("Consumption[KW/H]"));
    QCOMPARE(barsOf(page).at(28), 2.0);
    QCOMPARE(channels->powerRequests(), power);
    QCOMPARE(channels->dayRequests(), days);

    // No price set: every price bar is 0.
    QString name;
    QVERIFY(getCurrentProject(name));
    QVERIFY(setProjectNode(name, "electricity_price", "none"));
    // The third click shows prices again, now with the new setting: the price is looked up when
    // switching, not kept from the first time.
    page->priceButton()->click();
    for (double v : barsOf(page))
        QCOMPARE(v, 0.0);
}

// Replies are fed after the exchange has ended, so the page already knows the ratio from the power
// reply and can draw records at once. They are judged by period and by channel.
void TstEnergyPages::otherPeriodIgnored()
{
    SimEnergyChannels::Channel& ch = channels->channel(1);
    ch.ratio = 100;
    ch.today = 600;
    ch.days = {{0, at(2026, 3, 9), 1200}};
    auto* page = enterChart();
    QTRY_VERIFY(page->isConsumptionReceived());
    QCOMPARE(page->records().size(), 1);

    // Monthly view shown: a month records reply changes nothing.
    feedReply(TestEnergyChannels::kModule, recordsReply(0x32, 0, {{0, at(2026, 3, 1), 6000}, {0, at(2026, 2, 1), 6000}}));
    QCOMPARE(page->records().size(), 1);
    // Still 1200 x 100 / 60000 = 2; a month record taken by mistake would have changed the records
    // or the bar.
    QCOMPARE(barsOf(page).at(28), 2.0);
    // Another channel's records are ignored too; the channel's own are taken.
    feedReply(TestEnergyChannels::kModule, recordsReply(0x30, 1, {{0, at(2026, 3, 9), 6000}}));
    QCOMPARE(barsOf(page).at(28), 2.0);
    // Index 0 is the page's own channel. The new record replaces the old one, and 6000 x 100 /
    // 60000 gives 10.
    feedReply(TestEnergyChannels::kModule, recordsReply(0x30, 0, {{0, at(2026, 3, 9), 6000}}));
    QCOMPARE(barsOf(page).at(28), 10.0);
}

// A reply whose count does not match its length is dropped as a whole, and the data held before
// stays.
void TstEnergyPages::repliesThatDoNotFit()
{
    channels->channel(1).days = {{0, at(2026, 3, 9), 1200}};
    auto* page = enterChart();
    QTRY_VERIFY(page->isConsumptionReceived());
    const int powers = page->powers().size();

    // Records: a count of 5 with one record behind it.
    QByteArray records = recordsReply(0x30, 0, {{0, at(2026, 3, 9), 6000}});
    // Five records would need 8 + 5 x 7 = 43 bytes, while the reply has 15.
    records[7] = 5;
    feedReply(TestEnergyChannels::kModule, records);
    QCOMPARE(page->records().size(), 1);
    // The old value is still there, so not even the one complete record of the reply was taken.
    QCOMPARE(page->records().first().value, quint16(1200));

    // Power: 3 channels announced, 2 sent.
    QByteArray power = channels->powerContent();
    // In the power reply byte 1 is the status and byte 2 the number of channels.
    power[2] = 3;
    feedReply(TestEnergyChannels::kModule, power);
    QCOMPARE(page->powers().size(), powers);
    // Another status.
    power = channels->powerContent();
    power[1] = char(0xF5);
    // The lower count makes an accepted reply visible, as the list of powers would then change its
    // size.
    power[2] = 1;
    feedReply(TestEnergyChannels::kModule, power);
    QCOMPARE(page->powers().size(), powers);
}

void TstEnergyPages::recordsBeforePowerIgnored()
{
    SimDevice* device = project->bus().device(TestProject::kSubnet, TestEnergyChannels::kModule);
    // Without a power reply the exchange stays in its first step, the state in which early records
    // must be ignored.
    device->setSilent(true);
    auto* page = enterChart("1-10-1");
    QVERIFY(!page->isPowerReceived());
    // A late records reply of an earlier entry: it neither ends the exchange nor draws.
    feedReply(TestEnergyChannels::kModule, recordsReply(0x30, 0, {{0, at(2026, 3, 9), 6000}}));
    QVERIFY(!page->isConsumptionReceived());
    QVERIFY(page->isPolling());
    QCOMPARE(page->barSet()->count(), 0);

    // The device answers again: power first, then records.
    device->setSilent(false);
    // The page's own timer does not tick here, so the second function sends the requests by hand
    // until the records have arrived.
    QVERIFY(tickUntil(project->bus(), [page] { return page->isConsumptionReceived(); }, [page] { page->slotsGetStatus(); }));
    QCOMPARE(page->barSet()->count(), 30);
    QTRY_COMPARE_WITH_TIMEOUT(page->refreshStrip()->statusText(), QString("Refresh Successfully"), 15000);
}

void TstEnergyPages::noAnswer()
{
    project->bus().device(TestProject::kSubnet, TestEnergyChannels::kModule)->setSilent(true);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    auto* page = enterChart();
    QVERIFY(page->refreshStrip()->isVisible());
    // Ticks by hand until the page has used up its retries and reports the lost connection.
    QVERIFY(tickUntil(project->bus(), [&] { return notices.count() == 1; }, [page] { page->slotsGetStatus(); }));
    QCOMPARE(notices.first().first().toString(), QString("Ceiling lost connection"));
    // Giving up has to end the polling as well, or requests would go on after the notice.
    QVERIFY(!page->isPolling());
    QTRY_VERIFY(page->refreshStrip()->isHidden());
    // The strip folds away after a failure too, so its text is what tells the two outcomes apart.
    QVERIFY(page->refreshStrip()->statusText() != QString("Refresh Successfully"));
    QCOMPARE(page->barSet()->count(), 0);
}

// The module answers only the tenth send of every request; the strip's check may come between
// that send and its answer. The power's answer moves the read on to the records, whose answer
// draws the chart, and the refresh ends as a success with no notice.
void TstEnergyPages::answersToTheTenthSendDrawTheChart()
{
    SimDevice* device = project->bus().device(TestProject::kSubnet, TestEnergyChannels::kModule);
    // Runs on every way out, including a failed check that returns early. The module is shared,
    // and init() does not undo this setting.
    const auto restore = qScopeGuard([device] { device->keepReplies(); });
    device->answerOnlyEvery(Opcode::extendedCommand, 10);
    // The bus counts over all cases, so the start value is subtracted below.
    const int before = project->bus().receivedCount(Opcode::extendedCommand);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    auto* page = enterChart();
    // Also stops when the page gives up, so a failure shows in the next check instead of ticking
    // on to the limit of 30.
    QVERIFY(tickUntil(
        project->bus(), [page] { return page->isConsumptionReceived() || !page->isPolling(); },
        [page] {
            // The order matters: the send comes first and the strip's check right after it, so the
            // check falls between the tenth send and its answer.
            page->slotsGetStatus();
            page->finishRefresh();
        },
        30));
    QVERIFY(page->isConsumptionReceived());
    // Ten sends for the power and ten for the records: an answer on the last send leaves the next
    // request its full number of tries.
    QCOMPARE(project->bus().receivedCount(Opcode::extendedCommand) - before, 20);
    QVERIFY(page->barSet()->count() > 0);
    QCOMPARE(notices.count(), 0);
    QTRY_COMPARE(page->refreshStrip()->statusText(), QString("Refresh Successfully"));
}

void TstEnergyPages::leavingStopsRequests()
{
    // A silent module keeps the exchange open, so only the stop signal can end the polling.
    project->bus().device(TestProject::kSubnet, TestEnergyChannels::kModule)->setSilent(true);
    auto* page = enterChart();
    QVERIFY(page->isPolling());
    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(!page->isPolling());
    // The retry counter is cleared too, so that a later entry starts with its full number of
    // tries.
    QCOMPARE(page->retries(), 0);
}

QTEST_MAIN(TstEnergyPages)
#include "tst_energy_pages.moc"
