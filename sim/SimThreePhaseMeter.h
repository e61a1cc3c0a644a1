#pragma once

// A simulated three-phase meter with a few channels: each channel answers its parameters
// (tariff of two seasons, rental, calculation type, money unit), its nine phase readings
// and thirteen blocks of monthly counters on 0x2010; the meter's clock on 0xDA00.

#include <QByteArray>
#include <QDateTime>
#include <QVector>
#include <memory>

#include "sim/SimDevice.h"

class SimEnergyCounters;

class SimThreePhaseMeter
{
public:
    explicit SimThreePhaseMeter(SimDevice& device, int channels = 3);

    void setClock(const QDateTime& clock); // invalid: the current local time
    void setSummerRange(int firstMonth, int lastMonth);
    void setRental(int rental);
    void setCalculationType(int type);
    void setPriceUnit(const QByteArray& unit); // up to four characters
    // Season 0 = summer, 1 = the rest of the year.
    void setTierPrices(int season, const QVector<float>& prices);
    void setTimePrices(int season, const QVector<float>& prices);
    void setTierBounds(int season, const QVector<int>& bounds);
    // Channel 1..n: volts, amperes and watts of phases 1-3.
    void setReadings(int channel, const QVector<float>& volts, const QVector<float>& amperes,
                     const QVector<float>& watts);
    SimEnergyCounters& counters(int channel);

private:
    struct State;
    std::shared_ptr<State> d;
};
