#include "security/SecurityRegistration.h"

#include "security/SecurityPasswordDlg.h"
#include "security/SecurityUnlockDlg.h"
#include "setup/SecurityAreaDialogs.h"

static bool runUnlock(int roomId)
{
    SecurityUnlockDlg dlg(nullptr);
    dlg.roomId = roomId;
    return dlg.exec() == QDialog::Accepted;
}

static bool runChange(int roomId, bool securityPassword)
{
    SecurityPasswordDlg dlg(nullptr);
    dlg.roomId = roomId;
    dlg.securityPassword = securityPassword;
    dlg.initDlgCtrl();
    return dlg.exec() == QDialog::Accepted;
}

void registerSecurityDialogs()
{
    setSecurityAreaDialogs(&runUnlock, &runChange);
}
