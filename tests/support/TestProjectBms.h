#pragma once

// RUR channels of the test project: one tbl_bms row of each channel kind in the kitchen, on a
// simulated module at 1-50, and a second module of device type 0x1B80 at 1-51 whose digital
// input states start one byte later.

#include "sim/SimBmsModule.h"
#include "store/Records.h"
#include "support/TestProject.h"

struct TestBmsChannels {
    bmsDevice voltageInput;     // type 0, channel 2, unit "V"
    bmsDevice currentInput;     // type 1, channel 1, unit "mA"
    bmsDevice temperature;      // type 2, channel 1
    bmsDevice digitalInput;     // type 3, channel 1, "Open" / "Closed"
    bmsDevice digitalOutput;    // type 4, channel 1
    bmsDevice analogOutput;     // type 5, channel 2, unit "%"
    bmsDevice shiftedInput;     // type 3, channel 1, on the 0x1B80 module
    SimBmsModule module;        // 1-50
    SimBmsModule shiftedModule; // 1-51
};

TestBmsChannels addTestBmsChannels(TestProject& project);
