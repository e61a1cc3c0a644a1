#include "TestProject.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "store/ProjectList.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include "resources/RurResources.h"

TestProject::TestProject()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("OVU");
    QCoreApplication::setApplicationName("RUR");
    initRurResources();
    QDir(m_dir.path()).mkpath("settings");
    QDir(m_dir.path()).mkpath("app");
    setSettingsHome(settingsFolder());
    setApplicationFolder(appFolder());
    // The settings as at start-up; this also puts the program folder into gl_curPath, so the
    // project lands in the test's own folder.
    initConfig();
    gl_sqlite3db.close();
    const QString name = preInitProject();
    if (name.isEmpty())
        qFatal("test project: preInitProject failed");

    const bool ok = gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values(?,?)",
                                         {QString("House"), 1})
                    && gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values(?,?,?)",
                                            {QString("Ground Floor"), 1, 1});
    const QList<QPair<QString, int>> rooms = {
        {"Living Room", kLivingRoom}, {"Kitchen", kKitchen}, {"Bedroom", kBedroom}};
    bool roomsOk = ok;
    for (const auto& room : rooms)
        roomsOk = roomsOk
                  && gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                          "values(?,?,?,?,?)",
                                          {room.first, QString("room_1"), room.second, 1, 1});
    if (!roomsOk)
        qFatal("test project: rooms not written");

    gl_socket.setId(kSubnet, kOwnDevice);
}

TestProject::~TestProject()
{
    if (m_bus) {
        gl_socket.closeSocket();
        delete m_bus;
    }
    gl_sqlite3db.close();
}

QString TestProject::appFolder() const { return m_dir.path() + "/app"; }
QString TestProject::settingsFolder() const { return m_dir.path() + "/settings"; }
QString TestProject::projectFolder() const { return projectFolderPath(kDefaultProjectName); }
QString TestProject::databasePath() const { return projectDatabasePath(kDefaultProjectName); }

BusSimulator& TestProject::bus()
{
    if (!m_bus) {
        m_bus = new BusSimulator;
        if (!m_bus->start(0))
            qFatal("test project: simulator did not start");
        // A new simulator may get a port an earlier one in this program had.
        gl_socket.resetDatagramCounts();
        gl_host_ip = "127.0.0.1";
        gl_net_style = 0;
        gl_socket.setUdpBindPort(0);
        // A port of its own: a shared one may be given to another test's link as well, which
        // then takes the replies.
        gl_socket.setUdpPortOwn(true);
        gl_socket.setBroadcastOverride(QHostAddress(QHostAddress::LocalHost));
        gl_socket.setUdpTargetPort(m_bus->port());
        if (!gl_socket.createSocket())
            qFatal("test project: link did not open");
    }
    return *m_bus;
}
