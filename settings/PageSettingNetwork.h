#pragma once

// "Network Setting": the current project's gateway address, MAC and password, the relay
// server choice and the router domain (tbl_network), behind the application lock; the
// project switch; and the gateway's own server settings read and written over the bus.

#include "settings/UnlockOnPress.h"
#include "shell/MyDialog.h"

#include <QPointer>

class QButtonGroup;
class QEvent;
class QTimer;
class QProgressIndicator;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;
class QtMaterialRadioButton;

class PageSettingNetwork : public MyDialog
{
    Q_OBJECT
public:
    PageSettingNetwork(QString id, QString name, QWidget* parent = nullptr);
    ~PageSettingNetwork() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Eight dash-separated non-empty parts.
    static bool isValidIpMacAddress(QString text);

    // Test seam: the period of the gateway exchange timers (2000 ms).
    static void setExchangeInterval(int ms);

    // Read-only access for tests and the exchange.
    QtMaterialComboBox* projectCombo() const { return comboBoxProject; }
    QtMaterialLineEdit* subnetEdit() const { return lineEditSubnetId; }
    QtMaterialLineEdit* deviceEdit() const { return lineEditDeviceId; }
    QtMaterialComboBox* macCombo() const { return comboBoxMac; }
    QtMaterialLineEdit* passwordEdit() const { return lineEditPassword; }
    QtMaterialRadioButton* disableRadio() const { return radioButtonDisable; }
    QtMaterialRadioButton* serverIpRadio() const { return radioButtonServerIp; }
    QtMaterialRadioButton* domainRadio() const { return radioButtonDomain; }
    QtMaterialComboBox* serverIpCombo() const { return comboBoxServerIp; }
    QtMaterialComboBox* domainCombo() const { return comboBoxDomain; }
    QtMaterialLineEdit* routerDomainEdit() const { return lineEditRouterDomain; }
    QtMaterialComboBox* hostAddressCombo() const { return comboBoxHostAddress; }
    QtMaterialLabel* searchLabel() const { return labelSearch; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }
    bool isUnlocked() const { return unlocked; }
    bool isJoinArmed() const { return joinArmed; }
    quint16 port() const { return gatewayPort; }
    bool isExchangeRunning() const;

public slots:
    void slotsPageEnter();
    void dataIsComming(quint8* recvBuff, qlonglong recvLength);
    void slotsGetNetwork();
    void slotsSetNetwork();
    void labelSearch_pressed();
    void pushButtonSave_clicked();

private slots:
    void comboBoxChange(int index);
    void textChanged(QString text);
    void radioButtonServerStyle_clicked();
    // The project closes: every exchange ends, with nothing sent, told or stored afterwards.
    void closeForProject();

private:
    void getNetworkSetting();
    void getHostIp();
    bool save_config();
    void stopRefresh();
    void setLocked(bool locked);
    QList<QWidget*> lockableInputs() const;
    int inputValue(QtMaterialLineEdit* edit) const;
    QString serverAddressOf(QString text) const;
    static void selectOrAppend(QtMaterialComboBox* combo, const QString& text);
    void takeJoin(const quint8* buffer);
    void takeExtendedReply(const quint8* buffer, int contentLength);
    // The alias of the listed relay server named text when it has no address, else empty.
    QString serverWithoutAddress(const QString& text) const;
    void serverChosen(int index);
    void beginExchange();
    void forgetGatewayPort();
    // The running exchange's gateway as subnet << 8 | device.
    int exchangeGateway() const { return exchangeSubnet << 8 | exchangeDevice; }
    void sendStep();

    // The reply the running exchange waits for; any other reply is not taken.
    enum class Step { None, ReadInfo, ReadDomain, ReadPort, WriteInfo, WriteDomain };

    bool unlocked = false;
    bool joinArmed = false;
    quint16 gatewayPort = 0;
    QtMaterialLabel* labelSearch;
    QtMaterialFlatButton* pushButtonSave;
    QtMaterialComboBox* comboBoxProject;
    QtMaterialLineEdit* lineEditSubnetId;
    QtMaterialLineEdit* lineEditDeviceId;
    QtMaterialComboBox* comboBoxMac;
    QtMaterialLineEdit* lineEditPassword;
    QtMaterialRadioButton* radioButtonDisable;
    QtMaterialRadioButton* radioButtonServerIp;
    QtMaterialRadioButton* radioButtonDomain;
    QButtonGroup* radioGroup;
    QtMaterialComboBox* comboBoxServerIp;
    QtMaterialComboBox* comboBoxDomain;
    QtMaterialLineEdit* lineEditRouterDomain;
    QtMaterialComboBox* comboBoxHostAddress;
    QProgressIndicator* progressIndicator;
    QTimer* getTimer;
    QTimer* setTimer;
    quint8 tries = 0;
    Step step = Step::None;
    int projectsClosed = 0;    // counts signalsProjectClosing, to tell a question outlived by its project
    quint8 exchangeSubnet = 0; // the gateway the running exchange talks to
    quint8 exchangeDevice = 0;
    int portGateway = -1;      // the gateway gatewayPort was read from (as exchangeGateway()), -1 when none
    UnlockOnPress unlockOnPress;
};
