/*
 * Turns presses on the bar into page requests and keeps the history that Back needs. A shortcut
 * emits signalsPageIdChanged on gl_socket; the history changes only in slotsPageCurrent, when
 * signalsPageCurrent names the page shown. labelBack_pressed looks that page up and requests the
 * entry before it. Page ids are compared with translated texts, so an id in the signal must equal
 * what tr() gives here. The project name and the network picture follow gl_socket signals too.
 */
#include "shell/MenuBar.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTheme.h"
#include "shell/UnlockDlg.h"
#include "store/StoreGlobals.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QPixmap>

// The unlock interval is in milliseconds: 180000 is three minutes.
MenuBar::MenuBar(QWidget* parent)
    : QWidget(parent)
    , unlocked(false)
    , unlockInterval(180000)
{
    connect(&unlockTimer, &QTimer::timeout, this, &MenuBar::slotsUnlock);

    setFixedHeight(30);
    // A plain child widget does not paint its Window colour by itself; without this the black set
    // below would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, Qt::black);
    setPalette(pal);

    // The picture paths go through tr() as well, so a translation of one would make the bar load
    // another file.
    labelProjectIcon = pictureLabel(tr(":/myImages/png/icon-navigation-home.png"), tr("Project"));
    labelProjectName = new QtMaterialLabel(this);
    labelLogo = new QtMaterialLabel(this);
    labelLogo->setPixmap(QPixmap(tr(":/myImages/png/OVU Logo.png")));
    labelLogo->setScaledContents(true);
    labelLogo->setFixedSize(44, 16);
    labelLogo->setToolTip(tr("The best display effect is 1920*1080 resolution"));
    labelMessage = pictureLabel(tr(":/myImages/png/icon-navigation-bell.png"), tr("Message"));
    labelLog = pictureLabel(tr(":/myImages/png/icon-system-log.png"), tr("Log"));
    labelBack = pictureLabel(tr(":/myImages/png/icon-navigation-back.png"), tr("Back"));
    labelPageTitle = new QtMaterialLabel(this);
    labelHome = pictureLabel(tr(":/myImages/png/icon-navigation-home.png"), tr("Home"));
    labelRooms = pictureLabel(tr(":/myImages/png/icon-navigation-rooms.png"), tr("Rooms"));
    networkPicturePath = tr(":/myImages/png/network/icon-connection-localnetwork.png");
    labelNetwork = pictureLabel(networkPicturePath, tr("Local Network"));
    labelSetting = pictureLabel(tr(":/myImages/png/icon-remote-settings.png"), tr("Setting"));
    pushButtonExit = new QtMaterialIconButton(QtMaterialTheme::icon("navigation", "close"), this);
    pushButtonExit->setIconSize(QSize(24, 24));
    pushButtonExit->setColor(Qt::white);
    pushButtonExit->setToolTip(tr("Exit"));

    QGridLayout* left = new QGridLayout();
    left->setSpacing(20);
    // The home and page widgets share cells: the project icon and Back lie in column 0, the
    // project name and page title in column 1. setHomePage() shows one of each pair.
    left->addWidget(labelProjectIcon, 0, 0);
    left->addWidget(labelBack, 0, 0);
    left->addWidget(labelProjectName, 0, 1);
    left->addWidget(labelPageTitle, 0, 1);

    QGridLayout* right = new QGridLayout();
    right->setSpacing(20);
    // Shared cells again: Message with Home, Log with Rooms. Columns 2 to 4 hold what is shown on
    // every page.
    right->addWidget(labelMessage, 0, 0);
    right->addWidget(labelHome, 0, 0);
    right->addWidget(labelLog, 0, 1);
    right->addWidget(labelRooms, 0, 1);
    right->addWidget(labelNetwork, 0, 2);
    right->addWidget(labelSetting, 0, 3);
    right->addWidget(pushButtonExit, 0, 4);

    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(left);
    layout->setAlignment(left, Qt::AlignLeft);
    // Only the logo has a stretch factor, so it takes the spare width and stands centred in it.
    layout->addWidget(labelLogo, 1, Qt::AlignCenter);
    layout->addLayout(right);
    layout->setAlignment(right, Qt::AlignRight);

    connect(labelProjectIcon, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelProject_pressed);
    connect(labelProjectName, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelProject_pressed);
    connect(labelMessage, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelMessage_pressed);
    connect(labelLog, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelLog_pressed);
    connect(labelBack, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelBack_pressed);
    // The page title acts as a second Back button.
    connect(labelPageTitle, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelBack_pressed);
    connect(labelHome, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelHome_pressed);
    connect(labelRooms, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelRooms_pressed);
    connect(labelNetwork, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelNetwork_pressed);
    connect(labelSetting, &QtMaterialLabel::signalsPressed, this, &MenuBar::labelSetting_pressed);
    connect(pushButtonExit, &QtMaterialIconButton::clicked, this, &MenuBar::pushButtonExit_clicked);

    // Has to run before the bar is shown, or both widgets of each shared cell would appear on top
    // of each other.
    setHomePage(true);

    // signalsPageBack lets code outside the bar trigger the same step as a press on Back.
    connect(&gl_socket, &BroadcastSocket::signalsPageCurrent, this, &MenuBar::slotsPageCurrent);
    connect(&gl_socket, &BroadcastSocket::signalsPageBack, this, &MenuBar::labelBack_pressed);
    connect(&gl_socket, &BroadcastSocket::signalsProjectStateChanged, this, &MenuBar::slotsProjectStateChanged);
    connect(&gl_socket, &BroadcastSocket::signalsNetworkStateChanged, this, &MenuBar::slotsNetworkStateChanged);
}

// The fixed size with scaled contents makes any picture fit the 24 x 24 box, also one set later by
// slotsNetworkStateChanged().
QtMaterialLabel* MenuBar::pictureLabel(const QString& picture, const QString& toolTip)
{
    QtMaterialLabel* label = new QtMaterialLabel(this);
    label->setPixmap(QPixmap(picture));
    label->setScaledContents(true);
    label->setFixedSize(24, 24);
    label->setToolTip(toolTip);
    return label;
}

// Changes visibility only. slotsPageCurrent() does not call it, so the caller has to keep the bar
// in step with the page.
void MenuBar::setHomePage(bool home)
{
    labelProjectIcon->setVisible(home);
    labelProjectName->setVisible(home);
    labelLogo->setVisible(home);
    labelMessage->setVisible(home);
    labelLog->setVisible(home);
    labelBack->setVisible(!home);
    labelPageTitle->setVisible(!home);
    labelHome->setVisible(!home);
    labelRooms->setVisible(!home);
}

void MenuBar::slotsPageCurrent(QString id, QString name, QString prm1, QString prm2)
{
    current = PageHistoryEntry{id, name, prm1, prm2};
    labelPageTitle->setText(name);

    // These pages restart the history as the Home entry, if there is one, followed by the page
    // itself: Home, A, B and then Log leaves Home, Log, and Back from Log leads to Home. Without a
    // Home entry the page stands alone and Back does nothing.
    if (id == tr("Message") || id == tr("Log") || id == tr("Setting") || id == tr("Rooms")) {
        QList<PageHistoryEntry> restarted;
        for (const PageHistoryEntry& entry : qAsConst(pageHistory)) {
            if (entry.id == tr("Home")) {
                restarted.append(entry);
                break;
            }
        }
        restarted.append(current);
        pageHistory = restarted;
    } else {
        int found = -1;
        for (int i = 0; i < pageHistory.size(); ++i) {
            if (pageHistory.at(i).id == id) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            pageHistory.append(current);
        } else {
            // A page already in the history takes its new name and parameters, and whatever came
            // after it is dropped: with A, B, C, a report of B leaves A, B. This is how the
            // history gets shorter after Back.
            pageHistory[found] = current;
            while (pageHistory.size() > found + 1)
                pageHistory.removeLast();
        }
    }

    // The signal goes out on every page report that leaves no Moods Information entry in the
    // history, not just when that entry has been dropped, so receivers must expect it repeatedly.
    for (const PageHistoryEntry& entry : qAsConst(pageHistory)) {
        if (entry.id == tr("Moods Information"))
            return;
    }
    emit gl_socket.signalsPageRemoveMoodsInformation();
}

void MenuBar::slotsProjectStateChanged(QString projectName)
{
    labelProjectName->setText(projectName);
}

void MenuBar::slotsNetworkStateChanged(bool loginSuccess)
{
    QString toolTip;
    // gl_net_style is read only when this signal arrives, so a changed style shows with the next
    // one. The tooltip names the kind of connection; the login result shows in the picture alone.
    if (gl_net_style == 2) {
        networkPicturePath = loginSuccess ? tr(":/myImages/png/network/icon-connection-dnsserver-active.png")
                                          : tr(":/myImages/png/network/icon-connection-dnsserver.png");
        toolTip = tr("DNS Server");
    } else if (gl_net_style == 1) {
        networkPicturePath = loginSuccess ? tr(":/myImages/png/network/icon-connection-cloudserver-active.png")
                                          : tr(":/myImages/png/network/icon-connection-cloudserver.png");
        toolTip = tr("Cloud Server");
    } else {
        networkPicturePath = loginSuccess ? tr(":/myImages/png/network/icon-connection-localnetwork-active.png")
                                          : tr(":/myImages/png/network/icon-connection-localnetwork.png");
        toolTip = tr("Local Network");
    }
    labelNetwork->setPixmap(QPixmap(networkPicturePath));
    labelNetwork->setToolTip(toolTip);
}

void MenuBar::slotsUnlock()
{
    // A QTimer repeats unless it is made single-shot, so it is stopped here. Locking emits
    // nothing: a settings page already open stays, and the next press on Setting asks again.
    unlockTimer.stop();
    unlocked = false;
}

void MenuBar::labelProject_pressed()
{
    // The label's text is the only copy of the project name the bar keeps.
    emit signalsProjectSetting(labelProjectName->text());
}

void MenuBar::labelMessage_pressed()
{
    emit gl_socket.signalsPageIdChanged(tr("Message"), tr("Message"), "", "");
}

void MenuBar::labelLog_pressed()
{
    emit gl_socket.signalsPageIdChanged(tr("Log"), tr("Log"), "", "");
}

void MenuBar::labelHome_pressed()
{
    emit gl_socket.signalsPageIdChanged(tr("Home"), tr("Home"), "", "");
}

void MenuBar::labelRooms_pressed()
{
    emit gl_socket.signalsPageIdChanged(tr("Rooms"), tr("Rooms"), "", "");
}

void MenuBar::labelNetwork_pressed()
{
    emit signalsNetworkSetting();
}

void MenuBar::labelSetting_pressed()
{
    // While unlocked, a press neither asks again nor restarts the timer: the time runs from the
    // accepted dialog, not from the last use. A dialog closed in any other way leaves the settings
    // locked and the page unchanged.
    if (!unlocked) {
        UnlockDlg dlg(nullptr);
        if (dlg.exec() != QDialog::Accepted)
            return;
        unlocked = true;
        unlockTimer.start(unlockInterval);
    }
    emit gl_socket.signalsPageIdChanged(tr("Setting"), tr("Setting"), "", "");
}

void MenuBar::labelBack_pressed()
{
    // The history is not shortened here. With Home, A, B and B current, A is requested, and B is
    // dropped once slotsPageCurrent() gets the report of A.
    int index = -1;
    for (int i = 0; i < pageHistory.size(); ++i) {
        if (pageHistory.at(i).id == current.id) {
            index = i;
            break;
        }
    }
    // -1 means no page has been reported yet, 0 that the current page is the first one; neither
    // has an entry to go back to.
    if (index <= 0)
        return;
    // Copied: the emission below re-enters slotsPageCurrent, which rewrites the history.
    const PageHistoryEntry previous = pageHistory.at(index - 1);
    // Pages that read prm2 as a visit flag are re-entered with "0": they keep what they show
    // (the mood form keeps what was typed before its free commands were opened).
    if (previous.id == tr("Edit Room") || previous.id == tr("Operate Room") || previous.id == tr("Moods Information"))
        emit gl_socket.signalsPageIdChanged(previous.id, previous.name, previous.prm1, "0");
    else
        emit gl_socket.signalsPageIdChanged(previous.id, previous.name, previous.prm1, previous.prm2);
}

void MenuBar::pushButtonExit_clicked()
{
    // Only announces the wish to exit; closing is left to the receivers of the signal.
    emit gl_socket.signalsClosed();
}
