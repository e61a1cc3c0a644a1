#pragma once

// The base of a test of the whole program on an X server of its own: the demonstration house
// against the simulator's default devices, the main window on a panel of the display, and the
// display's own pointer; and the ways to the house's category pages and their climate tiles.

#include <QPointer>
#include <QScrollBar>
#include <QScroller>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "items/ClimateItem.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "operate/PageDeviceOperate.h"
#include "operate/RoomItem.h"
#include "shell/MainWindow.h"
#include "shell/RefreshingCtrl.h"
#include "store/StoreGlobals.h"
#include "support/HandTicks.h"
#include "support/OwnXServerMain.h"
#include "support/OwnXServerTaps.h"

// The panel the program is made for: the display's screen, which the main window fills.
constexpr int kPanelWidth = 1024;
constexpr int kPanelHeight = 600;

class DemoPanelTest : public OwnXServerTest
{
public:
    using OwnXServerTest::OwnXServerTest;

protected:
    // The house written and its devices started, the pointer taken: empty, or why not.
    // guardMs is also the guard of every wait of the helpers below.
    QString startHouse(int guardMs)
    {
        m_guardMs = guardMs;
        if (const QString problem = displayProblem(); !problem.isEmpty())
            return problem;
        if (!m_dir.isValid())
            return "no folder for the house";
        m_pointer.reset(new XPointer(m_x, guardMs));
        QString error;
        if (!startDemoHouse(m_dir.path(), m_bus, &error))
            return error;
        return QString();
    }

    // The main window filling a panel of this size, the display's screen: empty, or which wait
    // ran out and how the window stood. With no window manager it is shown at (0, 0) with the
    // panel's size. Under one it is shown as the program shows itself on a desktop: full screen,
    // which it asks for as it is built; the manager had started up before the program did (see
    // OwnXServer::startWindowManager), so the window's map is not lost.
    QString openPanel(int width, int height, int guardMs)
    {
        QString why;
        m_window = m_windowManager.isEmpty() ? openOnBarePanel(width, height, qMax(guardMs, kShowGuardMs), &why)
                                             : openFullScreen(width, height, qMax(guardMs, kShowGuardMs), &why);
        return why;
    }

    // With no window manager: at (0, 0) with the panel's size; null if it never got there, with
    // why.
    MainWindow* openOnBarePanel(int width, int height, int guardMs, QString* why)
    {
        MainWindow* window = openWindowOnPanel(width, height, why);
        if (!window)
            return nullptr;
        const QRect panel(0, 0, width, height);
        if (QTest::qWaitFor([window, panel] { return window->geometry() == panel; }, guardMs))
            return window;
        *why = ranOut("the main window never stood at (0, 0)", guardMs, window) + "; "
            + m_x.describe(quint32(window->winId()));
        delete window;
        return nullptr;
    }

    // Under the window manager: shown as the program shows itself, and every request of the
    // program handled by the manager, full screen with the panel's geometry; null if it never
    // got there, with why.
    MainWindow* openFullScreen(int width, int height, int guardMs, QString* why)
    {
        auto* window = newWindowOnPanel(width, height);
        window->show();
        const QRect panel(0, 0, width, height);
        QString failed;
        if (!QTest::qWaitForWindowExposed(window, guardMs))
            failed = ranOut("the main window was never exposed", guardMs, window);
        else if (!m_x.windowManagerCaughtUp(quint32(window->winId()), guardMs))
            failed = ranOut("the window manager never caught up with the main window", guardMs, window);
        else if (!QTest::qWaitFor([window, panel] { return window->isFullScreen() && window->geometry() == panel; },
                                  guardMs))
            failed = ranOut(QString("the main window never filled the panel full screen at %1x%2")
                                .arg(width)
                                .arg(height),
                            guardMs, window);
        if (failed.isEmpty())
            return window;
        *why = failed + "; " + m_x.describe(quint32(window->winId()));
        delete window;
        return nullptr;
    }

    // Both of the above.
    QString openHouseOnPanel(int width, int height, int guardMs)
    {
        const QString problem = startHouse(guardMs);
        return problem.isEmpty() ? openPanel(width, height, guardMs) : problem;
    }

    // A test's start: the house on the panel, true then; false when the test is skipped (no
    // Xvfb: withoutXvfb()) or has failed.
    bool startOnPanel(int width, int height, int guardMs)
    {
        if (withoutXvfb())
            return false;
        const QString problem = openHouseOnPanel(width, height, guardMs);
        if (!problem.isEmpty())
            QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
        return problem.isEmpty();
    }

    // Everything the program asked of the display and the window manager is done, and the
    // window shows.
    bool caughtUp(QWidget* window) const
    {
        settleProgram();
        return QTest::qWaitForWindowExposed(window, m_guardMs)
            && m_x.windowManagerCaughtUp(quint32(m_window->winId()), m_guardMs);
    }

    // No button of the pointer is left held (after a step that failed).
    void letGoOfPointer()
    {
        if (m_pointer)
            m_pointer->letGo();
    }

    void closePanel()
    {
        m_pointer.reset();
        delete m_window;
        m_window = nullptr;
        gl_socket.closeSocket();
        gl_sqlite3db.close();
    }

    // The category page on show, its refresh over and its strip folded away, the bus quiet,
    // scrolled to its top (each of its canvases then given to eachCanvas, if any), the window
    // manager caught up; null if it never got there.
    PageDeviceOperate* openCategory(const QString& name,
                                    const std::function<void(QtMaterialCanvas*)>& eachCanvas = {})
    {
        emit gl_socket.signalsPageIdChanged(name, name);
        auto* page = qobject_cast<PageDeviceOperate*>(m_window->findPage(name));
        // The refresh strip folds away a moment after the refresh: the page shrinks then.
        if (!page
            || !QTest::qWaitFor([page] {
                   return page->isVisible() && !page->isRefreshRunning()
                       && !(page->refreshStrip() && page->refreshStrip()->isVisible());
               }, m_guardMs)
            || !settleBus(m_bus))
            return nullptr;
        for (QtMaterialCanvas* canvas : page->findChildren<QtMaterialCanvas*>()) {
            QScroller::scroller(canvas->viewport())->stop();
            canvas->verticalScrollBar()->setValue(0);
            canvas->horizontalScrollBar()->setValue(0);
            if (eachCanvas)
                eachCanvas(canvas);
        }
        if (!m_x.windowManagerCaughtUp(quint32(m_window->winId()), m_guardMs))
            return nullptr;
        return page;
    }

    // The page's first climate tile of the type (of those that fit, if fits is given), once every
    // climate tile on the page shows its device's state (none changes its height afterwards) and
    // the bus is quiet; null if there is none or it never got there.
    template<typename Climate>
    Climate* readyClimate(PageDeviceOperate* page, const std::function<bool(Climate*)>& fits = {})
    {
        Climate* climate = nullptr;
        QList<QPointer<ClimateItem>> climates;
        for (RoomItem* room : page->roomItems()) {
            for (QWidget* w : room->items()) {
                auto* tile = qobject_cast<Climate*>(w);
                if (!climate && tile && (!fits || fits(tile)))
                    climate = tile;
                if (auto* any = qobject_cast<ClimateItem*>(w))
                    climates << any;
            }
        }
        const auto ready = [&climates] {
            for (const QPointer<ClimateItem>& any : climates) {
                if (any && !any->isDisplayReady())
                    return false;
            }
            return true;
        };
        if (!climate || !QTest::qWaitFor(ready, m_guardMs) || !settleBus(m_bus))
            return nullptr;
        return climate;
    }

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
    std::unique_ptr<XPointer> m_pointer;
    int m_guardMs = 30000;
};
