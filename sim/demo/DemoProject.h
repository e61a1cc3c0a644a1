#pragma once

// The demonstration house: a project whose rooms hold every device family at the bus
// addresses of the simulator's default device set (SimDefaultDevices), with moods, panel
// messages, log entries and a device catalogue, so that RUR shows a working house against
// rur-sim without hardware.

#include <QString>
#include <QStringList>
#include <QVector>

#include "sim/SimPanelMessages.h"

namespace DemoProject
{
// The project's name in the project list.
extern const char* const kName; // "Demo House"
// The passwords of the house's security area (demonstration data): the unlock password
// changes the mode; the security password changes it too and also raises a silent panic.
extern const char* const kUnlockPassword;   // "1234"
extern const char* const kSecurityPassword; // "2580"

// The hall panel of the living room and the switches of its two messages.
constexpr int kPanelSubnet = 1;
constexpr int kPanelDevice = 80;
constexpr int kFireSwitch = 10;        // the "Fire" alarm
constexpr int kRoomServiceSwitch = 11; // the "Room service" message

// Rooms (room_id), all in region 1 / floor 1.
constexpr int kLivingRoom = 1;
constexpr int kKitchen = 2;
constexpr int kBedroom = 3;
constexpr int kGarden = 4;

// Writes the house into the project list of the program folder in gl_curPath (initConfig
// must have run) and makes it the current project; every other project of the list stays as
// it is. An earlier house is written again in its own file, which a running rur may hold open:
// its rooms, devices, moods and messages are replaced, while what rur stored (its logs and
// received messages, the network settings) is kept. A list that cannot be parsed is moved
// aside and made again from the project folders, as rur's start does; notices (when given)
// say so. The house is left open on gl_sqlite3db. On failure error says why; an earlier house
// is then left as it was.
bool write(QString* error, QStringList* notices = nullptr);

// What the hall panel raises in turn: the "Fire" alarm, then "Room service" switched on and,
// a step later, off.
QVector<SimPanelMessages::Step> panelSteps();
} // namespace DemoProject
