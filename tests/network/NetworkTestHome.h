#pragma once

// A fresh settings and application folder with a started project, and the link pointed
// at loopback ports chosen by the system.

#include "link/BroadcastSocket.h"
#include "shell/Startup.h"
#include "store/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef RUR_HAVE_RESOURCES
#include "resources/RurResources.h"
#endif

class NetworkTestHome
{
public:
    NetworkTestHome()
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
        gl_socket.setUdpBindPort(0);
        gl_socket.setBroadcastOverride(QHostAddress(QHostAddress::LocalHost));
        gl_socket.setConnectTimeout(2000);
    }
    bool start() { return prepareApplication(); }
    QString path() const { return dir.path(); }
    QString database() const { return dir.path() + "/app/database/"; }

private:
    QTemporaryDir dir;
};
