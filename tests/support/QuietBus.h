#pragma once

// Waiting until the exchange between the program's link and the simulated bus has come to its
// end: every datagram the link sent the simulator has been read (and answered, replies held
// back by a delay sent as well), every datagram the simulator sent the link has been read and
// handed on, and the events posted meanwhile have run. Counted, not timed: a slow machine only
// makes the wait longer. The timeout is a guard against an exchange that never ends: a wait
// that gives up records a failure of the running test that names what was left unfinished, and
// returns false, which the caller hands on (QVERIFY) so that the test stops there.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "link/BroadcastSocket.h"
#include "sim/BusSimulator.h"

namespace QuietBus
{

// How long a wait goes on before it gives up. Only the test of the give-up shortens it.
inline int guardMs = 15000;
// The message of the last wait that gave up.
inline QString lastGiveUp;

// The datagrams between the link's local port and the simulator, counted on both ends, over
// every socket the link has had on that port: the link reads and counts what still waits on a
// socket as it closes, and the simulator counts only what a socket took (not what it sent to
// the port while none held it), so a reply that the link's socket never read as it closed is
// not owed by the next socket given the same port number.
struct PortCounts
{
    quint64 linkSent = 0;
    quint64 simulatorRead = 0;
    quint64 simulatorSent = 0;
    quint64 linkRead = 0;
};

inline PortCounts countsOf(const BusSimulator& bus, const BroadcastSocket& link, quint16 port)
{
    PortCounts counts;
    counts.linkSent = link.datagramsSent(port, bus.address(), bus.port());
    counts.simulatorRead = quint64(bus.datagramsFrom(port));
    counts.simulatorSent = quint64(bus.datagramsTo(port));
    const QList<QPair<QHostAddress, quint16>> sources = bus.sources();
    for (const auto& source : sources)
        counts.linkRead += link.datagramsRead(port, source.first, source.second);
    return counts;
}

// The link's datagrams with the simulator through its local port `port` are all taken in.
inline bool exchangeDone(const BusSimulator& bus, const BroadcastSocket& link, quint16 port)
{
    if (port == 0)
        return true;
    const PortCounts counts = countsOf(bus, link, port);
    return counts.linkSent == counts.simulatorRead && counts.simulatorSent == counts.linkRead;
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

// What keeps the exchange from its end: the counts that do not match.
inline QString describe(const BusSimulator& bus)
{
    QStringList open;
    const auto port = [&](const char* name, quint16 local) {
        if (local == 0)
            return;
        const PortCounts c = countsOf(bus, gl_socket, local);
        if (c.linkSent != c.simulatorRead)
            open << QString("%1 port %2: link sent %3, simulator read %4")
                        .arg(name)
                        .arg(local)
                        .arg(c.linkSent)
                        .arg(c.simulatorRead);
        if (c.simulatorSent != c.linkRead)
            open << QString("%1 port %2: simulator sent %3, link read %4")
                        .arg(name)
                        .arg(local)
                        .arg(c.simulatorSent)
                        .arg(c.linkRead);
    };
    port("UDP", gl_socket.udpLocalPort());
    port("peer", gl_socket.peerLocalPort());
    if (bus.repliesWaiting() > 0)
        open << QString("replies held back: %1").arg(bus.repliesWaiting());
    if (bus.hasPendingDatagrams())
        open << QString("datagrams waiting unread at the simulator");
    if (open.isEmpty())
        return QString("every count matched, but the exchange went on");
    return open.join("; ");
}

// Records the give-up of the wait `what` as a failure of the running test (a failed check, so
// that QEXPECT_FAIL applies to it as to any other).
inline void reportGiveUp(const BusSimulator& bus, const QString& what)
{
    QString test = QString("%1::%2()").arg(QFileInfo(QString(QTest::currentAppName())).fileName(),
                                           QString(QTest::currentTestFunction()));
    if (QTest::currentDataTag())
        test += QString(" [%1]").arg(QTest::currentDataTag());
    const QString why =
        QString("the bus did not go quiet within %1 ms in %2: %3").arg(guardMs).arg(test, describe(bus));
    lastGiveUp = what + ": " + why;
    QTest::qVerify(false, qPrintable(what), qPrintable(why), __FILE__, __LINE__);
}

} // namespace QuietBus

// True once the exchange came to its end. A wait that gives up (after QuietBus::guardMs, 15 s)
// fails the running test with a message naming `what` and what was left unfinished, and returns
// false.
[[nodiscard]] inline bool waitForQuietBus(BusSimulator& bus,
                                          const QString& what = QStringLiteral("waitForQuietBus"))
{
    // Passes over events that post further events, at most; a timer that is always due
    // (interval 0) would otherwise keep the wait going.
    constexpr int kPasses = 100;
    const QDeadlineTimer deadline(QuietBus::guardMs);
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
        if (deadline.hasExpired()) {
            QuietBus::reportGiveUp(bus, what);
            return false;
        }
        if (!QuietBus::exchangesDone(bus))
            QuietBus::awaitEvents();
    }
}
