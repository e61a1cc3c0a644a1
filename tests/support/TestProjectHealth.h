#pragma once

// Health sensors of the test project: a tbl_health_sensor row and a simulated sensor each,
// at device numbers from TestProject::kHealthBase.

#include "sim/SimHealthSensor.h"
#include "store/Records.h"
#include "support/TestProject.h"

struct TestHealthSensor {
    healthSensor record;
    SimHealthSensor sim;
};

// Adds sensor `index` (0-4) at 1-(45 + index) in the room, named remark.
TestHealthSensor addTestHealthSensor(TestProject& project, int index, int roomId, const QString& remark);
