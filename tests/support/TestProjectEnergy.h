#pragma once

// Energy meters of the shared test project, one metering point per room, at the energy
// address range (subnet 1, devices 35..44):
//   Living Room: a panel at 35 naming three meters at 36, 37, 38;
//   Kitchen:     three meters of the record at 39, 40, 41, tiers 520-1200-2000 kWh at
//                prices 1-2-3-4 "USD", plus the project's electricity price 5;
//   Bedroom:     channel 2 of a three-phase meter at 42.
// A single meter at 43 and a panel at 44 that names it belong to no room (for records
// built by a test).
// Every simulated clock stands at testEnergyDay().

#include <QDateTime>
#include <vector>

#include "sim/SimEnergyMeter.h"
#include "sim/SimEnergyPanel.h"
#include "sim/SimThreePhaseMeter.h"
#include "store/Records.h"

class TestProject;

struct TestEnergyMeters {
    static constexpr int kPanel = 35;
    static constexpr int kPanelMeter1 = 36;
    static constexpr int kKitchenMeter1 = 39;
    static constexpr int kThreePhase = 42;
    static constexpr int kThreePhaseChannel = 2;
    static constexpr int kSingleMeter = 43;
    static constexpr int kSparePanel = 44;
    static constexpr float kProjectPrice = 5.0f;

    std::vector<SimEnergyPanel> panels; // 35, 44
    std::vector<SimEnergyMeter> meters; // 36, 37, 38, 39, 40, 41, 43 in this order
    std::vector<SimThreePhaseMeter> threePhase;

    SimEnergyMeter& meterAt(int device);
};

// 2024-02-10 14:30:00, a winter day.
QDateTime testEnergyDay();

// Writes the rooms' tbl_power_meter rows and the project's electricity price, and adds the
// simulated devices to the project's bus.
TestEnergyMeters addTestEnergyMeters(TestProject& project);

// The room's energy meter record as the operation pages fill it; false when the room has none.
bool testEnergyMeterOfRoom(int roomId, energyMeter& out);
