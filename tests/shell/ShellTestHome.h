#pragma once

// A fresh settings and application folder for one test program.

#include "link/BroadcastSocket.h"
#include "store/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "resources/RurResources.h"

class ShellTestHome
{
public:
    ShellTestHome()
    {
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setOrganizationName("OVU");
        QApplication::setApplicationName("RUR");
        initRurResources();
        QDir(dir.path()).mkpath("settings");
        QDir(dir.path()).mkpath("app");
        setSettingsHome(dir.path() + "/settings");
        setApplicationFolder(dir.path() + "/app");
        // The link of a started window stays on loopback and on a free port.
        gl_socket.setUdpBindPort(0);
        gl_socket.setUdpPortOwn(true);
        gl_socket.setBroadcastOverride(QHostAddress::LocalHost);
    }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};
