#pragma once

// Device item ticks given by hand. The item tests set a tick interval that no case outlasts
// and call the tick slots themselves, each once the bus has gone quiet, so that no timer
// repeats a request while a slow machine still holds its reply.

#include "items/DeviceItem.h"
#include "sim/BusSimulator.h"
#include "support/QuietBus.h"

// Long enough that no timer tick comes during a case.
constexpr int kNoTick = 600000;

namespace HandTicks
{
// Ticks as the item's timer would: until the cycle finished or the tick that gives up ran,
// at most `ticks` of them, each after the bus went quiet. Returns the ticks given.
template <typename Tick> int run(DeviceItem& item, BusSimulator& bus, int ticks, Tick tick)
{
    int given = 0;
    while (given < ticks) {
        waitForQuietBus(bus);
        if (item.isFinished())
            break;
        const bool givingUp = item.triesCount() > 9;
        tick();
        ++given;
        if (givingUp)
            break;
    }
    waitForQuietBus(bus);
    return given;
}
} // namespace HandTicks

// The poll timer's ticks.
inline int tickPoll(DeviceItem& item, BusSimulator& bus, int ticks = 50)
{
    return HandTicks::run(item, bus, ticks, [&item] { item.slotsGetStatus(); });
}

// The set timer's ticks: repeats of the set command until it was confirmed or the item gave up.
inline int tickSet(DeviceItem& item, BusSimulator& bus, int ticks = 50)
{
    return HandTicks::run(item, bus, ticks, [&item] { item.slotsSetStatus(); });
}
