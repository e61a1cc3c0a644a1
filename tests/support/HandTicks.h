#pragma once

// Timer ticks given by hand. A test sets tick intervals that no case outlasts and calls the
// tick slots itself, each once the exchange on the bus has come to its end, so that no timer
// repeats a request while a slow machine still holds its reply.

#include <QCoreApplication>

#include "items/DeviceItem.h"
#include "sim/BusSimulator.h"
#include "support/QuietBus.h"

// A timer period no case outlasts: the timers give no tick of their own.
constexpr int kNoTick = 600000;

// The exchange on the bus has come to its end (see QuietBus.h).
inline bool settleBus(BusSimulator& bus)
{
    return waitForQuietBus(bus);
}

// Gives tick() once the bus went quiet, again and again while done() is false, up to `ticks`
// times. True when done() held in the end.
template <typename Done, typename Tick>
bool tickUntil(BusSimulator& bus, Done done, Tick tick, int ticks = 12)
{
    for (int given = 0;; ++given) {
        if (!settleBus(bus))
            return false;
        if (done())
            return true;
        if (given == ticks)
            return false;
        tick();
    }
}

namespace HandTicks
{
// Ticks as the item's timer would: until the cycle finished or the tick that gives up ran,
// at most `ticks` of them, each after the bus went quiet. Returns the ticks given.
template <typename Tick> int run(DeviceItem& item, BusSimulator& bus, int ticks, Tick tick)
{
    int given = 0;
    while (given < ticks) {
        settleBus(bus);
        if (item.isFinished())
            break;
        const bool givingUp = item.triesCount() > 9;
        tick();
        ++given;
        if (givingUp)
            break;
    }
    settleBus(bus);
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
