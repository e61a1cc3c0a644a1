#pragma once

// Simulated energy meters. SimEnergyMeter is one meter: its clock, its present readings,
// its time-of-use slots and thirteen blocks of monthly counters (block 3 the present
// counters, blocks 4-15 the counters one, two, ... twelve months back), answered on 0x2010
// and 0xDA00. The counters are kept as month records: the use of each of the last twelve
// months, in total and by time-of-use kinds 1-4, above a base reading.
//
// A model installs itself as the handler of a SimDevice and keeps its state shared with
// it, so the model object may be copied or dropped while the device answers on.

#include <QByteArray>
#include <QDateTime>
#include <QVector>
#include <memory>

#include "sim/SimDevice.h"

// Month records of one metering point, read back as cumulative counter blocks.
class SimEnergyCounters
{
public:
    SimEnergyCounters();
    // Use of the month `back` months before the clock's month (0 = this month so far).
    void setMonthUsage(int back, float total, float kind1 = 0, float kind2 = 0, float kind3 = 0, float kind4 = 0);
    // The five counters (total, kinds 1-4) below all recorded use.
    void setBase(float total, float kind1, float kind2, float kind3, float kind4);
    // Fixes the counters of one block (3..15), as after a meter exchange; empty = computed.
    void setBlock(int block, const QVector<float>& counters);
    // The five counters of block 3..15.
    QVector<float> block(int block) const;

private:
    float m_usage[12][5];
    float m_base[5];
    QVector<float> m_fixed[13];
};

namespace SimEnergy
{
void appendFloat(QByteArray& out, float value);  // big-endian IEEE single
void appendWord(QByteArray& out, int value);     // big-endian 16 bits
// [0xF8, year - 2000, month, day, hour, minute, second]; an invalid time means SimClock::now().
QByteArray clockContent(const QDateTime& clock);
} // namespace SimEnergy

class SimEnergyMeter
{
public:
    struct Slot {
        int kind = 0;
        int hour = 0;
        int minute = 0;
    };

    explicit SimEnergyMeter(SimDevice& device);

    // The meter's clock: a fixed moment (tests), or SimClock::now() when invalid.
    void setClock(const QDateTime& clock);
    void setReadings(float volts, float amperes, float watts);
    // Up to ten time-of-use slots.
    void setTariffSlots(const QVector<Slot>& table);
    SimEnergyCounters& counters();

    quint8 subnet() const;
    quint8 device() const;

private:
    struct State;
    std::shared_ptr<State> d;
};
