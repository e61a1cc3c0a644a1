#pragma once

// Climate devices of the shared test project: rows in tbl_air_conditioner and the simulated
// air-conditioner panel, infrared controller and floor-heating panel behind them.
//
//   Living Room: AC 0 "Living AC"  panel (1,20) unit 1;  AC 1 "Living IR" IR controller (1,21) bank 1;
//                FH 2 "Living Floor" floor-heating panel (1,30) channel 1
//   Bedroom:     AC 0 "Bedroom AC" panel (1,20) unit 2;
//                FH 2 "Bedroom Floor" (1,30) channel 2;  FH 3 "Bedroom Floor 2" (1,30) channel 3

#include <QList>

#include "store/Records.h"
#include "support/TestProject.h"

class SimAcPanel;
class SimFloorHeat;
class SimIrController;

namespace TestClimate
{
constexpr int kPanel = TestProject::kAcBase;         // air-conditioner panel, units 1 and 2
constexpr int kIr = TestProject::kAcBase + 1;        // infrared controller
constexpr int kFloorHeat = TestProject::kFloorHeatBase; // floor-heating panel, channels 1-3
} // namespace TestClimate

// Writes the climate rows (replacing earlier ones) and adds the simulated devices, all in
// their starting state. Calling it again puts rows and devices back to that state.
void addTestClimate(TestProject& project);

SimAcPanel& testAcPanel(TestProject& project);
SimIrController& testIrController(TestProject& project);
SimFloorHeat& testFloorHeat(TestProject& project);

// One row as the operation pages hand it to the items.
airConditioner testClimateRecord(int roomId, int airConditionerNo);
// Every climate row of the project, rooms and numbers in order.
QList<airConditioner> testClimateRecords();
