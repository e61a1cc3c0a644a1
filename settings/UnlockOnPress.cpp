/*
 * Keeps a pointer to the running unlock dialog while exec() spins its own event loop, so a nested
 * call finds that dialog and brings it forward instead of stacking a second one.
 */
#include "settings/UnlockOnPress.h"

#include "shell/UnlockDlg.h"
#include "material/QtMaterialLineEdit.h"

UnlockOnPress::Outcome UnlockOnPress::ask()
{
    if (m_open) {
        m_open->raise();
        m_open->activateWindow();
        m_open->passwordEdit()->setFocus(Qt::OtherFocusReason);
        return AlreadyAsking;
    }
    // A window of its own: modal, and Return confirms.
    UnlockDlg dialog(nullptr);
    m_open = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_open = nullptr;
    return accepted ? Unlocked : StillLocked;
}
