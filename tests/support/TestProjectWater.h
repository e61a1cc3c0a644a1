#pragma once

// Water managers of the test project, in the kitchen: "Garden Water" with its tank (1-60,
// channel 1, a 0-10 V input of a 1000 L tank), temperature sensor (1-61), pump (1-62, channel
// 1) and water meter (1-63, channel 1), and "Rain Tank" with only the same tank configured.

#include "sim/SimWaterManager.h"
#include "store/Records.h"
#include "support/TestProject.h"

struct TestWaterManagers {
    waterManager garden;
    waterManager rainTank;
    SimWaterManager sim;
};

TestWaterManagers addTestWaterManagers(TestProject& project);
