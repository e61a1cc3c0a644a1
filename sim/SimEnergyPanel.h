#pragma once

// A simulated energy panel: it keeps the tariff of two seasons (summer and the rest of the
// year), the rental, the calculation type and the clock, and names the one or three meters
// it reads (SimEnergyMeter devices of their own). Answers 0x2010 and 0xDA00.

#include <QByteArray>
#include <QDateTime>
#include <QPair>
#include <QVector>
#include <memory>

#include "sim/SimDevice.h"

class SimEnergyPanel
{
public:
    explicit SimEnergyPanel(SimDevice& device);

    void setClock(const QDateTime& clock); // invalid: the current local time
    // One or three meter addresses (subnet, device).
    void setMeters(const QVector<QPair<quint8, quint8>>& meters);
    void setSummerRange(int firstMonth, int lastMonth);
    void setRental(float rental);
    void setCalculationType(int type); // 0 tiers, 1 time of use, 2 both
    // Season 0 = summer, 1 = the rest of the year.
    void setPriceUnit(int season, const QByteArray& unit); // three characters
    void setTierPrices(int season, const QVector<float>& prices);
    void setTimePrices(int season, const QVector<float>& prices);
    void setTierBounds(int season, const QVector<int>& bounds);

private:
    struct State;
    std::shared_ptr<State> d;
};
