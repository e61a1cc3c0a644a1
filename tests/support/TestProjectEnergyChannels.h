#pragma once

// Channels of the test project that keep energy data. Needs addTestLights and addTestClimate
// first: writes a small energy catalogue (model 600 from 3.30, 700 from 2.00, 710 from 1.10),
// gives the light and climate rows model codes and versions, and puts the energy model on
// the relay module (1, 10), channels 1 "Ceiling" and 2 "Reading Lamp".
//
//   Living Room lights:  Ceiling 600 V3.30 (listed), Reading Lamp 600 3.29 (too old),
//                        Colour Strip red 600 3.30, green 999, blue 600 4.00, white 600 3.3,
//                        Mood Lamp 600 3.30, Dinner Scene 600 3.30 (a scene: never listed)
//   Kitchen lights:      Kitchen Strip red 0, green 600 3.30, blue 600 3.30
//   Living Room climate: Living AC 700 2.00, Living Floor 710 1.10
//   Bedroom climate:     Bedroom AC 999 9.99, Bedroom Floor 710 1.10, Bedroom Floor 2 710 1.09

#include <QDateTime>

#include "sim/SimEnergyChannels.h"
#include "support/TestProject.h"

namespace TestEnergyChannels
{
constexpr int kModule = TestProject::kLightBase; // the relay module, 2 channels
constexpr int kDimmerType = 600;
constexpr int kAcType = 700;
constexpr int kFloorHeatType = 710;
constexpr int kUnknownType = 999;
} // namespace TestEnergyChannels

// 2026-03-10 14:00 local time.
QDateTime testEnergyChannelDay();

// Writes the catalogue and the model codes; adds the energy model to the relay module, filled
// with testEnergyChannelDay()'s sample (SimEnergyChannels::fillSample).
SimEnergyChannels& addTestEnergyChannels(TestProject& project);
