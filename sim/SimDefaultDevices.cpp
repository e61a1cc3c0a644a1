/*
 * Builds the default installation by running a table of functions, each of which adds one device
 * family to the bus. Most create their devices and attach models with sample values; the last
 * looks up devices added earlier and gives them schedules, so table order matters. The same table
 * supplies the list of families with their descriptions.
 */
#include "sim/SimDefaultDevices.h"

#include <QDate>

#include "link/Opcodes.h"
#include "sim/BusSimulator.h"
#include "sim/SimClock.h"
#include "sim/SimBmsModule.h"
#include "sim/SimEnergyChannels.h"
#include "sim/SimEnergyMeter.h"
#include "sim/SimEnergyPanel.h"
#include "sim/SimFloorHeat.h"
#include "sim/SimHealthSensor.h"
#include "sim/SimSchedules.h"
#include "sim/SimSecurityModule.h"
#include "sim/SimThreePhaseMeter.h"
#include "sim/SimWaterManager.h"
#include "sim/SimWeatherStation.h"

namespace {

void addDefaultLights(BusSimulator& bus)
{
    SimDevice& energy = bus.addDevice(1, 10);
    energy.setLightChannels(4);
    // The date comes from SimClock, so with a fixed clock the sample is requested for the same
    // date on every run.
    SimEnergyChannels::attach(energy, 4).fillSample(SimClock::now().date());
    SimDevice& second = bus.addDevice(1, 11);
    second.setLightChannels(8);
    SimEnergyChannels::attach(second, 8).fillSample(SimClock::now().date());
}

void addDefaultAirConditioners(BusSimulator& bus)
{
    bus.addDevice(1, 20).setAirConditioners(2);
}

void addDefaultFloorHeat(BusSimulator& bus)
{
    SimFloorHeat::attach(bus.addDevice(1, 30), 2);
}

// A three-phase meter's request (0x2010 [channel, sub]); the panel's and the meter's requests
// have one byte, or a second byte of 0, 1 or 2.
bool isThreePhaseRequest(const SimFrame& request)
{
    if (request.opcode != Opcode::readMeterData || request.content.size() != 2)
        return false;
    const quint8 sub = quint8(request.content[1]);
    // The sub byte alone tells the meters apart: [1, 103] is a three-phase request, while [1, 2]
    // is left to the panel and the single meter.
    return sub == 0xBC || sub == 0x65 || (sub >= 103 && sub <= 115);
}

// The energy meter answers as every data source the room editor offers: an energy panel naming
// itself as its one meter, that meter, and a three-phase meter of three channels.
void addDefaultEnergyMeter(BusSimulator& bus)
{
    SimDevice& device = bus.addDevice(1, 35);
    SimEnergyMeter meter(device);
    // A device has one handler slot, so each handler is copied out before the next model is set up
    // on the same device. The combined handler at the end holds all three copies.
    const SimDevice::Handler single = device.handler();
    SimThreePhaseMeter threePhase(device, 3);
    const SimDevice::Handler channels = device.handler();
    SimEnergyPanel panel(device);
    // The panel lists the device's own address, 1/35, so a client that follows the list comes back
    // to this device.
    panel.setMeters({{device.subnet(), device.device()}});
    const SimDevice::Handler panelHandler = device.handler();
    device.setHandler([single, channels, panelHandler](const SimFrame& r, quint16& replyOpcode, QByteArray& c) {
        // A three-phase request goes to that meter alone; if it refuses, the other two are not
        // asked.
        if (isThreePhaseRequest(r))
            return channels(r, replyOpcode, c);
        // The panel is asked first and the single meter only when the panel refuses, so the panel
        // wins for a request both could answer.
        return panelHandler(r, replyOpcode, c) || single(r, replyOpcode, c);
    });
}

void addDefaultHealthSensor(BusSimulator& bus)
{
    SimHealthSensor sensor(bus.addDevice(1, 45));
}

void addDefaultBuildingChannels(BusSimulator& bus)
{
    // The module object ends with this function, but the device's handler shares its state and
    // goes on answering with the values set here.
    SimBmsModule module(bus.addDevice(1, 50), 4);
    module.setAnalogInputs({50, 37});
    module.setTemperatures({22, -5});
    module.setDigitalInputs({1, 0});
}

void addDefaultWaterManager(BusSimulator& bus)
{
    SimWaterManager manager(bus, 1, 60);
}

void addDefaultWeatherStation(BusSimulator& bus)
{
    SimWeatherStation station(bus.addDevice(1, 65));
}

void addDefaultSecurity(BusSimulator& bus)
{
    SimSecurityModule::attach(bus.addDevice(1, 70), SimSecurityModule::Wired, 8).addDemoLog(30);
}

// The week schedules of the lights, air conditioners and floor heating above; added last, so that
// it answers in front of their models.
void addDefaultSchedules(BusSimulator& bus)
{
    // These numbers must match the devices the functions above add in subnet 1.
    const struct {
        int device;
        SimSchedules::Family family;
    } keepers[] = {{10, SimSchedules::Light},
                   {11, SimSchedules::Light},
                   {20, SimSchedules::AirConditioner},
                   {30, SimSchedules::FloorHeat}};
    for (const auto& k : keepers) {
        SimDevice* device = bus.device(1, quint8(k.device));
        // An address with no device is skipped, so a changed number here or above leaves that
        // device without schedules and reports nothing. Each device found starts with an empty
        // list for its family.
        if (device)
            SimSchedules(*device).setEntries(k.family, {});
    }
}

// One line per family.
const SimDefaultFamily kFamilies[] = {
    {"light", "1/10 (4 channels), 1/11 (8 channels), both keeping energy data", &addDefaultLights},
    {"air conditioner", "1/20 (2 panels)", &addDefaultAirConditioners},
    {"floor heating", "1/30 (2 channels)", &addDefaultFloorHeat},
    {"energy meter", "1/35 (as an energy panel naming itself as its meter, as that meter, and as a three-phase "
                     "meter of 3 channels)",
     &addDefaultEnergyMeter},
    {"health sensor", "1/45", &addDefaultHealthSensor},
    {"building channels", "1/50 (2 analogue inputs, 2 temperatures, 2 digital inputs, 4 outputs)",
     &addDefaultBuildingChannels},
    {"water manager", "1/60 (tank 1/60, temperature 1/61, pump 1/62, meter 1/63)", &addDefaultWaterManager},
    {"weather station", "1/65", &addDefaultWeatherStation},
    {"security", "1/70 (8 wired inputs, an event log of three pages)", &addDefaultSecurity},
    {"schedules", "kept by the lights 1/10 and 1/11, the air conditioners 1/20 and the floor heating 1/30",
     &addDefaultSchedules},
};

} // namespace

QList<SimDefaultFamily> simDefaultFamilies()
{
    QList<SimDefaultFamily> families;
    // The copies share the table's string literals, which last as long as the program.
    for (const SimDefaultFamily& family : kFamilies)
        families.append(family);
    return families;
}

void addDefaultDevices(BusSimulator& bus)
{
    // Running in table order puts the schedules after the devices they look up.
    for (const SimDefaultFamily& family : kFamilies)
        family.add(bus);
}
