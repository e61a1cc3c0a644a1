#include "settings/NetworkChoosers.h"

#include "settings/NetworkStyleDlg.h"
#include "settings/ProjectSelectDlg.h"
#include "shell/MainWindow.h"

void installNetworkChoosers(MainWindow& window)
{
    window.setNetworkStyleChooser([](int current, int& chosen) {
        NetworkStyleDlg dlg(nullptr);
        dlg.netStyle = static_cast<NetStyle>(current);
        dlg.initDlgCtrl();
        if (dlg.exec() != QDialog::Accepted)
            return false;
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
