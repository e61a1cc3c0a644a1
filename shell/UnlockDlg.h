#pragma once

#include "shell/MyDialog.h"

#include <QList>

class QHBoxLayout;
class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// Asks for the application lock password.
class UnlockDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit UnlockDlg(QWidget* parent = nullptr);
    ~UnlockDlg() override;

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
    // For a dialog that asks for another password the same way: the close button, the title,
    // the password field and the two buttons (Cancel first when cancelFirst) on the rounded
    // background. The subclass sets the size.
    UnlockDlg(QWidget* parent, bool cancelFirst);

    // The queue exec() takes test answers from.
    virtual QList<QString>& answerQueue() const;
    // Tests a password that is not empty: accepts the dialog or gives a notice.
    virtual void confirmPassword(const QString& text);

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void pushButtonOk_clicked();

private:
    QtMaterialIconButton* pushButtonClose;
    QtMaterialLabel* labelTitle;
    QtMaterialLineEdit* lineEditPassword;
    QtMaterialFlatButton* pushButtonOk;
    QtMaterialFlatButton* pushButtonCancel;
    QHBoxLayout* buttonRow;

    static QList<QString> answers;
};
