/*
 * Keeps the identity of the sensor being edited beside the widgets that hold its unsaved values.
 * slotsPageEnter sets the ids and the row flag, and pushButtonSave_clicked relies on them, so the
 * page has to be entered before a save can reach the right row. The accessors hand out the live
 * widgets, so a change made through them changes the form itself.
 */
#pragma once

#include "shell/MyDialog.h"

class ManagerItem;
class QButtonGroup;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;
class QtMaterialRadioButton;
class SetupPageForm;

// "Sensor Information": adds or edits one security sensor of a room (a tbl_sensor row):
// name, picture, type, module address, channel or zone and contact condition.
class PageSettingRoomManagerSensorInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerSensorInformation(QString id, QString name, QWidget* parent = nullptr);
    ~PageSettingRoomManagerSensorInformation() override;

    int roomId() const { return m_roomId; }
    int sensorId() const { return m_sensorId; }
    bool rowExists() const { return m_rowExists; }
    QtMaterialLineEdit* nameEdit() const { return lineEditName; }
    ManagerItem* iconTile() const { return itemIcon; }
    QtMaterialComboBox* typeCombo() const { return comboBoxType; }
    QtMaterialComboBox* channelCombo() const { return comboBoxChannel; }
    QtMaterialLineEdit* subnetEdit() const { return lineEditSubnetId; }
    QtMaterialLineEdit* deviceEdit() const { return lineEditDeviceId; }
    QtMaterialLineEdit* zoneEdit() const { return lineEditZoneNo; }
    QtMaterialLabel* contactLabel() const { return labelContact; }
    QtMaterialRadioButton* firstRadio() const { return radioButtonNO; }
    QtMaterialRadioButton* secondRadio() const { return radioButtonNC; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }

public slots:
    void slotsPageEnter(QString sensorId, QString roomId);
    // Serves both combos and tells them apart by sender(), so it works only when raised by one of
    // their signals.
    void comboBoxChange(int index);
    void slotsIconEdit(QString iconName);
    void textChanged(QString text);
    void pushButtonSave_clicked();

private:
    void setRadioTexts(bool move);

    int m_roomId = 0;
    int m_sensorId = 0;
    // True only once a stored row has been loaded in full; Save then updates instead of inserting.
    bool m_rowExists = false;

    QtMaterialFlatButton* pushButtonSave;
    QtMaterialLineEdit* lineEditName;
    ManagerItem* itemIcon;
    QtMaterialComboBox* comboBoxType;
    QtMaterialLineEdit* lineEditSubnetId;
    QtMaterialLineEdit* lineEditDeviceId;
    QtMaterialLineEdit* lineEditZoneNo;
    QtMaterialComboBox* comboBoxChannel;
    QtMaterialLabel* labelContact;
    QtMaterialRadioButton* radioButtonNO;
    QtMaterialRadioButton* radioButtonNC;
    // Exclusive, so checking one radio button clears the other.
    QButtonGroup* buttonGroupContact;
    SetupPageForm* ui;
};
