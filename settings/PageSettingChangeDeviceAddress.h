#pragma once

#include "settings/UnlockOnPress.h"
#include "shell/MyDialog.h"

class PageForm;
class QtMaterialFlatButton;
class QtMaterialLineEdit;

// The "Change Device Address" page: the program's own bus address, the lock password and
// the log retention, behind the lock. Saving gives the link the new address, stores a changed
// retention and purges old log and message rows by it, restarts the link and returns to "Setting".
class PageSettingChangeDeviceAddress : public MyDialog
{
    Q_OBJECT

public:
    PageSettingChangeDeviceAddress(QString id, QString name, QWidget* parent);
    ~PageSettingChangeDeviceAddress() override;

    bool isUnlocked() const { return unlocked; }
    QtMaterialLineEdit* subnetIdEdit() const { return lineEditSubnetId; }
    QtMaterialLineEdit* deviceIdEdit() const { return lineEditDeviceId; }
    QtMaterialLineEdit* lockPasswordEdit() const { return lineEditLockPassword; }
    QtMaterialLineEdit* retainDaysEdit() const { return lineEditRetainDays; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void slotsPageEnter();
    void textChanged(QString text);
    void pushButtonSave_clicked();

private:
    void setInputsEnabled(bool enabled);

    bool unlocked = false;
    UnlockOnPress unlockOnPress;
    QString shownRetainDays; // the retention as shown on entry
    QtMaterialLineEdit* lineEditSubnetId;
    QtMaterialLineEdit* lineEditDeviceId;
    QtMaterialLineEdit* lineEditLockPassword;
    QtMaterialLineEdit* lineEditRetainDays;
    QtMaterialFlatButton* pushButtonSave;
    PageForm* ui;
};
