#pragma once

// Timer ticks given by hand. A test sets tick intervals that no case outlasts and calls the
// tick slots itself, each once the bus has gone quiet, so that no timer repeats a request
// while a slow machine still holds its reply.

#include <QCoreApplication>

#include "sim/BusSimulator.h"
#include "support/QuietBus.h"

// A timer period no case outlasts: the timers give no tick of their own.
constexpr int kTickByHand = 600000;

// A quiet bus, and a frame the last event of the wait sent has been taken in as well.
inline bool settleBus(BusSimulator& bus)
{
    for (;;) {
        if (!waitForQuietBus(bus))
            return false;
        const int received = bus.receivedCount();
        const int sent = bus.repliesSent();
        QCoreApplication::processEvents();
        if (bus.receivedCount() == received && bus.repliesSent() == sent)
            return true;
    }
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
