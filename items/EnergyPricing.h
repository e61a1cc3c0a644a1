#pragma once

// Pricing of an energy metering point: seasons, tier and time-of-use prices, the cost of
// each of the last twelve months and the scale of the cost chart. Pure functions: "today"
// (the month and time of day the costs are computed for) is always an argument, taken by
// the energy meter item from the meter's own clock.

#include <QString>
#include <QtGlobal>

// One bar of the cost chart.
struct historyRecord {
    int month = 0;   // calendar month 1-12
    float cost = 0;  // the month's cost in the meter's money unit
};

// One time-of-use slot: from hour:minute on, the price of slot kind 1-4 applies (0 = empty).
struct tariffSlot {
    int kind = 0;
    int hour = 0;
    int minute = 0;
};

// The tariff of one season.
struct energyTariff {
    float tierPrices[4] = {0, 0, 0, 0};
    int tierBounds[3] = {0, 0, 0}; // kWh
    float timePrices[4] = {0, 0, 0, 0};
};

// Everything the monthly costs are computed from.
struct energyCostInput {
    int type = 0;            // 0 panel, 1 meters of the record, 2 three-phase meter
    int calculationType = 0; // 0 tier, 1 time of use, 2 both
    int seasonIndex = 0;     // season in force: 0 summer, 1 the rest of the year
    int summerStartMonth = 0;
    int summerEndMonth = 0;
    energyTariff inForce;    // the tariff of seasonIndex
    energyTariff other;      // the tariff of the other season
    float fixedCharge = 0;   // added to every month (rental or the project's price)
    float totalBlocks[13][5] = {}; // consumption blocks 3..15: total, kinds 1-4 (kWh)
};

// Season of a month: 0 inside the summer range (which may run over the turn of the year),
// 1 outside it.
int energySeasonOfMonth(int month, int summerStartMonth, int summerEndMonth);

// The month number `back` months before `month` (12 follows 1).
int energyMonthBefore(int month, int back);

// Tier bounds put in ascending order (a ladder entered out of order would otherwise price
// a negative band); a bound below 0 counts as 0, and with firstAtLeastOne a first bound of
// 0 or less counts as 1. The result never descends.
void energyOrderTierBounds(const int in[3], int out[3], bool firstAtLeastOne);

// Price per kWh of the tier that a month's use falls in.
float energyTierPrice(float use, const float prices[4], const int bounds[3]);
// Cost of a month's use over the tier ladder.
float energyTierCost(float use, const float prices[4], const int bounds[3]);
// Cost of the time-of-use kinds 1-4 (use[1..4]) at prices[0..3].
float energyTimeCost(const float use[5], const float prices[4]);
// Price of the time-of-use slot in force at hour:minute; 0 without slots or for a kind
// outside 1-4. Before the first start of the day the last slot of the day still runs.
float energyPriceByTime(const tariffSlot table[10], const float prices[4], int hour, int minute);

// The price per kWh in force now: tier price of this month's use, time price or both.
float energyPriceInForce(int calculationType, float monthUse, const float tierPrices[4], const int tierBounds[3],
                         float timePrice);

// The costs of the twelve months up to today's month (index 0), newest first.
void energyMonthlyCosts(const energyCostInput& input, int todayMonth, historyRecord out[12]);

// Upper end of the chart's value axis for the largest monthly cost.
double energyChartAxisEnd(float largestCost);

// Energy in kWh of a channel's count at its ratio: count x ratio / 60000, in double precision.
double energyOfCount(quint32 count, quint32 ratio);

// Upper end of a consumption chart's value axis for its peak bar: `base` (20 for days, 200 for
// months) up to the base, then steps of the base, 500 (from 500), 1000 (above 1000) and 5000
// (above 5000); 1.2 times that when the peak passes 0.8 of it.
double energyConsumptionAxisEnd(double peak, double base);

// "Jan" .. "Nov" for 1-11, "Dec" for every other value (untranslated).
const char* energyMonthShortName(int month);
