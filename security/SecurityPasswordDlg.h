/*
 * Lets a room's password be replaced through an old, a new and a confirming entry. The caller
 * fills in roomId and securityPassword, then calls initDlgCtrl() and runs exec(), and takes an
 * accepted result as a change that went through.
 */
#pragma once

#include "shell/MyDialog.h"

class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// Changes a room's unlock or security password after testing the old one.
class SecurityPasswordDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit SecurityPasswordDlg(QWidget* parent = nullptr);
    ~SecurityPasswordDlg() override;

    // Stays 0 until the caller names the room.
    qint32 roomId = 0;
    // True changes security_pwd, false unlock_pwd.
    bool securityPassword = false;

    // Call after roomId and securityPassword are set, since their defaults are room 0 and the
    // unlock password.
    void initDlgCtrl();

    QtMaterialLabel* promptLabel() const { return labelTitle; }
    QtMaterialLineEdit* oldEdit() const { return lineEditOld; }
    QtMaterialLineEdit* newEdit() const { return lineEditNew; }
    QtMaterialLineEdit* confirmEdit() const { return lineEditConfirm; }
    QtMaterialFlatButton* confirmButton() const { return pushButtonOk; }
    QtMaterialFlatButton* cancelButton() const { return pushButtonCancel; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void pushButtonOk_clicked();

private:
    QtMaterialIconButton* pushButtonClose;
    QtMaterialLabel* labelTitle;
    QtMaterialLineEdit* lineEditOld;
    QtMaterialLineEdit* lineEditNew;
    QtMaterialLineEdit* lineEditConfirm;
    QtMaterialFlatButton* pushButtonOk;
    QtMaterialFlatButton* pushButtonCancel;
};
