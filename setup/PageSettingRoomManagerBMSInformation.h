/*
 * Declares a form page that keeps its input in its widgets and only the two row keys beside them.
 * Signals from the widgets and from gl_socket drive the slots: a page entry loads the form, edits
 * adjust it and Save hands it to save().
 */
#pragma once

#include "shell/MyDialog.h"

class ManagerItem;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;
class SetupPageForm;

// "RUR Information": adds or edits one RUR channel of a room: name, type, picture, bus
// address and, by type, the unit and ranges (analog) or the open and close texts (digital
// input). Saving replaces the channel's tbl_bms row in one transaction.
class PageSettingRoomManagerBMSInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerBMSInformation(QString id, QString name, QWidget* parent);
    ~PageSettingRoomManagerBMSInformation() override;

    // The type list's texts; the index is the stored bms_type.
    static QStringList typeNames();

    // Both ids are those of the last page entry this page took while visible.
    int roomId() const { return m_roomId; }
    int bmsId() const { return m_bmsId; }

    // The widgets belong to the page, so these pointers must not be deleted or used after it.
    QtMaterialLineEdit* nameEdit() const { return lineEditName; }
    QtMaterialComboBox* typeList() const { return comboBoxType; }
    ManagerItem* pictureTile() const { return itemIcon; }
    QtMaterialLineEdit* subnetEdit() const { return lineEditSubnetId; }
    QtMaterialLineEdit* deviceEdit() const { return lineEditDeviceId; }
    QtMaterialLineEdit* channelEdit() const { return lineEditChannel; }
    QtMaterialLineEdit* unitEdit() const { return lineEditUnit; }
    QtMaterialLineEdit* measureLowEdit() const { return lineEditMeasureLow; }
    QtMaterialLineEdit* measureHighEdit() const { return lineEditMeasureHigh; }
    QtMaterialLineEdit* minValueEdit() const { return lineEditMinValue; }
    QtMaterialLineEdit* maxValueEdit() const { return lineEditMaxValue; }
    QtMaterialLineEdit* openEdit() const { return lineEditOpen; }
    QtMaterialLineEdit* closeEdit() const { return lineEditClose; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }

public slots:
    void slotsPageEnter(QString bmsId, QString roomId);
    void comboBoxChange(int index);
    // This slot and editingFinished() find their edit through sender(), so a direct call has no
    // effect.
    void textChanged(QString text);
    void editingFinished();
    void slotsIconEdit(QString iconName);
    void pushButtonSave_clicked();

private:
    // Expects input already checked and a type from 0 to 5. Returns false if the transaction
    // doesn't start, or a statement or the commit fails.
    bool save(int type);

    // Together these are the key of the row, 0 until a page entry.
    int m_roomId = 0;
    int m_bmsId = 0;

    QtMaterialFlatButton* pushButtonSave;
    QtMaterialLineEdit* lineEditName;
    QtMaterialComboBox* comboBoxType;
    ManagerItem* itemIcon;
    QtMaterialLineEdit* lineEditSubnetId;
    QtMaterialLineEdit* lineEditDeviceId;
    QtMaterialLineEdit* lineEditChannel;
    // The labels kept as members are those shown or hidden by type.
    QtMaterialLabel* labelUnit;
    QtMaterialLineEdit* lineEditUnit;
    QtMaterialLabel* labelMeasureLow;
    QtMaterialLineEdit* lineEditMeasureLow;
    QtMaterialLabel* labelMeasureHigh;
    QtMaterialLineEdit* lineEditMeasureHigh;
    QtMaterialLabel* labelMinValue;
    QtMaterialLineEdit* lineEditMinValue;
    QtMaterialLabel* labelMaxValue;
    QtMaterialLineEdit* lineEditMaxValue;
    QtMaterialLabel* labelOpen;
    QtMaterialLineEdit* lineEditOpen;
    QtMaterialLabel* labelClose;
    QtMaterialLineEdit* lineEditClose;
    // Owned by this class and deleted in the destructor.
    SetupPageForm* ui;
};
