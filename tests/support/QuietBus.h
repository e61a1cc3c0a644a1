#pragma once

// Waiting until the simulated bus has gone quiet: no frame received and no reply sent for a
// while. Replies still queued from an earlier step (a request the item repeated before the
// answer was handled) are then delivered before the next step starts, however slow the
// machine is.

#include <QtTest>

#include "sim/BusSimulator.h"

inline bool waitForQuietBus(BusSimulator& bus, int quietMs = 60, int timeoutMs = 15000)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int received = bus.receivedCount();
        const int sent = bus.repliesSent();
        QTest::qWait(quietMs);
        if (bus.receivedCount() == received && bus.repliesSent() == sent)
            return true;
        if (clock.hasExpired(timeoutMs))
            return false;
    }
}
