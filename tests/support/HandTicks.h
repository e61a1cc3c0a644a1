#pragma once

// Timer ticks given by hand. A test sets tick intervals that no case outlasts and calls the
// tick slots itself, each once the exchange on the bus has come to its end, so that no timer
// repeats a request while a slow machine still holds its reply. Every helper here waits for the
// bus; one whose wait gave up has failed the running test already (see QuietBus.h) and says so
// in its result, which the caller hands on with QVERIFY/QCOMPARE.

#include <QCoreApplication>
#include <QWidget>

#include "items/DeviceItem.h"
#include "sim/BusSimulator.h"
#include "support/QuietBus.h"

// A timer period no case outlasts: the timers give no tick of their own.
constexpr int kNoTick = 600000;

// No device item under the widget has a set command waiting or on its way: a slider moved sends
// its level only when its set timer fires, so a check that nothing was sent waits for this first.
inline bool commandsOver(const QWidget* root)
{
    for (const DeviceItem* item : root->findChildren<DeviceItem*>()) {
        if (item->hasCommandInProgress())
            return false;
    }
    return true;
}

// The ticks given when the bus did not go quiet (HandTicks::run, tickPoll, tickSet).
constexpr int kBusStuck = -1;

// The exchange on the bus has come to its end (see QuietBus.h).
[[nodiscard]] inline bool settleBus(BusSimulator& bus, const QString& what = QStringLiteral("settleBus"))
{
    return waitForQuietBus(bus, what);
}

// Gives tick() once the bus went quiet, again and again while done() is false, up to `ticks`
// times. True when done() held in the end; false as well when the bus did not go quiet.
template <typename Done, typename Tick>
[[nodiscard]] bool tickUntil(BusSimulator& bus, Done done, Tick tick, int ticks = 12)
{
    for (int given = 0;; ++given) {
        if (!settleBus(bus, QString("tickUntil, after %1 ticks").arg(given)))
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
// at most `ticks` of them, each after the bus went quiet. Returns the ticks given, or kBusStuck.
template <typename Tick>
[[nodiscard]] int run(DeviceItem& item, BusSimulator& bus, int ticks, Tick tick,
                      const char* what = "HandTicks::run")
{
    int given = 0;
    const auto quiet = [&] { return settleBus(bus, QString("%1, after %2 ticks").arg(what).arg(given)); };
    while (given < ticks) {
        if (!quiet())
            return kBusStuck;
        if (item.isFinished())
            break;
        const bool givingUp = item.triesCount() > 9;
        tick();
        ++given;
        if (givingUp)
            break;
    }
    if (!quiet())
        return kBusStuck;
    return given;
}
} // namespace HandTicks

// The poll timer's ticks.
[[nodiscard]] inline int tickPoll(DeviceItem& item, BusSimulator& bus, int ticks = 50)
{
    return HandTicks::run(item, bus, ticks, [&item] { item.slotsGetStatus(); }, "tickPoll");
}

// The set timer's ticks: repeats of the set command until it was confirmed or the item gave up.
[[nodiscard]] inline int tickSet(DeviceItem& item, BusSimulator& bus, int ticks = 50)
{
    return HandTicks::run(item, bus, ticks, [&item] { item.slotsSetStatus(); }, "tickSet");
}
