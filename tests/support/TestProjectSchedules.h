#pragma once

// Devices of the test project that keep schedules: a small device catalogue that makes the
// simulated models capable, air-conditioner and floor-heating rows, each with a simulated
// device whose schedules the tests read and write.

#include <QString>

#include "sim/SimSchedules.h"
#include "support/TestProject.h"

namespace TestSchedules {
// Device type codes and the lowest firmware versions of the test catalogue.
constexpr int kAcType = 700;        // air-conditioner schedules from 2.07
constexpr int kFloorHeatType = 710; // floor-heating schedules from 1.10
constexpr int kDimmerType = 600;    // light schedules from 4.02
constexpr int kOldType = 999;       // in no catalogue row
} // namespace TestSchedules

// Writes the test catalogue beside the settings file and seeds tbl_schedule_version from it.
void installTestScheduleCatalogue(TestProject& project);

// A tbl_air_conditioner row (number 0/1 air conditioner, 2/3 floor heating) at 1-DEV channel
// `channel`, with the device type and version text given; the device keeps schedules.
SimSchedules addTestScheduleDevice(TestProject& project, int roomId, int acNo, const QString& remark, int device,
                                   int channel, int type, const QString& version);

// One tbl_light row of a light (rgb 0 single row; 1-4 red, green, blue, white rows of a colour
// light) at 1-DEV channel `channel`.
void addTestScheduleLightRow(int roomId, int lightId, int lightType, const QString& remark, int rgb, int device,
                             int channel, int type, const QString& version);
// A simulated light module at 1-DEV that keeps light schedules (created once per device).
SimSchedules addTestScheduleLightDevice(TestProject& project, int device, bool hsb = false);
