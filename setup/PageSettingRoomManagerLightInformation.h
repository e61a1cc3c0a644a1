#pragma once

#include "shell/MyDialog.h"

#include <QList>

class ManagerItem;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;
class SetupPageForm;

// "Light Information": adds or edits one light of a room. A light is one to four tbl_light
// rows under one light id: one row for most types, rows rgb 1..4 for an RGB light, and for a
// scene light the area in channel and the scene number in us_id.
class PageSettingRoomManagerLightInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerLightInformation(QString id, QString name, QWidget* parent = nullptr);
    ~PageSettingRoomManagerLightInformation() override;

    // The "off" picture that goes with an "on" picture: the text before the first "on",
    // then "off"; a name without "on" stays as it is.
    static QString offIconName(const QString& onIconName);

    int roomId() const { return m_roomId; }
    int lightId() const { return m_lightId; }
    QtMaterialLineEdit* nameEdit() const { return lineEditName; }
    ManagerItem* iconTile() const { return itemIcon; }
    QtMaterialComboBox* typeCombo() const { return comboBoxType; }
    // Address n (1..4): its subnet, device and channel edits.
    QtMaterialLineEdit* subnetEdit(int n) const { return lineEditSubnet[n - 1]; }
    QtMaterialLineEdit* deviceEdit(int n) const { return lineEditDevice[n - 1]; }
    QtMaterialLineEdit* channelEdit(int n) const { return lineEditChannel[n - 1]; }
    QtMaterialLineEdit* areaEdit() const { return lineEditArea; }
    QtMaterialLineEdit* sceneEdit() const { return lineEditScene; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }

public slots:
    void slotsPageEnter(QString lightId, QString roomId);
    void comboBoxChange(int index);
    void textChanged(QString text);
    void slotsIconEdit(QString iconName);
    void pushButtonSave_clicked();

private:
    struct Row
    {
        int type;
        int subnet;
        int device;
        int channel;
        int scene;
        int rgb;
    };

    void applyType(int code);
    // The rows the form describes; empty with a notice when the form is incomplete.
    bool collectRows(QList<Row>& rows) const;
    bool store(const QList<Row>& rows);

    int m_roomId = 0;
    int m_lightId = 0;

    QtMaterialFlatButton* pushButtonSave;
    QtMaterialLineEdit* lineEditName;
    ManagerItem* itemIcon;
    QtMaterialComboBox* comboBoxType;
    QtMaterialLabel* labelSubnet[4];
    QtMaterialLabel* labelDevice[4];
    QtMaterialLabel* labelChannel[4];
    QtMaterialLineEdit* lineEditSubnet[4];
    QtMaterialLineEdit* lineEditDevice[4];
    QtMaterialLineEdit* lineEditChannel[4];
    QtMaterialLabel* labelArea;
    QtMaterialLabel* labelScene;
    QtMaterialLineEdit* lineEditArea;
    QtMaterialLineEdit* lineEditScene;
    SetupPageForm* ui;
};
