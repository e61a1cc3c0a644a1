#pragma once

// The devices of one simulated water manager, at four consecutive device numbers from
// `device`: the tank's analogue input module, the temperature sensor, the pump's output
// module and the water meter.

#include "sim/SimBmsModule.h"
#include "sim/SimWaterMeter.h"

class BusSimulator;

class SimWaterManager
{
public:
    SimWaterManager(BusSimulator& bus, quint8 subnet, quint8 device);

    SimBmsModule tank;        // device: analogue inputs, tank on channel 1
    SimBmsModule temperature; // device + 1: temperature sensor, channel 1
    SimBmsModule pump;        // device + 2: output channels, pump on channel 1
    SimWaterMeter meter;      // device + 3: water meter, channel 1
};
