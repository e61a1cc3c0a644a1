#pragma once

// The main window of the whole program on a panel of a given size, wired as rur wires it.

#include <QtTest>

#include "shell/MainWindow.h"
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
