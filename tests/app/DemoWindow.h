#pragma once

// The main window of the whole program on a panel of a given size, wired as rur wires it.

#include <QStringList>
#include <QWindow>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "operate/PageDeviceOperate.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/app/AppWiring.h"
#include "store/StoreGlobals.h"
#include "support/QuietPlatform.h"

// How the window stands, for a failure's message: its geometry, window state, whether it is
// full screen and whether the window system shows it.
inline QString windowStanding(const QWidget* window)
{
    const QRect at = window->geometry();
    const Qt::WindowStates state = window->windowState();
    QStringList states;
    if (state & Qt::WindowMinimized)
        states << "WindowMinimized";
    if (state & Qt::WindowMaximized)
        states << "WindowMaximized";
    if (state & Qt::WindowFullScreen)
        states << "WindowFullScreen";
    if (state & Qt::WindowActive)
        states << "WindowActive";
    if (states.isEmpty())
        states << "WindowNoState";
    const QWindow* handle = window->windowHandle();
    return QString("geometry %1,%2 %3x%4, windowState %5, isFullScreen %6, exposed %7")
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height())
        .arg(states.join('|'))
        .arg(window->isFullScreen() ? "true" : "false")
        .arg(handle && handle->isExposed() ? "true" : "false");
}

// Generous guards of the waits for a window to show: on a busy machine a real display can take
// its time.
constexpr int kShowGuardMs = 60000;

// Which wait ran out (of guardMs) and how the window stood then.
inline QString ranOut(const QString& wait, int guardMs, const QWidget* window)
{
    return QString("%1 (a wait of %2 s ran out): %3").arg(wait).arg(guardMs / 1000).arg(windowStanding(window));
}

// The main window of the whole program, wired as rur wires it, on a panel of this size; the
// window shows itself full screen as it is built.
inline MainWindow* newWindowOnPanel(int width, int height)
{
    quietPlatformNotes();
    screen_cx = width;
    screen_cy = height;
    wireApplication();
    auto* window = new MainWindow(nullptr);
    wireWindow(*window);
    return window;
}

// Shown at (0, 0) with the panel's size and no window state, as on a panel with no window
// manager (a platform may put a frame around it); null if it never took the panel's size, with
// which wait ran out and how the window stood in *why (in the log when why is null).
inline MainWindow* openWindowOnPanel(int width, int height, QString* why = nullptr)
{
    auto* window = newWindowOnPanel(width, height);
    window->setWindowState(Qt::WindowNoState);
    window->setGeometry(0, 0, width, height);
    window->show();
    const QSize panel(width, height);
    QString failed;
    if (!QTest::qWaitForWindowExposed(window, kShowGuardMs))
        failed = ranOut("the main window was never exposed", kShowGuardMs, window);
    else if (!QTest::qWaitFor([window, panel] { return window->size() == panel; }, kShowGuardMs))
        failed = ranOut(QString("the main window never took the panel's size %1x%2").arg(width).arg(height),
                        kShowGuardMs, window);
    if (failed.isEmpty())
        return window;
    if (why)
        *why = failed;
    else
        qWarning().noquote() << failed;
    delete window;
    return nullptr;
}

// Asks the window for the page and waits until it shows, a category page's refresh over; null if
// it never did.
inline MyDialog* showPage(MainWindow* window, const QString& id, int guardMs, const QString& prm1 = {},
                          const QString& prm2 = {})
{
    emit gl_socket.signalsPageIdChanged(id, id, prm1, prm2);
    MyDialog* page = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        page = window->getMenuBar()->currentPage().id == id ? window->findPage(id) : nullptr;
        auto* category = qobject_cast<PageDeviceOperate*>(page);
        return page && page->isVisible() && (!category || !category->isRefreshRunning());
    }, guardMs);
    return shown ? page : nullptr;
}
