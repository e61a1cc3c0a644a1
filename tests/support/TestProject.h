#pragma once

// One small test project shared by the tests: a fresh settings home and program folder,
// the project "Home" created and opened on gl_sqlite3db through the real start-up path,
// one region and floor with three rooms, and a bus simulator on 127.0.0.1 that the link
// sends to. Device families add their rows and simulated devices with helpers of their own
// (TestProject<Family>.h), at the addresses listed below, so that one project can hold them all.

#include <QString>
#include <QTemporaryDir>

#include "sim/BusSimulator.h"

class TestProject
{
public:
    // Rooms (room_id), all in region 1 / floor 1.
    static constexpr int kLivingRoom = 1;
    static constexpr int kKitchen = 2;
    static constexpr int kBedroom = 3;

    // Bus addresses of the simulated devices: subnet 1, device numbers by family.
    static constexpr int kSubnet = 1;
    static constexpr int kLightBase = 10;        // 10..19 light modules
    static constexpr int kAcBase = 20;           // 20..29 air-conditioner panels and IR controllers
    static constexpr int kFloorHeatBase = 30;    // 30..34 floor-heating modules
    static constexpr int kEnergyBase = 35;       // 35..44 energy meters
    static constexpr int kHealthBase = 45;       // 45..49 health sensors
    static constexpr int kBmsBase = 50;          // 50..59 RUR channel modules
    static constexpr int kWaterBase = 60;        // 60..64 water managers
    static constexpr int kWeatherBase = 65;      // 65..69 weather stations
    static constexpr int kSecurityBase = 70;     // 70..79 security modules
    static constexpr int kPanelBase = 80;        // 80..89 wall panels
    static constexpr int kOwnDevice = 254;       // the program's own address (1, 254)

    TestProject();
    ~TestProject();
    TestProject(const TestProject&) = delete;
    TestProject& operator=(const TestProject&) = delete;

    // The program folder (gl_curPath) and the settings home.
    QString appFolder() const;
    QString settingsFolder() const;
    // The project's folder and database file.
    QString projectFolder() const;
    QString databasePath() const;

    // The simulated gateway, started on a free loopback port; the link (style 0) is opened
    // towards it on the first call, on a free port that no other socket shares.
    BusSimulator& bus();

private:
    QTemporaryDir m_dir;
    BusSimulator* m_bus = nullptr;
};
