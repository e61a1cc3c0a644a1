#pragma once

#include "shell/UnlockDlg.h"

#include <QList>

// Asks for a room's security-area password.
class SecurityUnlockDlg : public UnlockDlg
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

protected:
    QList<QString>& answerQueue() const override;
    void confirmPassword(const QString& text) override;

private:
    static QList<QString> answers;
};
