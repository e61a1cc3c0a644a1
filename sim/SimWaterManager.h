#pragma once

// The devices of one simulated water manager, at four consecutive device numbers from
// `device`: the tank's analogue input module, the temperature sensor, the pump's output
// module and the water meter.

#include <QDate>

#include "sim/SimBmsModule.h"
#include "sim/SimWaterMeter.h"

class BusSimulator;

class SimWaterManager
{
public:
    // The meter's readings end in the month of `today`; an invalid date takes SimClock's, and
    // the meter's own clock then follows SimClock too. A valid date also fixes the meter's clock
    // at noon of that day.
    SimWaterManager(BusSimulator& bus, quint8 subnet, quint8 device, const QDate& today = QDate());

    SimBmsModule tank;        // device: analogue inputs, tank on channel 1
    SimBmsModule temperature; // device + 1: temperature sensor, channel 1
    SimBmsModule pump;        // device + 2: output channels, pump on channel 1
    SimWaterMeter meter;      // device + 3: water meter, channel 1
};
