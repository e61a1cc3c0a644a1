#include "sim/SimWaterManager.h"

#include "sim/BusSimulator.h"

SimWaterManager::SimWaterManager(BusSimulator& bus, quint8 subnet, quint8 device)
    : tank(bus.addDevice(subnet, device), 0),
      temperature(bus.addDevice(subnet, quint8(device + 1)), 0),
      pump(bus.addDevice(subnet, quint8(device + 2)), 2),
      meter(bus.addDevice(subnet, quint8(device + 3)))
{
    tank.setAnalogInputs({57, 0});
    temperature.setTemperatures({23});
    SimWaterMeter::State& m = meter.state();
    m.current = {2024, 6, 125040};
    m.readings = {{2024, 4, 100000}, {2024, 5, 110050}, {2024, 6, 120000}};
}
