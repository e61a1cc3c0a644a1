#pragma once

// The start of the whole program on the demonstration house, shared by the whole-application
// tests, the demonstration house's test and the picture benchmark: what rur-sim --demo writes,
// the simulator's default devices on loopback, and what rur --simulator prepares before its
// window is built.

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

// Writes the demonstration house into folders under home; its database stays open. The error
// says what failed.
inline bool writeDemoHouse(const QString& home, QString* error)
{
    QDir(home).mkpath("settings");
    QDir(home).mkpath("app");
    QCoreApplication::setOrganizationName("OVU");
    QCoreApplication::setApplicationName("RUR");
    initRurResources();
    setSettingsHome(home + "/settings");
    setApplicationFolder(home + "/app");
    initConfig();
    return DemoProject::write(error);
}

// Starts the simulator's default devices on loopback and points the bus socket at them. The
// program listens on controllerPort, where the simulator sends what the bus raises on its own,
// as rur --simulator and rur-sim agree on one; with 0 it listens on a free port the simulator
// does not know, and hears the bus only once it has spoken to the gateway.
inline bool startDemoBus(BusSimulator& bus, QString* error, quint16 controllerPort = 0)
{
    addDefaultDevices(bus);
    if (!bus.start(0)) {
        *error = "the simulator could not start";
        return false;
    }
    SimulatorPorts ports;
    ports.gateway = bus.port();
    ports.controller = controllerPort;
    bus.setControllerPort(controllerPort);
    gl_socket.resetDatagramCounts();
    useSimulator(gl_socket, ports);
    return true;
}

// The house written, the devices started, the program prepared as rur --simulator is.
inline bool startDemoHouse(const QString& home, BusSimulator& bus, QString* error, quint16 controllerPort = 0)
{
    if (!writeDemoHouse(home, error))
        return false;
    gl_sqlite3db.close();
    if (!startDemoBus(bus, error, controllerPort))
        return false;
    if (!prepareApplication()) {
        *error = "the program could not be prepared";
        return false;
    }
    return true;
}
