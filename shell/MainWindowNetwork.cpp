// The main window's part of the gateway link: opening it, the relay-server login,
// and the project and network-style switches of the menu bar.

#include "shell/MainWindow.h"

#include "link/BroadcastSocket.h"
#include "link/LocalAddress.h"
#include "shell/OVUMessageBox.h"
#include "shell/ProjectSwitch.h"
#include "shell/RelayLogin.h"
#include "store/DatabaseCloning.h"
#include "store/DatabaseOpening.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int MainWindow::loginInterval = 1000;

void MainWindow::setLoginInterval(int ms)
{
    loginInterval = ms > 0 ? ms : 1000;
}

void MainWindow::setNetworkStyleChooser(NetworkStyleChooser chooser)
{
    networkStyleChooser = std::move(chooser);
}

void MainWindow::setProjectChooser(ProjectChooser chooser)
{
    projectChooser = std::move(chooser);
}

void MainWindow::slotsNetworkOpen()
{
    connectTimer.stop();
    pendingLoginReply = 0;
    getHostIP();
    if (!gl_socket.createSocket())
        return;  // the link has reported why
    connectCount = 0;
    connectTimer.start(loginInterval);
}

void MainWindow::slotsConnectNetwork()
{
    const int style = gl_socket.openStyle();
    if (connectCount > 9) {
        connectTimer.stop();
        pendingLoginReply = 0;
        if (style == NetDNSServer)
            emit gl_socket.signalsNetworkConnectState(false, tr("Failed To connect dns server"));
        else if (style == NetCloudServer)
            emit gl_socket.signalsNetworkConnectState(false, tr("Failed to connect cloud server"));
        return;
    }

    switch (style) {
    case NetLocalNetwork:
        connectTimer.stop();
        emit gl_socket.signalsNetworkConnectState(true, tr("Success"));
        break;
    case NetDNSServer: {
        const QByteArray frame = routerLoginFrame(gl_password, gl_ip_port_mac);
        pendingLoginReply = Frame::kRouterLoginReply;
        gl_socket.send(reinterpret_cast<const uchar*>(frame.constData()), frame.size());
        break;
    }
    case NetCloudServer: {
        const QByteArray frame = cloudLoginFrame(gl_password, gl_ip_port_mac, gl_subId, gl_devId, loginMachineId());
        pendingLoginReply = Frame::kCloudLoginReply;
        gl_socket.send(reinterpret_cast<const uchar*>(frame.constData()), frame.size());
        break;
    }
    default:
        break;
    }
    ++connectCount;
}

void MainWindow::handleLoginReply(const quint8* buffer, qlonglong length)
{
    unsigned short command = 0;
    bool success = false;
    QString text;
    if (!readLoginReply(buffer, length, command, success, text, gl_ip_port_mac))
        return;
    // Only the answer to the login frame in flight. The link hands on only what came
    // over the relay connection (cloud) or from the resolved router (domain).
    if (pendingLoginReply == 0 || command != pendingLoginReply)
        return;
    // In the domain style the link also hands on our own datagrams: only the router answers.
    if (gl_socket.openStyle() == 2
        && !gl_socket.lastSender().isEqual(QHostAddress(gl_socket.routerAddress()),
                                           QHostAddress::ConvertV4MappedToIPv4))
        return;
    connectTimer.stop();
    pendingLoginReply = 0;
    emit gl_socket.signalsNetworkConnectState(success, text);
}

void MainWindow::slotsNetworkConnectState(bool loginSuccess, QString msg)
{
    if (!loginSuccess) {
        // A failure of the link (such as a dropped relay connection) ends the login too.
        connectTimer.stop();
        pendingLoginReply = 0;
    }
    emit gl_socket.signalsNetworkStateChanged(loginSuccess);
    if (!loginSuccess)
        emit gl_socket.signalsInformation(msg);
}

void MainWindow::slotsNetworkSetting()
{
    if (!networkStyleChooser)
        return;
    int chosen = gl_net_style;
    if (!networkStyleChooser(gl_net_style, chosen) || chosen == gl_net_style)
        return;
    if (chosen < NetLocalNetwork || chosen > NetDNSServer)
        return;
    QString project;
    if (!getCurrentProject(project) || project.isEmpty())
        project = currentProjectName();
    if (!setProjectNode(project, tr("network_type"), QString::asprintf("%d", chosen))) {
        emit gl_socket.signalsInformation(tr("Failed to save the network style"));
        return;
    }
    gl_net_style = chosen;
    emit gl_socket.signalsNetworkStateChanged(false);
    emit gl_socket.signalsNetworkOpen();
}

void MainWindow::slotsProjectSetting(QString projectName)
{
    if (!projectChooser)
        return;
    QString chosen = projectName;
    if (!projectChooser(projectName, chosen) || chosen == projectName)
        return;
    switchToProject(chosen);
}
