#pragma once

// Waiting until the exchange between the program's link and the simulated bus has come to its
// end: every datagram the link sent the simulator has been read (and answered, replies held
// back by a delay sent as well), every datagram the simulator sent the link has been read and
// handed on, and the events posted meanwhile have run. Counted, not timed: a slow machine only
// makes the wait longer. The timeout is a guard against an exchange that never ends.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include "link/BroadcastSocket.h"
#include "sim/BusSimulator.h"

namespace QuietBus
{

// The link's datagrams with the simulator through its local port `port` are all taken in.
inline bool exchangeDone(const BusSimulator& bus, const BroadcastSocket& link, quint16 port)
{
    if (port == 0)
        return true;
    if (link.datagramsSent(port, bus.address(), bus.port()) != quint64(bus.datagramsFrom(port)))
        return false;
    quint64 read = 0;
    const QList<QPair<QHostAddress, quint16>> sources = bus.sources();
    for (const auto& source : sources)
        read += link.datagramsRead(port, source.first, source.second);
    return read == quint64(bus.datagramsTo(port));
}

inline bool exchangesDone(const BusSimulator& bus)
{
    return bus.repliesWaiting() == 0 && !bus.hasPendingDatagrams()
           && exchangeDone(bus, gl_socket, gl_socket.udpLocalPort())
           && exchangeDone(bus, gl_socket, gl_socket.peerLocalPort());
}

// One pass over what is posted and what is ready, objects given to deleteLater included.
inline void handleEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Sleeps in the event loop until something arrives, at most a few milliseconds.
inline void awaitEvents()
{
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(5);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

inline bool eventsPending()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->hasPendingEvents();
}

} // namespace QuietBus

// False when the exchange has not ended after 15 s.
inline bool waitForQuietBus(BusSimulator& bus)
{
    // Passes over events that post further events, at most; a timer that is always due
    // (interval 0) would otherwise keep the wait going.
    constexpr int kPasses = 100;
    const QDeadlineTimer deadline(15000);
    for (;;) {
        QuietBus::handleEvents();
        if (QuietBus::exchangesDone(bus)) {
            // Whatever the handled datagrams posted runs now, and what that posts in turn;
            // anything it sends is waited for in the next round.
            for (int pass = 0; pass < kPasses && QuietBus::eventsPending(); ++pass)
                QuietBus::handleEvents();
            if (QuietBus::exchangesDone(bus))
                return true;
        }
        if (deadline.hasExpired())
            return false;
        if (!QuietBus::exchangesDone(bus))
            QuietBus::awaitEvents();
    }
}
