/*
 * Checks a typed password against the room's tbl_security row and accepts the dialog on a match. A
 * mismatch emits "Password error" and leaves the dialog unaccepted. The caller sets roomId, and
 * acceptSecurityPassword if wanted, before running it.
 */
#include "security/SecurityUnlockDlg.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "security/SecurityPasswordRule.h"
#include "store/AreaPasswords.h"
#include "store/QueryHelpers.h"

// Shared by all instances, so answers can be queued before the dialog exists.
QList<QString> SecurityUnlockDlg::answers;

SecurityUnlockDlg::SecurityUnlockDlg(QWidget* parent)
    : UnlockDlg(parent, true)
{
    setObjectName("SecurityUnlockDlg");
    setWindowTitle("Dialog");
    resize(400, 300);
    // Overrides the height given to resize() just above.
    setFixedHeight(210);
    applySecurityPasswordRule(passwordEdit());
    // Return confirms what was typed.
    cancelButton()->setAutoDefault(false);
    confirmButton()->setAutoDefault(false);
    confirmButton()->setDefault(true);
}

SecurityUnlockDlg::~SecurityUnlockDlg() = default;

void SecurityUnlockDlg::answerNext(const QString& password)
{
    answers.append(password);
}

void SecurityUnlockDlg::clearAnswers()
{
    answers.clear();
}

QList<QString>& SecurityUnlockDlg::answerQueue() const
{
    return answers;
}

void SecurityUnlockDlg::confirmPassword(const QString& text)
{
    // Here a row must exist; the default password does not count. With unlock password 12 and
    // security password 34 both are accepted, but only 34 sets securityPasswordMatched.
    if (acceptSecurityPassword) {
        if (!isRecordExist("select id from tbl_security where (unlock_pwd=? or security_pwd=?) and room_id=?",
                           {text, text, roomId})) {
            emit signalsInformation(tr("Password error"));
            return;
        }
        if (isRecordExist("select id from tbl_security where security_pwd=? and room_id=?", {text, roomId}))
            securityPasswordMatched = true;
        accept();
        return;
    }
    bool matched;
    // The default password holds only while the room has no row; once there is one, only its
    // unlock_pwd matches.
    if (isRecordExist("select id from tbl_security where room_id=?", {roomId}))
        matched = isRecordExist("select id from tbl_security where unlock_pwd=? and room_id=?", {text, roomId});
    else
        matched = text == defaultUnlockPassword();
    if (!matched) {
        emit signalsInformation(tr("Password error"));
        return;
    }
    accept();
}
