#pragma once

// Real taps and drags of the first mouse button on the program's widgets, made through the
// display (XTest) as a user's: they pass the window manager and the display's grabs, at the
// place where the window shows on the screen. Each step waits until the program has read its
// input from the display, so no step of one tap arrives during the next; before a press the
// widget under the point is checked to be the target, in the program and on the display, and
// after it the widget Qt gave the press is (a press that went elsewhere fails at once, naming
// the widget); and the button is let go on every path (a failed step, the end of the helper's
// life), away from the widget pressed, with any modal window it opened meanwhile closed. The
// display stamps each press and move as it takes it: the times the program read are kept, so
// that a test can tell a hand that rested from one that moved.
// A test that links this links xcb and its XTest extension (xcb-xtest).

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QMouseEvent>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "support/HandThread.h"
#include "support/OwnXServer.h"

class XPointer : public QObject, public QAbstractNativeEventFilter
{
public:
    // Only a guard against input the program never reads: input it reads ends the wait.
    explicit XPointer(const OwnXServer& x, int guardMs = 30000)
        : m_x(x)
        , m_guardMs(guardMs)
    {
        m_connection = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        } else {
            std::unique_ptr<xcb_query_extension_reply_t, decltype(&free)> input(
                xcb_query_extension_reply(m_connection, xcb_query_extension(m_connection, 15, "XInputExtension"),
                                          nullptr),
                &free);
            if (input && input->present)
                m_inputOpcode = input->major_opcode;
        }
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        // Nobody answers a modal window that a press gone astray, or the release of a failed
        // step, opens: it is closed, so that its run ends.
        m_closer.setInterval(20);
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != m_modalAtPress)
                modal->close();
        });
    }

    ~XPointer() override
    {
        letGo();
        qApp->removeEventFilter(this);
        qApp->removeNativeEventFilter(this);
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    // A move the program read while the button was down: when, in ms after the press, and how far
    // from it, by the display's own times and places.
    struct Move
    {
        qint64 after;
        QPoint by;
    };

    // The moves the program read since the last press it read, in order.
    QVector<Move> movesAfterPress() const { return m_moves; }

    // What the last step that failed found wrong.
    QString error() const { return m_error; }
    bool held() const { return m_held; }

    // Where the point of the widget shows on the screen; a null point (with error()) when
    // another widget or window lies over it, or the widget is not shown.
    QPoint onScreen(QWidget* target, const QPoint& local)
    {
        settle();
        if (!target || !target->isVisible())
            return fail("the target is not shown");
        QWidget* window = target->window();
        const QPoint inWindow = target->mapTo(window, local);
        QWidget* under = window->childAt(inWindow);
        if (!window->rect().contains(inWindow) || (under != target && !target->isAncestorOf(under)
                                                   && !(under == nullptr && target == window)))
            return fail(QString("another widget lies over the target: %1")
                            .arg(under ? under->metaObject()->className() : "none"));
        // Another window of the program may be on its way off the point (a window manager
        // restacks in its own time): the stacking is given time to settle.
        const quint32 own = m_x.topLevelOf(quint32(window->winId()));
        QPoint at;
        quint32 over = XCB_NONE;
        const bool settled = QTest::qWaitFor([&] {
            settle();
            at = m_x.originOnScreen(quint32(window->winId())) + inWindow;
            over = topLevelAt(at);
            return over == own;
        }, m_guardMs);
        if (!settled) {
            QString name = "of another program";
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->internalWinId() && m_x.topLevelOf(quint32(w->internalWinId())) == over)
                    name = w->metaObject()->className();
            }
            return fail("another window lies over the target: " + name);
        }
        return at;
    }

    // The button pressed on the point of the target (its middle by default) and held.
    bool press(QWidget* target, QPoint local = QPoint(-1, -1))
    {
        return pressWith(target, local, [this] { fake(XCB_BUTTON_PRESS, 1); });
    }

    // The button pressed on the point of the target and held, then the pointer moved by this much,
    // by a hand of its own: from a thread and a connection to the display of its own it presses,
    // rests restMs, then moves a pixel at a time at this pace, on the wall clock, whatever the
    // program is busy with (busyMs: the program is made busy that long as the hand sets off).
    // True once the program has read the press, given it the target, and read the last move.
    // The display stamps the moves as they come, and a busy machine may hold the hand back: see
    // movesAfterPress() for the pace it kept.
    bool pressAndMoveAtPace(QWidget* target, QPoint local, const QPoint& by, int pixelsPerSecond, int restMs = 0,
                            int busyMs = 0)
    {
        if (!m_connection || pixelsPerSecond <= 0)
            return failed("no connection to the display");
        const int length = qMax(1, qMax(qAbs(by.x()), qAbs(by.y())));
        std::atomic<bool> done{false};
        std::atomic<bool> lost{false};
        std::thread hand;
        QPoint to;
        const bool pressed = pressWith(target, local, [&] {
            const QPoint from = m_pressPoint;
            to = from + by;
            m_lastMove = QPoint(-1, -1);
            const auto startAt = m_pressedAt + std::chrono::milliseconds(restMs);
            hand = std::thread([&done, &lost, from, by, length, startAt, pixelsPerSecond] {
                keepHandsPace();
                xcb_connection_t* own = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
                if (xcb_connection_has_error(own)) {
                    lost = true;
                } else {
                    const xcb_window_t ownRoot = xcb_setup_roots_iterator(xcb_get_setup(own)).data->root;
                    xcb_test_fake_input(own, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, ownRoot, 0, 0, 0);
                    xcb_flush(own);
                    for (int i = 1; i <= length; ++i) {
                        std::this_thread::sleep_until(
                            startAt + std::chrono::microseconds(qint64(i) * 1000000 / pixelsPerSecond));
                        const QPoint at = from + by * i / length;
                        xcb_test_fake_input(own, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, ownRoot, qint16(at.x()),
                                            qint16(at.y()), 0);
                        xcb_flush(own);
                    }
                    free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
                }
                xcb_disconnect(own);
                done = true;
            });
            if (busyMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
        });
        // The hand's time is its own: it ends once its last move is made.
        const qint64 duration = qint64(length) * 1000 / pixelsPerSecond + restMs;
        const bool ended = !hand.joinable() || QTest::qWaitFor([&] { return done.load(); }, int(duration) + m_guardMs);
        if (hand.joinable())
            hand.join();
        if (!pressed)
            return false;
        if (!ended || lost)
            return failed("the hand never moved");
        if (!QTest::qWaitFor([&] { return m_lastMove == to; }, m_guardMs))
            return failed("the program never read the last move");
        settle();
        return true;
    }

private:
    bool pressWith(QWidget* target, QPoint local, const std::function<void()>& pressNow)
    {
        if (m_held)
            return failed("the button is held already");
        if (local == QPoint(-1, -1) && target)
            local = target->rect().center();
        const QPoint at = onScreen(target, local);
        if (at.isNull() || !moveTo(at))
            return false;
        // Moving there ran the program's events: the point is looked at again.
        // A target that moves (an area gliding) is pressed where the pointer now lies on it.
        const QPoint again = onScreen(target, local);
        if (again.isNull())
            return false;
        if (again != at) {
            local -= again - at;
            if (!target->rect().contains(local))
                return failed(QString("the target moved from under the pointer"));
        }
        const int before = m_presses;
        m_target = target;
        m_pressPoint = at;
        m_modalAtPress = QApplication::activeModalWidget();
        // Ours first among the application's filters, so that no other holds the press from it.
        qApp->installEventFilter(this);
        m_pressedAt = std::chrono::steady_clock::now();
        m_held = true;
        pressNow();
        if (!taken(m_presses, before, "the program never read the press"))
            return false;
        const int press = before + 1;
        if (!QTest::qWaitFor([&] { return m_pressedWidgets.contains(press); }, m_guardMs))
            return failed("no widget was given the press");
        const Pressed pressed = m_pressedWidgets.value(press);
        if (!pressed.astray)
            return true;
        return failed(QString("the press went to %1, not to the target %2").arg(pressed.name, nameOf(target)));
    }

public:
    // The pointer moved to a point of the screen; with the button held, a step of a drag.
    bool moveTo(const QPoint& at)
    {
        if (!m_connection)
            return failed("no connection to the display");
        if (pointer() == at)
            return true;
        const int before = m_motions;
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), qint16(at.x()),
                            qint16(at.y()), 0);
        sync();
        return taken(m_motions, before, "the program never read a move");
    }

    // Moved by this much from where the pointer is, in steps of at most `step` pixels.
    bool moveBy(const QPoint& by, int step = 10)
    {
        const QPoint from = pointer();
        const int steps = qMax(1, (qMax(qAbs(by.x()), qAbs(by.y())) + step - 1) / step);
        for (int i = 1; i <= steps; ++i) {
            if (!moveTo(from + by * i / steps)) {
                letGo();
                return false;
            }
        }
        return true;
    }

    // The held button let go where the pointer is.
    bool release()
    {
        if (!m_held)
            return failed("no button is held");
        const int before = m_releases;
        fake(XCB_BUTTON_RELEASE, 1);
        m_held = false;
        return taken(m_releases, before, "the program never read the release");
    }

    // A press and a release on the point of the target.
    bool tap(QWidget* target, QPoint local = QPoint(-1, -1))
    {
        if (!press(target, local)) {
            letGo();
            return false;
        }
        return release();
    }

    // Pressed on the point of the target, moved by this much, let go.
    bool drag(QWidget* target, const QPoint& local, const QPoint& by, int step = 10)
    {
        if (!press(target, local) || !moveBy(by, step)) {
            letGo();
            return false;
        }
        return release();
    }

    // Lets the button go if it is held (whatever went wrong before): away from the widget
    // pressed, in the corner of the screen farthest from it, so that the release is no tap; a
    // modal window it opens all the same is closed.
    void letGo()
    {
        if (!m_held)
            return;
        const QString error = m_error;
        m_closer.start();
        QRect pressed(m_pressPoint, QSize(1, 1));
        if (const Pressed given = m_pressedWidgets.value(m_presses); given.widget && given.widget->isVisible())
            pressed = QRect(given.widget->mapToGlobal(QPoint(0, 0)), given.widget->size());
        const xcb_screen_t* screen = m_connection ? xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data : nullptr;
        if (screen) {
            QPoint away;
            for (const QPoint& corner : {QPoint(0, 0), QPoint(screen->width_in_pixels - 1, 0),
                                         QPoint(0, screen->height_in_pixels - 1),
                                         QPoint(screen->width_in_pixels - 1, screen->height_in_pixels - 1)}) {
                if ((corner - pressed.center()).manhattanLength() > (away - pressed.center()).manhattanLength())
                    away = corner;
            }
            moveTo(away);
        }
        release();
        settle();
        m_closer.stop();
        m_error = error;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove && event->spontaneous()) {
            const auto* move = static_cast<QMouseEvent*>(event);
            m_lastMove = move->globalPos();
            // Once: the filter sees a move again at each widget it goes on to.
            const Move read{qint64(quint32(move->timestamp() - m_pressStamp)), move->globalPos() - m_pressAt};
            const bool again = !m_moves.isEmpty() && m_moves.last().after == read.after && m_moves.last().by == read.by;
            if ((move->buttons() & Qt::LeftButton) && !again)
                m_moves.append(read);
        }
        // The first widget Qt gives a press the display sent: the one pressed.
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (!press || !event->spontaneous() || !watched->isWidgetType() || m_pressedWidgets.contains(m_presses))
            return false;
        m_pressStamp = static_cast<QMouseEvent*>(event)->timestamp();
        m_pressAt = static_cast<QMouseEvent*>(event)->globalPos();
        m_moves.clear();
        auto* widget = static_cast<QWidget*>(watched);
        Pressed pressed{widget, nameOf(widget), false};
        QWidget* popup = widget->window();
        // A press beside an open pop-up is its: it closes.
        const bool besidePopup = popup->windowType() == Qt::Popup
            && !QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size())
                    .contains(static_cast<QMouseEvent*>(event)->globalPos());
        pressed.astray = !besidePopup && widget != m_target && !(m_target && m_target->isAncestorOf(widget));
        m_pressedWidgets.insert(m_presses, pressed);
        if (pressed.astray)
            m_closer.start();
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        int kind = event->response_type & 0x7f;
        if (kind == XCB_GE_GENERIC) {
            const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
            if (!m_inputOpcode || generic->extension != m_inputOpcode)
                return false;
            // XI_ButtonPress, XI_ButtonRelease, XI_Motion.
            kind = generic->event_type == 4   ? XCB_BUTTON_PRESS
                : generic->event_type == 5 ? XCB_BUTTON_RELEASE
                : generic->event_type == 6 ? XCB_MOTION_NOTIFY
                                           : 0;
        }
        if (kind == XCB_BUTTON_PRESS)
            ++m_presses;
        else if (kind == XCB_BUTTON_RELEASE)
            ++m_releases;
        else if (kind == XCB_MOTION_NOTIFY)
            ++m_motions;
        return false;
    }

    // Where the pointer is on the screen, as the display has it.
    QPoint pointer() const
    {
        if (!m_connection)
            return QPoint();
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&free)> reply(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, root()), nullptr), &free);
        return reply ? QPoint(reply->root_x, reply->root_y) : QPoint();
    }

private:
    struct Pressed
    {
        QPointer<QWidget> widget;
        QString name;
        bool astray = false;
    };

    static QString nameOf(const QWidget* widget)
    {
        if (!widget)
            return "none";
        QString name = widget->metaObject()->className();
        if (!widget->objectName().isEmpty())
            name += " \"" + widget->objectName() + "\"";
        if (const QWidget* parent = widget->parentWidget())
            name += QString(" in %1").arg(parent->metaObject()->className());
        return name;
    }

    // What was set going has run and what the program asked of the display has reached it.
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCursor::pos();
    }

    QPoint fail(const QString& why)
    {
        m_error = why;
        return QPoint();
    }

    bool failed(const QString& why)
    {
        m_error = why;
        return false;
    }

    // The program has read one more of the counted input, and handled it.
    bool taken(const int& count, int before, const char* why)
    {
        if (!QTest::qWaitFor([&] { return count > before; }, m_guardMs))
            return failed(why);
        settle();
        return true;
    }

    void fake(quint8 type, quint8 button)
    {
        if (!m_connection)
            return;
        xcb_test_fake_input(m_connection, type, button, XCB_CURRENT_TIME, root(), 0, 0, 0);
        sync();
    }

    void sync() const
    {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> reply(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr), &free);
    }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

    // The window on the root window that shows at the point, the topmost.
    quint32 topLevelAt(const QPoint& at) const
    {
        if (!m_connection)
            return XCB_NONE;
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> reply(
            xcb_translate_coordinates_reply(
                m_connection, xcb_translate_coordinates(m_connection, root(), root(), qint16(at.x()), qint16(at.y())),
                nullptr),
            &free);
        return reply ? reply->child : XCB_NONE;
    }

    const OwnXServer& m_x;
    const int m_guardMs;
    xcb_connection_t* m_connection = nullptr;
    quint8 m_inputOpcode = 0;
    bool m_held = false;
    int m_presses = 0;
    int m_releases = 0;
    int m_motions = 0;
    // The widget given each press the program read, by its count.
    QHash<int, Pressed> m_pressedWidgets;
    QPointer<QWidget> m_target;
    QPoint m_pressPoint;
    std::chrono::steady_clock::time_point m_pressedAt;
    QPoint m_lastMove; // where the last move the program read went, on the screen
    ulong m_pressStamp = 0; // the display's time of the last press the program read
    QPoint m_pressAt; // and where it was, on the screen
    QVector<Move> m_moves; // the moves read since
    QPointer<QWidget> m_modalAtPress;
    QTimer m_closer;
    QString m_error;
};
