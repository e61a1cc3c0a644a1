#pragma once

// Every device category of the shared test project at once, spread over the three rooms so
// that each category page lists its own rooms and each room shows its own tabs:
//
//   Living Room: lights 1-6, AC 0 and 1, floor heating 2, energy panel, moods 1 and 2,
//                two weather stations (1-65 answers, 1-67 is never shown)
//   Kitchen:     light 7, security sensors without a module, energy meters, the RUR
//                channels, two water managers
//   Bedroom:     AC 0, floor heating 2 and 3, three-phase meter, three health sensors

#include <vector>

#include "support/TestProject.h"
#include "support/TestProjectBms.h"
#include "support/TestProjectEnergy.h"
#include "support/TestProjectHealth.h"
#include "support/TestProjectWater.h"
#include "sim/SimWeatherStation.h"

struct TestRoomDevices {
    TestEnergyMeters energy;
    TestBmsChannels bms;
    TestWaterManagers water;
    std::vector<TestHealthSensor> health;
    SimWeatherStation weather;
};

TestRoomDevices addTestRoomDevices(TestProject& project);
