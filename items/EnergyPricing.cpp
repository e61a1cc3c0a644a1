/*
 * Works out energy prices, monthly costs and chart scales from plain arguments, keeping no state
 * between calls. energyMonthlyCosts turns neighbouring counter rows into monthly use, picks the
 * tariff by season and adds up tier cost, time cost and fixed charge. The price at this moment
 * takes another path: energyPriceByTime finds the running slot, and energyPriceInForce joins its
 * price with that of the tier.
 */
#include "EnergyPricing.h"

#include <QtGlobal>

#include <algorithm>

// Gives 0 inside the summer range and 1 outside, both end months included. A start after the end
// wraps over the new year: with 10 to 3, months 12 and 1 are inside.
int energySeasonOfMonth(int month, int summerStartMonth, int summerEndMonth)
{
    bool inside = false;
    if (summerStartMonth > summerEndMonth)
        inside = month >= summerStartMonth || month <= summerEndMonth;
    else
        inside = month >= summerStartMonth && month <= summerEndMonth;
    return inside ? 0 : 1;
}

// Steps back with a wrap from 1 to 12: three months before 2 is 11.
int energyMonthBefore(int month, int back)
{
    int m = month;
    for (int i = 0; i < back; ++i)
        m = m <= 1 ? 12 : m - 1;
    return m;
}

// Sorts the bounds and raises low ones, so that no tier has a negative width. {300, 100, 200}
// becomes {100, 200, 300}; {0, 0, 0} with firstAtLeastOne becomes {1, 1, 1}.
void energyOrderTierBounds(const int in[3], int out[3], bool firstAtLeastOne)
{
    int b[3] = {in[0], in[1], in[2]};
    std::sort(b, b + 3);
    b[0] = std::max(b[0], firstAtLeastOne ? 1 : 0);
    for (int i = 1; i < 3; ++i)
        b[i] = std::max(b[i], b[i - 1]);
    std::copy(b, b + 3, out);
}

// Use equal to a bound already belongs to the tier above it.
float energyTierPrice(float use, const float prices[4], const int bounds[3])
{
    int b[3];
    energyOrderTierBounds(bounds, b, false);
    if (use < float(b[0]))
        return prices[0];
    if (use < float(b[1]))
        return prices[1];
    if (use < float(b[2]))
        return prices[2];
    return prices[3];
}

// Charges each tier only for the part of the use inside it. With bounds 100, 200, 300 and prices
// 1, 2, 3, 4, a use of 250 costs 100 + 200 + 150 = 450.
float energyTierCost(float use, const float prices[4], const int bounds[3])
{
    int bi[3];
    energyOrderTierBounds(bounds, bi, false);
    const float b0 = float(bi[0]), b1 = float(bi[1]), b2 = float(bi[2]);
    if (use < b0)
        return use * prices[0];
    if (use < b1)
        return b0 * prices[0] + (use - b0) * prices[1];
    if (use < b2)
        return b0 * prices[0] + (b1 - b0) * prices[1] + (use - b1) * prices[2];
    return b0 * prices[0] + (b1 - b0) * prices[1] + (b2 - b1) * prices[2] + (use - b2) * prices[3];
}

// Entry 0 is left out: it is the use that the tiers price, while entries 1 to 4 belong to the four
// time prices.
float energyTimeCost(const float use[5], const float prices[4])
{
    return use[1] * prices[0] + use[2] * prices[1] + use[3] * prices[2] + use[4] * prices[3];
}

float energyPriceByTime(const tariffSlot table[10], const float prices[4], int hour, int minute)
{
    tariffSlot used[10];
    int n = 0;
    // Kind 0 marks an empty slot, which must not count as a start at 0:00.
    for (int i = 0; i < 10; ++i) {
        if (table[i].kind != 0)
            used[n++] = table[i];
    }
    if (n == 0)
        return 0;
    // Bubble sort by start; equal starts keep their order.
    for (int pass = 0; pass < n - 1; ++pass) {
        for (int i = 0; i < n - 1 - pass; ++i) {
            if (used[i].hour * 60 + used[i].minute > used[i + 1].hour * 60 + used[i + 1].minute)
                std::swap(used[i], used[i + 1]);
        }
    }
    const int now = hour * 60 + minute;
    int current = n - 1; // before the first start: the slot running since the day before
    // The last start not after now wins. With slots at 7:00 and 22:00, 23:00 falls in the second,
    // and so does 3:00.
    for (int i = 0; i < n; ++i) {
        if (used[i].hour * 60 + used[i].minute <= now)
            current = i;
    }
    const int kind = used[current].kind;
    return kind >= 1 && kind <= 4 ? prices[kind - 1] : 0.0f;
}

float energyPriceInForce(int calculationType, float monthUse, const float tierPrices[4], const int tierBounds[3],
                         float timePrice)
{
    const float tier = energyTierPrice(monthUse, tierPrices, tierBounds);
    if (calculationType == 1)
        return timePrice;
    if (calculationType == 2)
        return tier + timePrice;
    return tier;
}

void energyMonthlyCosts(const energyCostInput& input, int todayMonth, historyRecord out[12])
{
    static const float kNoPrices[4] = {0, 0, 0, 0};
    const bool fromDevice = input.type != 1;
    for (int m = 0; m < 12; ++m) {
        const int month = energyMonthBefore(todayMonth, m);
        float use[5];
        bool negative = false;
        // Thirteen rows give twelve differences, so m + 1 stays within the table.
        for (int i = 0; i < 5; ++i) {
            use[i] = input.totalBlocks[m][i] - input.totalBlocks[m + 1][i];
            if (use[i] < 0)
                negative = true;
        }
        // One counter running backwards voids the whole month, which then costs only the fixed
        // charge.
        if (negative)
            std::fill(use, use + 5, 0.0f);

        const energyTariff* tariff = &input.inForce;
        const float* timePrices = input.inForce.timePrices;
        if (fromDevice) {
            // Each month is priced by its own season, not by today's.
            if (energySeasonOfMonth(month, input.summerStartMonth, input.summerEndMonth) != input.seasonIndex)
                tariff = &input.other;
            timePrices = tariff->timePrices;
        } else {
            timePrices = kNoPrices;
        }
        int bounds[3];
        energyOrderTierBounds(tariff->tierBounds, bounds, fromDevice);

        const float tierCost = energyTierCost(use[0], tariff->tierPrices, bounds);
        const float timeCost = energyTimeCost(use, timePrices);
        float cost = tierCost;
        if (input.calculationType == 1)
            cost = timeCost;
        else if (input.calculationType == 2)
            cost = tierCost + timeCost;
        out[m].month = month;
        out[m].cost = cost + input.fixedCharge;
    }
}

namespace
{
// The axis step rules shared by the cost and consumption charts.
double stepAxisEnd(double n, double base, bool fiveHundredFrom500)
{
    // Rounds up to the next step, then adds a fifth if n lies above 80 percent of it: 1200 gives
    // 2000, but 1900 gives 2400.
    double top = base;
    if (n > 5000)
        top = int(n / 5000) * 5000 + 5000;
    else if (n > 1000)
        top = int(n / 1000) * 1000 + 1000;
    else if (fiveHundredFrom500 ? n >= 500 : n > 500)
        top = int(n / 500) * 500 + 500;
    else if (n > base)
        top = int(n / base) * base + base;
    return 0.8 * top < n ? 1.2 * top : top;
}
} // namespace

double energyChartAxisEnd(float largestCost)
{
    return stepAxisEnd(std::max(0.0f, largestCost), 200, false);
}

double energyOfCount(quint32 count, quint32 ratio)
{
    // Converting before multiplying avoids 32-bit overflow.
    return double(count) * double(ratio) / 60000.0;
}

double energyConsumptionAxisEnd(double peak, double base)
{
    // stepAxisEnd divides by base, so it must be positive.
    if (base <= 0)
        base = 20;
    return stepAxisEnd(std::max(0.0, peak), base, true);
}

const char* energyMonthShortName(int month)
{
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("EnergyMeterItem", "Jan"), QT_TRANSLATE_NOOP("EnergyMeterItem", "Feb"),
        QT_TRANSLATE_NOOP("EnergyMeterItem", "Mar"), QT_TRANSLATE_NOOP("EnergyMeterItem", "Apr"),
        QT_TRANSLATE_NOOP("EnergyMeterItem", "May"), QT_TRANSLATE_NOOP("EnergyMeterItem", "Jun"),
        QT_TRANSLATE_NOOP("EnergyMeterItem", "Jul"), QT_TRANSLATE_NOOP("EnergyMeterItem", "Aug"),
        QT_TRANSLATE_NOOP("EnergyMeterItem", "Sep"), QT_TRANSLATE_NOOP("EnergyMeterItem", "Oct"),
        QT_TRANSLATE_NOOP("EnergyMeterItem", "Nov")};
    // Month 12 and numbers out of range both give "Dec".
    return month >= 1 && month <= 11 ? names[month - 1] : QT_TRANSLATE_NOOP("EnergyMeterItem", "Dec");
}
