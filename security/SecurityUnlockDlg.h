#pragma once

#include "shell/MyDialog.h"

#include <QList>

class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// Asks for a room's security-area password.
class SecurityUnlockDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit SecurityUnlockDlg(QWidget* parent = nullptr);
    ~SecurityUnlockDlg() override;

    qint32 roomId = 0;
    // Accept the unlock or the security password of an existing row.
    bool acceptSecurityPassword = false;
    // Set when the accepted text is the room's security password.
    bool securityPasswordMatched = false;

    // Test seam: the next dialog run with exec() types this password and presses "Confirm";
    // when that does not accept it, the dialog is closed. Answers queue up in order.
    static void answerNext(const QString& password);
    static void clearAnswers();

    int exec() override;

    QtMaterialLineEdit* passwordEdit() const { return lineEditPassword; }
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
    QtMaterialLineEdit* lineEditPassword;
    QtMaterialFlatButton* pushButtonOk;
    QtMaterialFlatButton* pushButtonCancel;

    static QList<QString> answers;
};
