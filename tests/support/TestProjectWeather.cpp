/*
 * Sets up one weather station reached directly and one reached through a relay, each with a table
 * row and a simulated device on the same bus. The remote row holds the relay's password, MAC and
 * host, and the relay simulator is started with matching values and pointed at the bus gateway.
 */
#include "TestProjectWeather.h"

#include <cstring>

#include "store/StoreGlobals.h"

namespace
{
void insertRow(const weatherStation& w)
{
    if (!gl_sqlite3db.execDML("insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,server_device_id,"
                              "ip_port_mac,password,server_ip,room_id) values(?,?,?,?,?,?,?,?,?)",
                              {w.type, w.subnet_id, w.device_id, w.server_subnet_id, w.server_device_id,
                               QString::fromUtf8(w.ip_port_mac), QString::fromUtf8(w.password),
                               QString::fromUtf8(w.server_ip), w.room_id}))
        qFatal("test project: weather station row not written");
}
} // namespace

TestWeatherStations addTestWeatherStations(TestProject& project)
{
    const int s = TestProject::kSubnet;
    const int d = TestProject::kWeatherBase;

    weatherStation local;
    // The zeroed text fields read as empty strings in insertRow(), as a local station has no relay
    // data.
    std::memset(&local, 0, sizeof local);
    local.type = 0;
    local.subnet_id = s;
    local.device_id = d;
    local.room_id = TestProject::kLivingRoom;
    insertRow(local);

    weatherStation remote;
    std::memset(&remote, 0, sizeof remote);
    remote.type = 1;
    remote.subnet_id = s;     // not used for type 1
    remote.device_id = d + 2; // not used for type 1
    remote.server_subnet_id = s;
    remote.server_device_id = d + 1;
    remote.room_id = TestProject::kLivingRoom;
    // strcpy does not check the length: this MAC text needs 24 bytes with its terminator.
    std::strcpy(remote.ip_port_mac, kTestRelayMac);
    std::strcpy(remote.password, kTestRelayPassword);
    std::strcpy(remote.server_ip, "127.0.0.2");
    insertRow(remote);

    BusSimulator& bus = project.bus();
    SimWeatherStation localSim(bus.addDevice(quint8(s), quint8(d)));
    // The simulated station sits at the server device number, not at the row's own device_id.
    SimWeatherStation remoteSim(bus.addDevice(quint8(s), quint8(d + 1)));

    auto relay = std::make_shared<RelaySimulator>();
    relay->setCredentials(kTestRelayPassword, kTestRelayMac);
    relay->setGateway(bus.address(), bus.port());
    // The relay takes the bus's port on a different loopback address. Where that address cannot be
    // bound the pointer becomes null, so a test must check it before use.
    if (!relay->start(0, bus.port(), QHostAddress("127.0.0.2")))
        relay.reset();
    return TestWeatherStations{local, remote, localSim, remoteSim, relay};
}
