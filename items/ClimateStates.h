#pragma once

// The state an air conditioner or a floor-heating channel last reported or confirmed, one copy
// per device address shared by every item of it (shown, hidden or retired): whichever item takes
// a reply writes it here, and every item shows, logs and builds its commands from it.
//
// A copy lives while an item of its address does; the first item fills it from its record
// (the stored row). Closing the project starts every later item afresh.

#include <memory>

#include "store/Records.h"

// The fields of the state: unit, room temperature, power, mode, speed and set points.
struct ClimateState
{
    int temperature_unit = 0;
    int room_temperature = 0;
    int status = 0;
    int mode = 0;
    int speed = 0;
    int current_temperature = 0;
    int current_cool_temperature = 0;
    int current_heat_temperature = 0;
    int current_auto_temperature = 0;
    int current_dry_temperature = 0;

    static ClimateState of(const airConditioner& record);
    bool operator==(const ClimateState& o) const;
    // Writes the state into a record's fields.
    void applyTo(airConditioner& record) const;
    // Status, mode, speed and set points only (what a command sets).
    void applySettingsTo(airConditioner& record) const;
};

class ClimateStates
{
public:
    // The shared state of the record's address (air conditioner or floor-heating channel of
    // subnet, device and channel); made from the record when no item holds it.
    static std::shared_ptr<ClimateState> share(const airConditioner& record);
};
