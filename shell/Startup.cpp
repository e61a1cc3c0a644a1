#include "shell/Startup.h"

#include "link/BroadcastSocket.h"
#include "link/SimulatorPorts.h"
#include "shell/OVUMessageBox.h"
#include "shell/ProjectSwitch.h"
#include "store/DatabaseCloning.h"
#include "store/DatabaseOpening.h"
#include "store/IdAllocators.h"
#include "store/RoomRemoval.h"
#include "store/ProjectList.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QScreen>

void setHighDpiAttributes()
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

namespace {

void tell(const QStringList& notices)
{
    if (notices.isEmpty())
        return;
    OVUMessageBox box(notices.join("\n\n"), 600, 120 + 60 * notices.size(), ovuMessageBoxOk, nullptr);
    box.exec();
}

} // namespace

QString formatQuestion(bool damaged)
{
    return damaged ? QObject::tr("The database is damaged,the database will be formatted! The damaged file is kept aside.")
                   : QObject::tr("Illegally formatted databases,the database will be formatted!");
}

bool openStartupProject()
{
    // Damage found behind the program in the tables the start left for later.
    watchDatabaseCheck();
    ProjectStartup report;
    preInitProject(&report);
    tell(report.notices);
    if (report.needsFormat) {
        // The same check and question as a project switch: the damaged file is kept aside.
        OVUMessageBox box(formatQuestion(report.damaged), 450, 160, ovuMessageBoxOkCancel, nullptr);
        if (box.exec() != QDialog::Accepted)
            return false;
        const QString aside = moveInvalidDatabaseAside(report.databasePath);
        if (aside.isEmpty()) {
            tell({QObject::tr("The database %1 could not be moved aside.").arg(report.databasePath)});
            return false;
        }
        gl_sqlite3db.close();
        if (!addDatabase(report.databasePath)) {
            tell({QObject::tr("The project database %1 cannot be opened.").arg(report.databasePath)});
            return false;
        }
        getNetworkConfig();
        return true;
    }
    // Without a database nothing can be shown or stored; the user has been told why.
    if (!report.opened)
        return false;
    // Free commands left by a mood that was never saved would pass to the next new mood.
    deleteOrphanMoodCommands();
    return true;
}

bool prepareApplication(int* exitStatus)
{
    QApplication::setOrganizationName("OVU");
    QApplication::setApplicationName("RUR");

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect geometry = screen->geometry();
        screen_cx = geometry.width();
        screen_cy = geometry.height();
    }

    if (exitStatus)
        *exitStatus = 0;
    if (checkOnly()) {
        OVUMessageBox box(QObject::tr("The software has been opened!"), 450, 160, ovuMessageBoxOk, nullptr);
        box.exec();
        return false;
    }

    initConfig();
    if (!openStartupProject()) {
        // Nothing could be opened: the program ends as a failure.
        if (exitStatus)
            *exitStatus = 1;
        return false;
    }
    // A removed room's messages leave the message bar and the room tiles.
    setRoomRemovedHandler([](int roomId, int type) { emit gl_socket.signalsRemoveMessage(roomId, type); });
    return true;
}

void readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QObject::tr("Controller for home and building automation."));
    parser.addHelpOption();
    const QCommandLineOption simulator(
        "simulator", QObject::tr("Talk to the bus simulator rur-sim on this computer (127.0.0.1) in every "
                                 "network style, instead of the gateway the project names."));
    parser.addOption(simulator);
    parser.process(arguments);
    if (parser.isSet(simulator))
        useSimulator(gl_socket);
}
