#include "sim/SimDefaultDevices.h"

#include "sim/BusSimulator.h"

namespace {

void addDefaultLights(BusSimulator& bus)
{
    bus.addDevice(1, 10).setLightChannels(4);
    bus.addDevice(1, 11).setLightChannels(8);
}

void addDefaultAirConditioners(BusSimulator& bus)
{
    bus.addDevice(1, 20).setAirConditioners(2);
}

// One line per family.
const SimDefaultFamily kFamilies[] = {
    {"light", "1/10 (4 channels), 1/11 (8 channels)", &addDefaultLights},
    {"air conditioner", "1/20 (2 panels)", &addDefaultAirConditioners},
};

} // namespace

QList<SimDefaultFamily> simDefaultFamilies()
{
    QList<SimDefaultFamily> families;
    for (const SimDefaultFamily& family : kFamilies)
        families.append(family);
    return families;
}

void addDefaultDevices(BusSimulator& bus)
{
    for (const SimDefaultFamily& family : kFamilies)
        family.add(bus);
}
