#pragma once

#include "store/Records.h"

#include <QList>
#include <QMainWindow>
#include <QTimer>

#include <ctime>
#include <functional>

class MenuBar;
class MyDialog;
class QtMaterialGroupBox;
class QtMaterialSnackbar;

namespace Ui {
class MainWindow;
}

// The one top-level window: menu bar, page area and message bar; builds pages on demand
// and switches between them.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void preCreate(QString id, QString name);
    MyDialog* findPage(const QString& id) const;

    QList<MyDialog*> getPages() const { return pages; }
    MenuBar* getMenuBar() const { return menuBar; }
    QWidget* getMessageBar() const { return messageBar; }
    QtMaterialSnackbar* notices() const { return snackbar; }
    const QTimer& getConnectTimer() const { return connectTimer; }
    const QTimer& getSwitchTimer() const { return switchTimer; }

    // Builds the widget of the message-bar slot under the page area (the messages library
    // installs one before the window is built); without one the slot stays a plain strip.
    using MessageBarFactory = QWidget* (*)(QWidget* parent);
    static void setMessageBarFactory(MessageBarFactory factory);
    // Clock of the universal-switch messages (default: time(nullptr)).
    void setClock(std::function<time_t()> clock);
    int pendingSwitchCount() const { return pendingSwitchMessages.size(); }

    // Test seams of the relay login and the menu bar's choosers. The login step interval
    // (1000 ms) holds for every window started afterwards.
    static void setLoginInterval(int ms);
    // Asks for a network style; true when one was chosen (current is the project's style).
    using NetworkStyleChooser = std::function<bool(int current, int& chosen)>;
    void setNetworkStyleChooser(NetworkStyleChooser chooser);
    // Asks for a project; true when one was chosen (current is the menu bar's project).
    using ProjectChooser = std::function<bool(QString current, QString& chosen)>;
    void setProjectChooser(ProjectChooser chooser);
    int getConnectCount() const { return connectCount; }
    bool isLoginPending() const { return pendingLoginReply != 0; }

private slots:
    // Relay-server login replies and panel universal switches.
    void dataIsComming(quint8* recvBuff, qlonglong recvLength);
    void slotsInformation(QString info);
    // Relay-server login step, every 1000 ms while connectTimer runs.
    void slotsConnectNetwork();
    // Settled service messages, every 1000 ms.
    void slotsUniversalSwitch();
    // Service events still waiting go with the project they came in: a switch drops them.
    void dropPendingMessages();
    void slotsPageIdChanged(QString id, QString name, QString prm1, QString prm2);
    // Network-style choice from the menu bar.
    void slotsNetworkSetting();
    // Project switch from the menu bar.
    void slotsProjectSetting(QString projectName);
    // Opens the link in the project's network style and starts the login.
    void slotsNetworkOpen();
    // Login result to the menu bar and the snackbar.
    void slotsNetworkConnectState(bool loginSuccess, QString msg);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void preInit();
    // Tells every visible page but staying that it is left (each stores what it holds).
    void leaveVisiblePages(const QString& staying = QString());
    // The message bar under the page area: the installed factory's widget, else a placeholder.
    QWidget* createMessageBar();
    // Universal-switch handling.
    void processUniversalSwitch(unsigned char subnet_id, unsigned char device_id, unsigned char switch_no,
                                unsigned char state);
    static void processServiceMessage(universalSwitchMessage message);
    // A universal-switch command frame: answered to every device, then processed.
    void handleUniversalSwitch(const quint8* buffer, qlonglong length);
    time_t currentTime() const;
    // A relay frame: the answer to the login in flight, else ignored.
    void handleLoginReply(const quint8* buffer, qlonglong length);

    QtMaterialSnackbar* snackbar;
    QList<MyDialog*> pages;
    QList<universalSwitchMessage> pendingSwitchMessages;
    QString pendingDatabase;   // the project database the pending events came in
    MenuBar* menuBar;
    QtMaterialGroupBox* pageBox;
    QWidget* messageBar;
    QTimer connectTimer;
    QTimer switchTimer;
    int connectCount;
    unsigned short pendingLoginReply = 0;  // reply command awaited, 0 when no login is in flight
    NetworkStyleChooser networkStyleChooser;
    ProjectChooser projectChooser;
    static int loginInterval;
    Ui::MainWindow* ui;
    std::function<time_t()> clock;
    static MessageBarFactory messageBarFactory;
};
