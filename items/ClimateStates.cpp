/*
 * Keeps one state per device address and hands it to the items as a shared pointer. The map holds
 * weak pointers, so the items own the state and it goes when the last of them does. share looks
 * the address up by a packed key, while the ClimateState methods copy fields between the state and
 * a record.
 */
#include "items/ClimateStates.h"

#include <QHash>

#include "link/BroadcastSocket.h"

namespace
{
quint64 keyOf(const airConditioner& r)
{
    // Number 2, subnet 1, device 5, channel 3 give 0x0001010500000003. The casts to unsigned types
    // keep a negative field from spreading its sign bits over the fields above it.
    const quint64 floorHeat = r.air_conditioner_no >= 2 ? 1 : 0;
    return (floorHeat << 48) | (quint64(quint8(r.subnet_id)) << 40) | (quint64(quint8(r.device_id)) << 32)
           | quint32(r.channel);
}

QHash<quint64, std::weak_ptr<ClimateState>>& states()
{
    static QHash<quint64, std::weak_ptr<ClimateState>> map;
    // The static makes the connection once, at first use. Clearing drops only the weak pointers:
    // living items keep their state, but later items no longer find it.
    static const bool cleared = QObject::connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, &gl_socket,
                                                 [] { map.clear(); }, Qt::DirectConnection);
    Q_UNUSED(cleared);
    return map;
}
} // namespace

ClimateState ClimateState::of(const airConditioner& r)
{
    ClimateState s;
    s.temperature_unit = r.temperature_unit;
    s.room_temperature = r.room_temperature;
    s.status = r.status;
    s.mode = r.mode;
    s.speed = r.speed;
    s.current_temperature = r.current_temperature;
    s.current_cool_temperature = r.current_cool_temperature;
    s.current_heat_temperature = r.current_heat_temperature;
    s.current_auto_temperature = r.current_auto_temperature;
    s.current_dry_temperature = r.current_dry_temperature;
    return s;
}

bool ClimateState::operator==(const ClimateState& o) const
{
    return temperature_unit == o.temperature_unit && room_temperature == o.room_temperature && status == o.status
           && mode == o.mode && speed == o.speed && current_temperature == o.current_temperature
           && current_cool_temperature == o.current_cool_temperature
           && current_heat_temperature == o.current_heat_temperature
           && current_auto_temperature == o.current_auto_temperature
           && current_dry_temperature == o.current_dry_temperature;
}

void ClimateState::applyTo(airConditioner& r) const
{
    r.temperature_unit = temperature_unit;
    r.room_temperature = room_temperature;
    applySettingsTo(r);
}

void ClimateState::applySettingsTo(airConditioner& r) const
{
    // A setting added to the struct must also be added here, in of and in operator==, or it will
    // not be carried or compared.
    r.status = status;
    r.mode = mode;
    r.speed = speed;
    r.current_temperature = current_temperature;
    r.current_cool_temperature = current_cool_temperature;
    r.current_heat_temperature = current_heat_temperature;
    r.current_auto_temperature = current_auto_temperature;
    r.current_dry_temperature = current_dry_temperature;
}

std::shared_ptr<ClimateState> ClimateStates::share(const airConditioner& record)
{
    auto& map = states();
    const quint64 key = keyOf(record);
    // An unknown address and one whose items are gone both give null here, so both get a new
    // state.
    std::shared_ptr<ClimateState> state = map.value(key).lock();
    if (!state) {
        state = std::make_shared<ClimateState>(ClimateState::of(record));
        map.insert(key, state);
    }
    return state;
}
