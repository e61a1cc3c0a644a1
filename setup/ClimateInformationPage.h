#pragma once

#include "shell/MyDialog.h"

class QGridLayout;
class QtMaterialCheckBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;
class SetupPageForm;

// The page that adds or edits one air conditioner or floor-heating channel of a room (one
// tbl_air_conditioner row): name, bus address, number and "Hide Room Temperature".
// Saving an unchanged address and control type keeps what the device reported (its model,
// firmware, limits, set points and last state); a changed one starts the row afresh.
class ClimateInformationPage : public MyDialog
{
    Q_OBJECT

public:
    ~ClimateInformationPage() override;

    int roomId() const { return m_roomId; }
    int number() const { return m_number; }
    bool isLoaded() const { return m_loaded; }

    QtMaterialLineEdit* nameEdit() const { return lineEditName; }
    QtMaterialLineEdit* subnetEdit() const { return lineEditSubnetId; }
    QtMaterialLineEdit* deviceEdit() const { return lineEditDeviceId; }
    QtMaterialLineEdit* numberEdit() const { return lineEditNumber; }
    QtMaterialCheckBox* hideRoomTemperature() const { return checkBoxHideRoomTemperature; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }

public slots:
    void slotsPageEnter(QString number, QString roomId);
    void textChanged(QString text);
    void pushButtonSave_clicked();

protected:
    ClimateInformationPage(QString id, QString name, QWidget* parent, const char* className,
                           const QString& nameLabel, const QString& numberLabel, bool controlRow,
                           const QString& failureNotice);

    // Control type and channel, as the subclass shows them.
    virtual void resetControl() {}
    virtual void loadControl(int type, int channel);
    virtual void updateControlView() {}
    virtual int controlType() const { return 0; }
    // The channel to store; 0 when missing.
    virtual int channelValue() const;

    QGridLayout* pageGrid() const { return m_pageGrid; }
    QGridLayout* addressGrid() const { return m_addressGrid; }

private:
    bool save();

    int m_roomId = 0;
    int m_number = 0;
    bool m_loaded = false;
    // What the stored row held at entry: its control type and address.
    int m_storedType = 0;
    int m_storedSubnet = 0;
    int m_storedDevice = 0;
    int m_storedChannel = 0;
    QString m_failureNotice;

    QtMaterialFlatButton* pushButtonSave;
    QtMaterialLineEdit* lineEditName;
    QtMaterialLineEdit* lineEditSubnetId;
    QtMaterialLineEdit* lineEditDeviceId;
    QtMaterialLineEdit* lineEditNumber;
    QtMaterialCheckBox* checkBoxHideRoomTemperature;
    QGridLayout* m_pageGrid;
    QGridLayout* m_addressGrid;
    SetupPageForm* ui;
};
