#pragma once

// Weather stations of the test project, in the living room: "local" on the bus at 1-65, and
// "remote" of type 1 at 1-66 behind a relay stand-in on 127.0.0.2 (port: the gateway's), which
// passes the relayed queries on to the simulated bus.

#include <memory>

#include "sim/RelaySimulator.h"
#include "sim/SimWeatherStation.h"
#include "store/Records.h"
#include "support/TestProject.h"

struct TestWeatherStations {
    weatherStation local;
    weatherStation remote;
    SimWeatherStation localSim;
    SimWeatherStation remoteSim;
    // Null when 127.0.0.2 cannot be bound here.
    std::shared_ptr<RelaySimulator> relay;
};

// The relay's gateway password and MAC, as the remote station's row holds them.
constexpr const char* kTestRelayPassword = "ab12";
constexpr const char* kTestRelayMac = "01-02-03-04-05-06-07-08";

TestWeatherStations addTestWeatherStations(TestProject& project);
