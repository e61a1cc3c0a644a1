#pragma once

// The start of the whole program on the demonstration house, shared by the whole-application
// tests: what rur-sim --demo writes, the simulator's default devices on loopback, and what
// rur --simulator prepares before its window is built.

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include "link/BroadcastSocket.h"
#include "link/SimulatorPorts.h"
#include "resources/RurResources.h"
#include "shell/Startup.h"
#include "sim/BusSimulator.h"
#include "sim/SimDefaultDevices.h"
#include "sim/demo/DemoProject.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

// Folders under home; the error says what failed.
inline bool startDemoHouse(const QString& home, BusSimulator& bus, QString* error)
{
    QDir(home).mkpath("settings");
    QDir(home).mkpath("app");
    QCoreApplication::setOrganizationName("OVU");
    QCoreApplication::setApplicationName("RUR");
    initRurResources();
    setSettingsHome(home + "/settings");
    setApplicationFolder(home + "/app");

    initConfig();
    if (!DemoProject::write(error))
        return false;
    gl_sqlite3db.close();
    addDefaultDevices(bus);
    if (!bus.start(0)) {
        *error = "the simulator could not start";
        return false;
    }
    SimulatorPorts ports;
    ports.gateway = bus.port();
    useSimulator(gl_socket, ports);
    if (!prepareApplication()) {
        *error = "the program could not be prepared";
        return false;
    }
    return true;
}
