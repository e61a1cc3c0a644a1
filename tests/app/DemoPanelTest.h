#pragma once

// The base of a test of the whole program on an X server of its own: the demonstration house
// against the simulator's default devices, the main window on a panel of the display, and the
// display's own pointer.

#include <QTemporaryDir>

#include <memory>

#include "DemoHouseStart.h"
#include "DemoWindow.h"
#include "link/BroadcastSocket.h"
#include "shell/MainWindow.h"
#include "store/StoreGlobals.h"
#include "support/OwnXServerMain.h"
#include "support/OwnXServerTaps.h"

class DemoPanelTest : public OwnXServerTest
{
public:
    using OwnXServerTest::OwnXServerTest;

protected:
    // The house written and its devices started, the pointer taken: empty, or why not.
    QString startHouse(int guardMs)
    {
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

    // The main window shown on a panel of this size and filling it: empty, or why not.
    QString openPanel(int width, int height, int guardMs)
    {
        m_window = openWindowOnPanel(width, height);
        if (!m_window)
            return "the main window never took the panel's size";
        if (!fillPanel(m_window, m_windowManager, width, height, guardMs))
            return "the main window never filled the panel";
        return QString();
    }

    // Both of the above.
    QString openHouseOnPanel(int width, int height, int guardMs)
    {
        const QString problem = startHouse(guardMs);
        return problem.isEmpty() ? openPanel(width, height, guardMs) : problem;
    }

    void closePanel()
    {
        m_pointer.reset();
        delete m_window;
        m_window = nullptr;
        gl_socket.closeSocket();
        gl_sqlite3db.close();
    }

    QTemporaryDir m_dir;
    BusSimulator m_bus;
    MainWindow* m_window = nullptr;
    std::unique_ptr<XPointer> m_pointer;
};
