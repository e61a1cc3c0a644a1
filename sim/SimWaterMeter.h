#pragma once

// A simulated water meter: its clock (0xDA00 -> 0xDA01) and its readings at month boundaries
// (0x2024 [60 channel] -> 0x2025 [60 channel status, 14 records of 6 bytes]).

#include <QByteArray>
#include <QDateTime>
#include <QVector>
#include <memory>

class SimDevice;

class SimWaterMeter
{
public:
    struct Reading {
        int year = 0;  // four digits; 0 leaves the record empty
        int month = 0;
        qint32 hundredths = 0;
    };
    struct State {
        // The meter's clock: a fixed moment, or SimClock::now() when invalid.
        QDateTime clock;
        int channel = 1;
        quint8 status = 0xF8;
        Reading current;           // record 0
        QVector<Reading> readings; // records 1..13
    };

    explicit SimWaterMeter(SimDevice& device);

    State& state() { return *m_state; }

    // Content of the consumption reply.
    static QByteArray consumptionContent(const State& state);

private:
    std::shared_ptr<State> m_state;
};
