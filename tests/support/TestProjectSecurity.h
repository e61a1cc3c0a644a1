#pragma once

// Security modules of the test project: a tbl_security row per room and a simulated module
// at device numbers from TestProject::kSecurityBase, and tbl_sensor rows on its inputs.

#include <QString>

#include "sim/SimSecurityModule.h"
#include "store/Records.h"
#include "support/TestProject.h"

struct TestSecurityModule {
    security record;
    SimDevice* device;
    SimSecurityModule* sim;
};

// Adds module `index` (0-9) at 1-(70 + index), area `area`, as the room's security row with
// the two passwords.
TestSecurityModule addTestSecurityModule(TestProject& project, int index, int roomId, int area,
                                         const QString& unlockPassword, const QString& securityPassword,
                                         SimSecurityModule::Kind kind = SimSecurityModule::Wired);

// Adds a tbl_sensor row for an input of the module (type 1 10F, 2 dry, 3 Zigbee).
securitySensor addTestSecuritySensor(const TestSecurityModule& module, int roomId, int type, int channel,
                                     int condition, const QString& name, const QString& icon = "sensor_01");
