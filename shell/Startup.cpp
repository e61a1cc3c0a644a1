#include "shell/Startup.h"

#include "link/BroadcastSocket.h"
#include "shell/OVUMessageBox.h"
#include "store/RoomRemoval.h"
#include "store/ProjectList.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

void setHighDpiAttributes()
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

bool prepareApplication()
{
    QApplication::setOrganizationName("OVU");
    QApplication::setApplicationName("RUR");

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect geometry = screen->geometry();
        screen_cx = geometry.width();
        screen_cy = geometry.height();
    }

    if (checkOnly()) {
        OVUMessageBox box(QObject::tr("The software has been opened!"), 450, 160, ovuMessageBoxOk, nullptr);
        box.exec();
        return false;
    }

    initConfig();
    preInitProject();
    // A removed room's messages leave the message bar and the room tiles.
    setRoomRemovedHandler([](int roomId, int type) { emit gl_socket.signalsRemoveMessage(roomId, type); });
    return true;
}
