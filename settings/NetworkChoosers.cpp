/*
 * Installs two callbacks in the window; each seeds a modal dialog with the current value, builds
 * its rows, runs it and returns whether a choice was accepted.
 */
#include "settings/NetworkChoosers.h"

#include "settings/NetworkStyleDlg.h"
#include "settings/ProjectSelectDlg.h"
#include "shell/MainWindow.h"

void installNetworkChoosers(MainWindow& window)
{
    window.setNetworkStyleChooser([](int current, int& chosen) {
        NetworkStyleDlg dlg(nullptr);
        // Only a known style becomes a NetStyle.
        dlg.netStyle = current >= NetLocalNetwork && current <= NetDNSServer ? static_cast<NetStyle>(current)
                                                                             : NetLocalNetwork;
        // The rows are built from netStyle, so it has to be set first.
        dlg.initDlgCtrl();
        if (dlg.exec() != QDialog::Accepted)
            return false;
        // Written only after acceptance, so a cancelled dialog leaves the caller's value
        // untouched.
        chosen = dlg.netStyle;
        return true;
    });
    window.setProjectChooser([](QString current, QString& chosen) {
        ProjectSelectDlg dlg(nullptr);
        dlg.projectName = current;
        dlg.initDlgCtrl();
        if (dlg.exec() != QDialog::Accepted)
            return false;
        chosen = dlg.projectName;
        return true;
    });
}
