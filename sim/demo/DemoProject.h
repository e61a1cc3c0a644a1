#pragma once

// The demonstration house: a project whose rooms hold every device family at the bus
// addresses of the simulator's default device set (SimDefaultDevices), with moods, panel
// messages, log entries and a device catalogue, so that RUR shows a working house against
// rur-sim without hardware.

#include <QString>

namespace DemoProject
{
// The project's name in the project list.
extern const char* const kName; // "Demo House"
// The passwords of the house's security area (demonstration data): the unlock password
// changes the mode; the security password changes it too and also raises a silent panic.
extern const char* const kUnlockPassword;   // "1234"
extern const char* const kSecurityPassword; // "2580"

// The tariff of the house's energy meter: four tier prices per kWh and three tier bounds in
// kWh; a meter of this kind is priced by tiers all year (no seasons).
extern const char* const kMeterPrices; // "0.25-0.30-0.35-0.40"
extern const char* const kMeterTiers;  // "520-1200-2000"
// The project's electricity price per kWh, which the consumption pages use.
extern const char* const kElectricityPrice; // "0.25"

// Rooms (room_id), all in region 1 / floor 1.
constexpr int kLivingRoom = 1;
constexpr int kKitchen = 2;
constexpr int kBedroom = 3;
constexpr int kGarden = 4;

// Writes the house into the project list of the program folder in gl_curPath (initConfig
// must have run), replacing an earlier demonstration house, and makes it the current project.
// The house is left open on gl_sqlite3db. On failure error says why and nothing of an earlier
// house is lost that was not already replaced.
bool write(QString* error);
} // namespace DemoProject
