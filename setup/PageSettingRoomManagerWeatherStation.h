#pragma once

#include "shell/MyDialog.h"

class QButtonGroup;
class QtMaterialComboBox;
class QtMaterialLabel;
class QtMaterialLineEdit;
class QtMaterialRadioButton;
class SetupPageForm;

// The room's weather station, read on the bus directly ("Local") or through a server
// ("Server"). Stored when the room editor is left; an incomplete form removes it.
class PageSettingRoomManagerWeatherStation : public MyDialog
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerWeatherStation(QWidget* parent = nullptr);
    ~PageSettingRoomManagerWeatherStation() override;

    void initDlgCtrl(int room_id);

    int roomId() const { return m_roomId; }
    QtMaterialRadioButton* localButton() const { return radioButtonLocal; }
    QtMaterialRadioButton* serverButton() const { return radioButtonServer; }
    QtMaterialLineEdit* subnetEdit() const { return lineEditSubnetId; }
    QtMaterialLineEdit* deviceEdit() const { return lineEditDeviceId; }
    QtMaterialComboBox* gatewayCombo() const { return comboBoxMac; }
    QtMaterialLineEdit* passwordEdit() const { return lineEditPassword; }
    QtMaterialComboBox* serverCombo() const { return comboBoxServer; }

    // The gateway text, or empty when no hex digit was typed into the mask.
    QString gatewayText() const;

private slots:
    void radioButtonDataSource_clicked();
    void comboBoxChange(int index);
    void textChanged(QString text);
    void slotsPageLeave(QString id);

private:
    // Writes or removes the room's station as the form says; false when a statement failed.
    bool save();
    bool storeRow(const QVariantList& values);

    int m_roomId = 0;
    QtMaterialRadioButton* radioButtonLocal;
    QtMaterialRadioButton* radioButtonServer;
    QButtonGroup* group;
    QtMaterialLineEdit* lineEditSubnetId;
    QtMaterialLineEdit* lineEditDeviceId;
    QtMaterialLabel* labelMac;
    QtMaterialComboBox* comboBoxMac;
    QtMaterialLabel* labelPassword;
    QtMaterialLineEdit* lineEditPassword;
    QtMaterialLabel* labelServer;
    QtMaterialComboBox* comboBoxServer;
    SetupPageForm* ui;
};
