#pragma once

#include "shell/MyDialog.h"

class ManagerItem;
class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialLineEdit;

// "Message Information": adds or edits one message bound to a universal switch number (its
// name, type, picture and number). Numbers stay unique; changing a stored message's number
// drops its received records after a question.
class PageSettingMessageManagerMessageInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingMessageManagerMessageInformation(QString id, QString name, QWidget* parent);
    ~PageSettingMessageManagerMessageInformation() override;

    int currentMessageId() const { return messageId; }
    bool isStoredMessage() const { return messageExists; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }
    QtMaterialLineEdit* nameEdit() const { return lineEditName; }
    ManagerItem* pictureTile() const { return iconItem; }
    QtMaterialComboBox* typeCombo() const { return comboBoxType; }
    QtMaterialLineEdit* numberEdit() const { return lineEditUniversalSwitchNo; }

public slots:
    void slotsPageEnter(QString messageId);
    void slotsIconEdit(QString iconName);
    void textChanged(QString text);
    void pushButtonSave_clicked();

private:
    // Writes the form; false (with a notice sent) when the page must stay.
    bool save();

    int messageId = 0;
    bool messageExists = false;
    QtMaterialFlatButton* pushButtonSave;
    QtMaterialLineEdit* lineEditName;
    ManagerItem* iconItem;
    QtMaterialComboBox* comboBoxType;
    QtMaterialLineEdit* lineEditUniversalSwitchNo;
};
