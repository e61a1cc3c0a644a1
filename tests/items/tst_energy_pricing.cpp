// Pricing of energy meters: seasons, tiers, time-of-use slots, monthly costs, chart scale.

#include <QtTest>

#include "items/EnergyPricing.h"

namespace
{
// Counters of a metering point whose every month used `use` kWh (kinds split 40/30/20/10).
void evenBlocks(energyCostInput& in, float use)
{
    // Index 0 is the month's total and indexes 1 to 4 are the four kinds, whose shares add up to
    // that total.
    const float share[5] = {1.0f, 0.4f, 0.3f, 0.2f, 0.1f};
    // Block 0 is the newest reading and block 12 the oldest, so a month's use is one block minus
    // the next. With use 100 the totals of blocks 0 and 1 are 6200 and 6100, a difference of 100.
    for (int b = 0; b < 13; ++b) {
        for (int i = 0; i < 5; ++i)
            in.totalBlocks[b][i] = 5000.0f + use * share[i] * float(12 - b);
    }
}

// Copies as many values as each list holds, so the lists must fit the arrays. The callers pass
// four tier prices, three bounds and four time prices.
void setTariff(energyTariff& t, std::initializer_list<float> tier, std::initializer_list<int> bounds,
               std::initializer_list<float> time)
{
    std::copy(tier.begin(), tier.end(), t.tierPrices);
    std::copy(bounds.begin(), bounds.end(), t.tierBounds);
    std::copy(time.begin(), time.end(), t.timePrices);
}
} // namespace

// Qt Test runs the private slots as test cases, and a slot ending in _data supplies the rows for
// the case of the same name.
class TestEnergyPricing : public QObject
{
    Q_OBJECT
private slots:
    void season_data();
    void season();
    void monthBefore();
    void tierCost_data();
    void tierCost();
    void tierPrice_data();
    void tierPrice();
    void priceByTime_data();
    void priceByTime();
    void priceInForce();
    void axisEnd_data();
    void axisEnd();
    void consumptionAxisEnd_data();
    void consumptionAxisEnd();
    void energyOfCounts();
    void monthNames();
    void monthlyCostsFollowTheSeason();
    void meterReadFromRecordIgnoresSeasonAndTimePrices();
    void negativeUseCountsAsNone();
    void timeAndBothCalculations();
    void unorderedBoundsNeverPriceANegativeBand();
};

void TestEnergyPricing::season_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("season");
    // Season 0 is the range from start to end with both end months included, and season 1 is the
    // rest of the year.
    QTest::newRow("inside plain range") << 7 << 6 << 9 << 0;
    QTest::newRow("first month") << 6 << 6 << 9 << 0;
    QTest::newRow("last month") << 9 << 6 << 9 << 0;
    QTest::newRow("outside plain range") << 10 << 6 << 9 << 1;
    // A start later than the end wraps over the new year: with 11 to 3, January counts as inside
    // because 1 is not past 3, and November because it is the start itself.
    QTest::newRow("over the year, january") << 1 << 11 << 3 << 0;
    QTest::newRow("over the year, november") << 11 << 11 << 3 << 0;
    QTest::newRow("over the year, june") << 6 << 11 << 3 << 1;
    QTest::newRow("over the year, april") << 4 << 11 << 3 << 1;
}

void TestEnergyPricing::season()
{
    QFETCH(int, month);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, season);
    QCOMPARE(energySeasonOfMonth(month, start, end), season);
}

void TestEnergyPricing::monthBefore()
{
    QCOMPARE(energyMonthBefore(2, 0), 2);
    QCOMPARE(energyMonthBefore(2, 1), 1);
    // Going back past January wraps to December: 2 - 2 gives 0, which stands for month 12. In the
    // same way 2 - 11 gives -9, which becomes 3.
    QCOMPARE(energyMonthBefore(2, 2), 12);
    QCOMPARE(energyMonthBefore(1, 7), 6);
    QCOMPARE(energyMonthBefore(2, 11), 3);
}

void TestEnergyPricing::tierCost_data()
{
    QTest::addColumn<float>("use");
    QTest::addColumn<QVector<float>>("prices");
    QTest::addColumn<QVector<int>>("bounds");
    QTest::addColumn<float>("cost");
    const QVector<float> ladder = {1, 2, 3, 4};
    // Each band is charged at its own price: 520 at 1, the next 680 at 2 and the last 300 at 3
    // give 520 + 1360 + 900 = 2780.
    QTest::newRow("worked value") << 1500.0f << ladder << QVector<int>{520, 1200, 2000} << 2780.0f;
    QTest::newRow("first band") << 100.0f << ladder << QVector<int>{520, 1200, 2000} << 100.0f;
    QTest::newRow("second band") << 600.0f << ladder << QVector<int>{520, 1200, 2000} << 680.0f;
    // Use above the last bound falls to the fourth price: 520 + 1360 + 2400 for the full bands,
    // plus 100 at 4, is 4680.
    QTest::newRow("top band") << 2100.0f << ladder << QVector<int>{520, 1200, 2000} << 4680.0f;
    QTest::newRow("flat price") << 1500.0f << QVector<float>{0.5f, 0.5f, 0.5f, 0.5f}
                                << QVector<int>{520, 1200, 2000} << 750.0f;
    // Repeating the third price in the fourth place makes the last bound irrelevant: 100 + 200 +
    // 150 at 3 is 750.
    QTest::newRow("three tiers") << 350.0f << QVector<float>{1, 2, 3, 3} << QVector<int>{100, 200, 300}
                                 << 750.0f;
    // Bounds are put in ascending order before pricing while the prices keep their places, so this
    // and the next row cost the same as the ordered ladder.
    QTest::newRow("unordered ladder") << 1500.0f << ladder << QVector<int>{1200, 2000, 520} << 2780.0f;
    QTest::newRow("descending ladder") << 1500.0f << ladder << QVector<int>{2000, 1200, 520} << 2780.0f;
    QTest::newRow("no use") << 0.0f << ladder << QVector<int>{520, 1200, 2000} << 0.0f;
}

void TestEnergyPricing::tierCost()
{
    QFETCH(float, use);
    QFETCH(QVector<float>, prices);
    QFETCH(QVector<int>, bounds);
    QFETCH(float, cost);
    QCOMPARE(energyTierCost(use, prices.constData(), bounds.constData()), cost);
}

void TestEnergyPricing::tierPrice_data()
{
    QTest::addColumn<float>("use");
    QTest::addColumn<QVector<int>>("bounds");
    QTest::addColumn<float>("price");
    QTest::newRow("below first") << 519.0f << QVector<int>{520, 1200, 2000} << 1.0f;
    // A use equal to a bound already belongs to the tier above it. This is the price of the tier
    // reached, not the cost summed over the bands.
    QTest::newRow("at first") << 520.0f << QVector<int>{520, 1200, 2000} << 2.0f;
    QTest::newRow("third") << 1500.0f << QVector<int>{520, 1200, 2000} << 3.0f;
    QTest::newRow("top") << 2000.0f << QVector<int>{520, 1200, 2000} << 4.0f;
    QTest::newRow("unordered") << 1500.0f << QVector<int>{2000, 520, 1200} << 3.0f;
}

void TestEnergyPricing::tierPrice()
{
    QFETCH(float, use);
    QFETCH(QVector<int>, bounds);
    QFETCH(float, price);
    const float prices[4] = {1, 2, 3, 4};
    QCOMPARE(energyTierPrice(use, prices, bounds.constData()), price);
}

void TestEnergyPricing::priceByTime_data()
{
    QTest::addColumn<QVector<int>>("slotTable"); // kind, hour, minute triples
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<float>("price");
    const QVector<int> dayNight = {1, 8, 0, 2, 22, 0};
    // Before the first start of the day the last slot still runs on from the previous evening, so
    // 6:30 takes the night price that began at 22:00.
    QTest::newRow("before the first start") << dayNight << 6 << 30 << 20.0f;
    QTest::newRow("at the first start") << dayNight << 8 << 0 << 10.0f;
    QTest::newRow("day") << dayNight << 21 << 59 << 10.0f;
    QTest::newRow("night") << dayNight << 23 << 0 << 20.0f;
    QTest::newRow("slots out of order") << QVector<int>{2, 22, 0, 3, 12, 0, 1, 8, 0} << 13 << 0 << 30.0f;
    // Kind 0 marks an empty slot. If it counted, the one at 10:00 would be in force at 10:30 in
    // place of kind 4 from 9:00.
    QTest::newRow("empty slots skipped") << QVector<int>{0, 1, 0, 4, 9, 0, 0, 10, 0} << 10 << 30 << 40.0f;
    // Of two slots with the same start, the one later in the table wins, so the sort must keep
    // their order.
    QTest::newRow("equal starts keep order") << QVector<int>{1, 8, 0, 3, 8, 0} << 9 << 0 << 30.0f;
    QTest::newRow("no slots") << QVector<int>{} << 12 << 0 << 0.0f;
    // Kinds run from 1 to 4. Kind 5 has no entry in the price array and must give 0 rather than
    // index past it.
    QTest::newRow("unknown kind") << QVector<int>{5, 0, 0} << 12 << 0 << 0.0f;
}

void TestEnergyPricing::priceByTime()
{
    QFETCH(QVector<int>, slotTable);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(float, price);
    // Rows fill just the first entries. The others keep the defaults of tariffSlot, which must
    // count as empty for the expected prices to hold.
    tariffSlot table[10];
    for (int i = 0; i * 3 + 2 < slotTable.size(); ++i)
        table[i] = {slotTable[i * 3], slotTable[i * 3 + 1], slotTable[i * 3 + 2]};
    // Kind k is priced by entry k - 1, so kind 3 costs 30.
    const float prices[4] = {10, 20, 30, 40};
    QCOMPARE(energyPriceByTime(table, prices, hour, minute), price);
}

void TestEnergyPricing::priceInForce()
{
    const float tiers[4] = {1, 2, 3, 4};
    const int bounds[3] = {520, 1200, 2000};
    // Calculation 0 takes the tier price, 1 the time price and 2 their sum. A use of 600 lies
    // between 520 and 1200, so the tier price is 2 and the sum 2.5.
    QCOMPARE(energyPriceInForce(0, 600, tiers, bounds, 0.5f), 2.0f);
    QCOMPARE(energyPriceInForce(1, 600, tiers, bounds, 0.5f), 0.5f);
    QCOMPARE(energyPriceInForce(2, 600, tiers, bounds, 0.5f), 2.5f);
}

void TestEnergyPricing::axisEnd_data()
{
    QTest::addColumn<float>("largest");
    QTest::addColumn<double>("end");
    // The axis never ends below 200 in these rows, even for zero or negative input, so the chart
    // keeps a usable scale.
    QTest::newRow("nothing") << 0.0f << 200.0;
    QTest::newRow("negative") << -50.0f << 200.0;
    QTest::newRow("150") << 150.0f << 200.0;
    // 180 would fit under 200, yet the axis moves up to 240, because some room is kept above the
    // largest value.
    QTest::newRow("180") << 180.0f << 240.0;
    QTest::newRow("350") << 350.0f << 480.0;
    QTest::newRow("600") << 600.0f << 1000.0;
    QTest::newRow("4200") << 4200.0f << 6000.0;
    QTest::newRow("12000") << 12000.0f << 15000.0;
}

void TestEnergyPricing::axisEnd()
{
    QFETCH(float, largest);
    QFETCH(double, end);
    QCOMPARE(energyChartAxisEnd(largest), end);
}

void TestEnergyPricing::consumptionAxisEnd_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("end");
    QTest::newRow("days 0") << 20.0 << 0.0 << 20.0;
    QTest::newRow("days 15") << 20.0 << 15.0 << 20.0;
    QTest::newRow("days 17") << 20.0 << 17.0 << 24.0;
    QTest::newRow("days 20") << 20.0 << 20.0 << 24.0;
    QTest::newRow("days 25") << 20.0 << 25.0 << 40.0;
    // The month rows repeat the day rows at ten times the scale: 150, 170 and 250 on base 200
    // match 15, 17 and 25 on base 20.
    QTest::newRow("months 150") << 200.0 << 150.0 << 200.0;
    QTest::newRow("months 170") << 200.0 << 170.0 << 240.0;
    QTest::newRow("months 250") << 200.0 << 250.0 << 400.0;
    QTest::newRow("500 from 500") << 200.0 << 500.0 << 1000.0;
    QTest::newRow("700") << 20.0 << 700.0 << 1000.0;
    QTest::newRow("1000") << 200.0 << 1000.0 << 1500.0;
    QTest::newRow("4500") << 20.0 << 4500.0 << 6000.0;
    QTest::newRow("5000") << 200.0 << 5000.0 << 7200.0;
}

void TestEnergyPricing::consumptionAxisEnd()
{
    QFETCH(double, base);
    QFETCH(double, peak);
    QFETCH(double, end);
    // The function takes the peak first and the base second, the reverse of the column order
    // above.
    QCOMPARE(energyConsumptionAxisEnd(peak, base), end);
}

void TestEnergyPricing::energyOfCounts()
{
    // The product of both arguments is divided by 60000, so 1200 * 100 gives 2. The largest
    // product below, 4294836225, does not fit a signed 32-bit integer.
    QCOMPARE(energyOfCount(1200, 100), 2.0);
    QCOMPARE(energyOfCount(0, 65535), 0.0);
    // Both factors at their largest: no overflow.
    QCOMPARE(energyOfCount(65535, 65535), 65535.0 * 65535.0 / 60000.0);
}

void TestEnergyPricing::monthNames()
{
    QCOMPARE(QString(energyMonthShortName(1)), QString("Jan"));
    QCOMPARE(QString(energyMonthShortName(11)), QString("Nov"));
    QCOMPARE(QString(energyMonthShortName(12)), QString("Dec"));
    // Month 0, as reached by stepping back from January, reads as December.
    QCOMPARE(QString(energyMonthShortName(0)), QString("Dec"));
}

void TestEnergyPricing::monthlyCostsFollowTheSeason()
{
    // Summer from November to March, today in January: June (seven months back) is
    // priced with the other season's tariff.
    energyCostInput in;
    in.type = 0;
    in.summerStartMonth = 11;
    in.summerEndMonth = 3;
    // seasonIndex names the season that the inForce tariff belongs to. Months of the other season
    // are priced with the other tariff.
    in.seasonIndex = energySeasonOfMonth(1, 11, 3);
    QCOMPARE(in.seasonIndex, 0);
    setTariff(in.inForce, {1, 1, 1, 1}, {520, 1200, 2000}, {0, 0, 0, 0});
    setTariff(in.other, {2, 2, 2, 2}, {520, 1200, 2000}, {0, 0, 0, 0});
    in.fixedCharge = 7;
    evenBlocks(in, 100);
    historyRecord out[12];
    energyMonthlyCosts(in, 1, out);
    QCOMPARE(out[0].month, 1);
    // Entry m of the output lies m months back, with entry 0 the current month. Here 100 kWh at 1
    // plus the fixed charge of 7 is 107.
    QCOMPARE(out[0].cost, 107.0f);
    QCOMPARE(out[7].month, 6);
    QCOMPARE(out[7].cost, 207.0f);
    QCOMPARE(out[2].month, 11);
    QCOMPARE(out[2].cost, 107.0f);
    // October is the first month back outside the 11 to 3 range, so its price changes to 2 and the
    // cost to 207.
    QCOMPARE(out[3].month, 10);
    QCOMPARE(out[3].cost, 207.0f);
}

void TestEnergyPricing::meterReadFromRecordIgnoresSeasonAndTimePrices()
{
    energyCostInput in;
    in.type = 1;
    in.calculationType = 0;
    in.summerStartMonth = 6;
    in.summerEndMonth = 9;
    in.seasonIndex = 1;
    setTariff(in.inForce, {1, 2, 3, 4}, {520, 1200, 2000}, {9, 9, 9, 9});
    // These prices and the time prices of 9 are decoys. August lies in season 0 while seasonIndex
    // is 1, so a choice by season would take the 50s and miss 2780 + 5.
    setTariff(in.other, {50, 50, 50, 50}, {1, 2, 3}, {9, 9, 9, 9});
    in.fixedCharge = 5;
    evenBlocks(in, 1500);
    historyRecord out[12];
    energyMonthlyCosts(in, 8, out);
    for (int m = 0; m < 12; ++m)
        QCOMPARE(out[m].cost, 2785.0f);
}

void TestEnergyPricing::negativeUseCountsAsNone()
{
    energyCostInput in;
    in.type = 1;
    setTariff(in.inForce, {1, 2, 3, 4}, {520, 1200, 2000}, {0, 0, 0, 0});
    in.fixedCharge = 5;
    evenBlocks(in, 100);
    // A meter exchanged three months back: one kind counter went down.
    in.totalBlocks[3][2] = in.totalBlocks[4][2] - 1;
    historyRecord out[12];
    energyMonthlyCosts(in, 6, out);
    // Block 3 minus block 4 is -1 for one kind, which voids the whole month although its total
    // still rose by 100. The fixed charge alone remains.
    QCOMPARE(out[3].cost, 5.0f);
    // The neighbouring month shares the altered block, but its total is untouched and no kind is
    // negative, so it costs 100 + 5 as usual.
    QCOMPARE(out[2].cost, 105.0f);
    QVERIFY(out[2].cost > 0);
}

void TestEnergyPricing::timeAndBothCalculations()
{
    energyCostInput in;
    in.type = 2;
    in.summerStartMonth = 6;
    in.summerEndMonth = 9;
    in.seasonIndex = 1;
    setTariff(in.inForce, {1, 1, 1, 1}, {520, 1200, 2000}, {1, 2, 3, 4});
    setTariff(in.other, {1, 1, 1, 1}, {520, 1200, 2000}, {1, 1, 1, 1});
    evenBlocks(in, 100); // kinds 40, 30, 20, 10
    historyRecord out[12];
    in.calculationType = 1;
    energyMonthlyCosts(in, 2, out);
    // Each kind is charged at its own time price: 40 at 1, 30 at 2, 20 at 3 and 10 at 4, which is
    // 200.
    QCOMPARE(out[0].cost, 40.0f + 60.0f + 60.0f + 40.0f);
    in.calculationType = 2;
    energyMonthlyCosts(in, 2, out);
    // Calculation 2 adds the tier cost of the total, 100 at 1, to the 200 from the time prices.
    QCOMPARE(out[0].cost, 100.0f + 200.0f);
}

void TestEnergyPricing::unorderedBoundsNeverPriceANegativeBand()
{
    const float prices[4] = {1, 2, 3, 4};
    // The ladders cover descending, zero, negative and equal bounds, any of which could yield a
    // band of negative width if taken as given.
    const QVector<QVector<int>> ladders = {{2000, 1200, 520}, {0, 0, 5}, {-3, 10, 5}, {300, 300, 100}};
    for (const QVector<int>& ladder : ladders) {
        QCOMPARE(energyTierCost(0, prices, ladder.constData()), 0.0f);
        float last = 0;
        for (float use = 0; use <= 2500; use += 50) {
            const float cost = energyTierCost(use, prices, ladder.constData());
            // More use may never cost less. A band priced with a negative width would show up here
            // as a drop between two steps of 50.
            QVERIFY2(cost >= last, qPrintable(QString("ladder %1 at %2").arg(ladder[0]).arg(use)));
            last = cost;
        }
    }
    // The panel's rule: a first bound of 0 or less counts as 1, and the ladder still ascends.
    int ordered[3];
    const int raw[3] = {0, 0, 5};
    // With true the first bound is raised from 0 to 1, and the second is then lifted to 1 as well,
    // so that it does not fall below the first.
    energyOrderTierBounds(raw, ordered, true);
    QCOMPARE(ordered[0], 1);
    QCOMPARE(ordered[1], 1);
    QCOMPARE(ordered[2], 5);
    const int unsorted[3] = {1200, 520, 2000};
    energyOrderTierBounds(unsorted, ordered, false);
    QCOMPARE(ordered[0], 520);
    QCOMPARE(ordered[1], 1200);
    QCOMPARE(ordered[2], 2000);
}

// The pricing functions need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestEnergyPricing)
#include "tst_energy_pricing.moc"
