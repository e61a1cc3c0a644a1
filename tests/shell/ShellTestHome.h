#pragma once

// A fresh settings and application folder for one test program.

#include "link/BroadcastSocket.h"
#include "store/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef RUR_HAVE_RESOURCES
#include "resources/RurResources.h"
#endif

class ShellTestHome
{
public:
    ShellTestHome()
    {
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setOrganizationName("OVU");
        QApplication::setApplicationName("RUR");
#ifdef RUR_HAVE_RESOURCES
        initRurResources();
#endif
        QDir(dir.path()).mkpath("settings");
        QDir(dir.path()).mkpath("app");
        setSettingsHome(dir.path() + "/settings");
        setApplicationFolder(dir.path() + "/app");
        // The link of a started window stays on loopback and on a free port.
        gl_socket.setUdpBindPort(0);
        gl_socket.setBroadcastOverride(QHostAddress::LocalHost);
    }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};
