#pragma once

// The main window of the whole program on a panel of a given size, wired as rur wires it.

#include <QtTest>

#include "link/BroadcastSocket.h"
#include "operate/PageDeviceOperate.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/app/AppWiring.h"
#include "store/StoreGlobals.h"
#include "support/QuietPlatform.h"

// Shown at (0, 0) with the panel's size; null if it never took that size.
inline MainWindow* openWindowOnPanel(int width, int height)
{
    quietPlatformNotes();
    screen_cx = width;
    screen_cy = height;
    wireApplication();
    auto* window = new MainWindow(nullptr);
    wireWindow(*window);
    window->setWindowState(Qt::WindowNoState);
    window->setGeometry(0, 0, width, height);
    window->show();
    // Generous guards: on a busy machine a real display can take its time.
    constexpr int kGuardMs = 60000;
    if (!QTest::qWaitForWindowExposed(window, kGuardMs) || !QTest::qWaitFor([window, width, height] {
            return window->size() == QSize(width, height);
        }, kGuardMs)) {
        delete window;
        return nullptr;
    }
    return window;
}

// Under a window manager, made full screen as the program shows itself on a desktop; false if it
// never filled the panel. With none, it stays as it was shown.
inline bool fillPanel(MainWindow* window, const QString& windowManager, int width, int height, int guardMs)
{
    if (windowManager.isEmpty())
        return true;
    window->showFullScreen();
    return QTest::qWaitFor([window, width, height] {
        return window->isFullScreen() && window->size() == QSize(width, height);
    }, guardMs);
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
