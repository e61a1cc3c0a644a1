/*
 * Adds four devices to the bus and gives the tank, temperature and meter models starting values,
 * with the meter's readings dated relative to one day.
 */
#include "sim/SimWaterManager.h"

#include "sim/BusSimulator.h"
#include "sim/SimClock.h"

SimWaterManager::SimWaterManager(BusSimulator& bus, quint8 subnet, quint8 device, const QDate& today)
    : tank(bus.addDevice(subnet, device), 0),
      temperature(bus.addDevice(subnet, quint8(device + 1)), 0),
      pump(bus.addDevice(subnet, quint8(device + 2)), 2),
      meter(bus.addDevice(subnet, quint8(device + 3)))
{
    tank.setAnalogInputs({57, 0});
    temperature.setTemperatures({23});
    SimWaterMeter::State& m = meter.state();
    if (today.isValid())
        m.clock = QDateTime(today, QTime(12, 0));
    const QDate day = today.isValid() ? today : SimClock::now().date();
    const QDate month(day.year(), day.month(), 1);
    auto reading = [](const QDate& at, qint32 hundredths) {
        return SimWaterMeter::Reading{at.year(), at.month(), hundredths};
    };
    // Values are in hundredths: the boundaries read 1000.00, 1100.50 and 1200.00, so the two full
    // months differ by 100.50 and 99.50, and the current reading is 50.40 above the last boundary.
    m.current = reading(month, 125040);
    m.readings = {reading(month.addMonths(-2), 100000), reading(month.addMonths(-1), 110050),
                  reading(month, 120000)};
}
