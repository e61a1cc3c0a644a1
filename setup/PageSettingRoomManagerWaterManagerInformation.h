#pragma once

#include "shell/MyDialog.h"

class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLineEdit;
class QLineEdit;
class SetupPageForm;

// "Water Manager Information": adds or edits one water manager of a room (a
// tbl_water_manager row): its name, the addresses of its water meter, temperature sensor,
// tank sensor and pump, and the tank's input type, unit and ranges.
class PageSettingRoomManagerWaterManagerInformation : public MyDialog
{
    Q_OBJECT

public:
    // The four devices of a water manager, in the order of the page.
    enum Part { Meter = 0, Temp = 1, Tank = 2, Pump = 3 };

    PageSettingRoomManagerWaterManagerInformation(QString id, QString name, QWidget* parent = nullptr);
    ~PageSettingRoomManagerWaterManagerInformation() override;

    int roomId() const { return m_roomId; }
    int waterManagerId() const { return m_waterManagerId; }
    bool rowExists() const { return m_rowExists; }
    QtMaterialLineEdit* nameEdit() const { return lineEditName; }
    QtMaterialLineEdit* subnetEdit(Part part) const { return lineEditSubnet[part]; }
    QtMaterialLineEdit* deviceEdit(Part part) const { return lineEditDevice[part]; }
    QtMaterialLineEdit* channelEdit(Part part) const { return lineEditChannel[part]; }
    QtMaterialComboBox* tankTypeCombo() const { return comboBoxType; }
    QtMaterialLineEdit* unitEdit() const { return lineEditUnit; }
    QtMaterialLineEdit* minCapacityEdit() const { return lineEditMinCapacity; }
    QtMaterialLineEdit* maxCapacityEdit() const { return lineEditMaxCapacity; }
    QtMaterialLineEdit* minValueEdit() const { return lineEditMinValue; }
    QtMaterialLineEdit* maxValueEdit() const { return lineEditMaxValue; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }

public slots:
    void slotsPageEnter(QString prm1, QString prm2);
    void comboBoxChange(int index);
    void textChanged(QString text);
    void editingFinished();
    void pushButtonSave_clicked();

private:
    bool isAddressEdit(const QObject* object) const;
    // False when some but not all of the part's three numbers are given.
    bool partComplete(int part) const;
    bool store();
    // Sets a corrected value and says so, naming the field; below names the field it must stay
    // under, when that is the rule broken.
    void correct(QLineEdit* edit, const QString& value, const QLineEdit* below = nullptr);
    QString fieldName(const QLineEdit* edit) const;

    int m_roomId = 0;
    int m_waterManagerId = 0;
    bool m_rowExists = false;
    // A correction made as the focus moved to Save: that press does not save, so the page
    // stays open with the corrected value and its notice.
    bool m_holdSave = false;

    QtMaterialFlatButton* pushButtonSave;
    QtMaterialLineEdit* lineEditName;
    QtMaterialLineEdit* lineEditSubnet[4];
    QtMaterialLineEdit* lineEditDevice[4];
    QtMaterialLineEdit* lineEditChannel[4];
    QtMaterialComboBox* comboBoxType;
    QtMaterialLineEdit* lineEditUnit;
    QtMaterialLineEdit* lineEditMinCapacity;
    QtMaterialLineEdit* lineEditMaxCapacity;
    QtMaterialLineEdit* lineEditMinValue;
    QtMaterialLineEdit* lineEditMaxValue;
    SetupPageForm* ui;
};
