#pragma once

// The first mouse button or one finger on the program's windows, offscreen, made where the window
// system's input enters the program: Qt makes a double-click of a quick second press, grabs the
// mouse for the widget pressed, and makes mouse events of a touch that no widget takes, as it does
// for a user. Presses, moves and releases carry the real time, or the time a paced hand plans for
// them, and never go back in time. Before a press the widget under the point is checked to be
// the target, and the button or finger is let go on every path.
// Register the touch screen (PanelInput::touchScreen()) before the first widget is made.

#include <QElapsedTimer>
#include <QTimer>
#include <QPoint>
#include <QScreen>
#include <QPointer>
#include <QString>
#include <QTouchDevice>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <QtTest>

class PanelInput
{
public:
    enum Kind { Mouse, Touch };

    explicit PanelInput(Kind kind) : m_kind(kind) {}
    ~PanelInput() { letGo(); }
    PanelInput(const PanelInput&) = delete;
    PanelInput& operator=(const PanelInput&) = delete;

    // The touch screen every finger goes through; made once, at the first call.
    static QTouchDevice* touchScreen()
    {
        static QTouchDevice* device = QTest::createTouchDevice(QTouchDevice::TouchScreen);
        return device;
    }

    static QString name(Kind kind) { return kind == Mouse ? "mouse" : "finger"; }

    // RUR_TEST_INPUT=mouse or finger: the rows of the one input only, where a test runs in parts
    // side by side.
    static bool tested(Kind kind)
    {
        const QString only = qEnvironmentVariable("RUR_TEST_INPUT");
        if (!only.isEmpty() && only != name(Mouse) && only != name(Touch))
            qFatal("RUR_TEST_INPUT is mouse or finger, not %s", qPrintable(only));
        return only.isEmpty() || only == name(kind);
    }

    Kind kind() const { return m_kind; }
    QString error() const { return m_error; }
    bool held() const { return m_window != nullptr; }
    // Where the button or finger is, in its window.
    QPoint pointer() const { return m_at; }

    // Down on the point of the target (its middle by default); false (with error()) when another
    // widget lies over it or it is not shown.
    bool press(QWidget* target, QPoint local = QPoint(-1, -1))
    {
        if (!aim(target, local))
            return false;
        send(QEvent::MouseButtonPress, Qt::TouchPointPressed);
        return true;
    }

    // Down on the point of the target, then, after resting restMs, moved by the distance at a
    // steady pace: the whole stroke written ahead with the times a hand makes it, before the
    // program reads any of it, so that it judges the stroke by those times however busy the
    // machine is. False (with error()) as press().
    [[nodiscard]] bool pressAndMoveAtPace(QWidget* target, QPoint local, QPoint by, int pixelsPerSecond,
                                          int restMs = 0)
    {
        if (!aim(target, local))
            return false;
        m_when = stamp();
        post(m_kind, m_window.data(), m_at, ulong(m_when), QEvent::MouseButtonPress, true);
        return moveAtPace(by, pixelsPerSecond, restMs);
    }

    void moveTo(QPoint inWindow)
    {
        if (!m_window)
            return;
        m_at = inWindow;
        send(QEvent::MouseMove, Qt::TouchPointMoved);
    }

    void moveBy(QPoint by) { moveTo(m_at + by); }

    // Up where it is; after a paced move, once the hand has got there on the clock, so that the
    // program sees the drag take its time, as a user's does.
    void release()
    {
        if (!m_window)
            return;
        while (clock().elapsed() < m_when)
            QTest::qWait(int(m_when - clock().elapsed()));
        send(QEvent::MouseButtonRelease, Qt::TouchPointReleased);
        m_window = nullptr;
    }

    // Lifts the button or finger where it is, if it is down.
    void letGo() { release(); }

    // The system takes the finger back, as a compositor or a touch grab does: Qt tells the window
    // so and lets go of the mouse it made of the touch. A mouse button is let go.
    void cancel()
    {
        QPointer<QWindow> window = m_window;
        if (!window)
            return;
        if (m_kind == Mouse) {
            release();
            return;
        }
        m_window = nullptr;
        m_when = stamp();
        QWindowSystemInterface::handleTouchCancelEvent(window.data(), ulong(m_when), touchScreen());
        QCoreApplication::processEvents();
    }

    bool tap(QWidget* target, QPoint local = QPoint(-1, -1))
    {
        if (!press(target, local))
            return false;
        release();
        return true;
    }

    // Down on the point, moved by the distance in steps, each msPerStep after the last (at once
    // with 0), then up.
    bool drag(QWidget* target, QPoint local, QPoint by, int steps, int msPerStep = 0)
    {
        if (!press(target, local))
            return false;
        moveAlong(by, steps, msPerStep);
        release();
        return true;
    }

    void moveAlong(QPoint by, int steps, int msPerStep = 0)
    {
        const QPoint from = m_at;
        for (int i = 1; i <= steps; ++i) {
            if (msPerStep > 0)
                QTest::qWait(msPerStep);
            moveTo(from + by * i / steps);
        }
    }

    // Moves by the distance at a steady pace after resting restMs since the last press or move,
    // as a hand does whatever the program is busy with: every move (one each 10 ms) is queued at
    // once, stamped with the time the pace brings the pointer there, and the program reads them
    // when it can. False if nothing is down.
    [[nodiscard]] bool moveAtPace(QPoint by, int pixelsPerSecond, int restMs = 0)
    {
        if (!m_window || pixelsPerSecond <= 0)
            return fail("nothing is down to move");
        m_when = writePath(m_kind, m_window.data(), m_at, by, m_when + restMs, pixelsPerSecond);
        m_at += by;
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
        return true;
    }

    // The moves of a hand that goes from the point by the distance at a steady pace, setting off
    // at `start`: queued at once, one each 10 ms, stamped with the time the pace brings it there.
    // Returns the time of the last.
    static qint64 writePath(Kind kind, QWindow* window, QPoint from, QPoint by, qint64 start, int pixelsPerSecond)
    {
        const qreal length = std::hypot(qreal(by.x()), qreal(by.y()));
        const qint64 duration = qMax<qint64>(1, qRound64(length * 1000 / pixelsPerSecond));
        QPoint last = from;
        qint64 when = start;
        for (qint64 after = 10;; after += 10) {
            const qreal share = qMin<qreal>(1, qreal(after) / duration);
            const QPoint at = from + QPoint(qRound(by.x() * share), qRound(by.y() * share));
            if (at != last) {
                when = start + qMin(after, duration);
                post(kind, window, at, ulong(when), QEvent::MouseMove, true);
                last = at;
            }
            if (share >= 1)
                return when;
        }
    }

    // The time on the clock that stamps this input's events, in ms: for events a test stamps
    // itself with planned times.
    static ulong now() { return ulong(clock().elapsed()); }

    // One press, move or release of the button or finger where the window system's input enters
    // the program, at the point of the window, stamped `when`: queued (read when the event loop
    // runs; from any thread) or delivered at once.
    static void post(Kind kind, QWindow* window, QPoint at, ulong when, QEvent::Type type, bool queued)
    {
        const QPointF global = window->mapToGlobal(at);
        if (kind == Mouse) {
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            if (queued)
                QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    window, when, QPointF(at), global, buttons, button, type);
            else
                QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
                    window, when, QPointF(at), global, buttons, button, type);
            return;
        }
        const QSize screen = window->screen()->geometry().size();
        QWindowSystemInterface::TouchPoint point;
        point.id = 0;
        point.state = type == QEvent::MouseButtonPress ? Qt::TouchPointPressed
                    : type == QEvent::MouseMove        ? Qt::TouchPointMoved
                                                       : Qt::TouchPointReleased;
        point.pressure = type == QEvent::MouseButtonRelease ? 0 : 1;
        point.area = QRectF(global - QPointF(2, 2), QSizeF(4, 4));
        point.normalPosition = QPointF(global.x() / screen.width(), global.y() / screen.height());
        const QList<QWindowSystemInterface::TouchPoint> points{point};
        if (queued)
            QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, when, touchScreen(), points);
        else
            QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(
                window, when, touchScreen(), points);
    }

private:
    static QElapsedTimer& clock()
    {
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return timer;
    }

    // Checks that the target shows at the point and lies on top there, and takes its window.
    bool aim(QWidget* target, QPoint local)
    {
        letGo();
        if (!target || !target->isVisible())
            return fail("the target is not shown");
        if (local == QPoint(-1, -1))
            local = target->rect().center();
        QWidget* window = target->window();
        const QPoint at = target->mapTo(window, local);
        QWidget* under = window->childAt(at);
        if (!window->rect().contains(at) || (under != target && !target->isAncestorOf(under)))
            return fail(QString("%1 lies over the target %2")
                            .arg(under ? under->metaObject()->className() : "nothing")
                            .arg(target->metaObject()->className()));
        if (!window->windowHandle())
            return fail("the target's window has no window of the system");
        m_window = window->windowHandle();
        m_at = at;
        return true;
    }

    // The time of the next event: now, but never before what was sent last (a paced hand's
    // moves are stamped ahead of the clock).
    qint64 stamp() const { return qMax(clock().elapsed(), m_when + 1); }

    bool fail(const QString& error)
    {
        m_error = error;
        return false;
    }

    void send(QEvent::Type type, Qt::TouchPointState)
    {
        QPointer<QWindow> window = m_window;
        if (!window)
            return;
        m_when = stamp();
        post(m_kind, window.data(), m_at, ulong(m_when), type, false);
        QCoreApplication::processEvents();
    }

    Kind m_kind;
    QPointer<QWindow> m_window;
    QPoint m_at;
    // When the last press, move or release was stamped.
    qint64 m_when = 0;
    QString m_error;
};
