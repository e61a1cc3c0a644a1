/*
 * Stores a panel's name and address, keeping addresses unique and the message log in step. The
 * base page supplies the form and the row access; save() adds the checks, the question and the
 * transaction.
 */
#include "setup/PageSettingRoomManagerPanelInformation.h"

#include "link/BroadcastSocket.h"
#include "shell/OVUMessageBox.h"
#include "store/CppSQLite3DB.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

PageSettingRoomManagerPanelInformation::PageSettingRoomManagerPanelInformation(QString id, QString name,
                                                                               QWidget* parent)
    : NamedAddressPage(id, name, parent, "PageSettingRoomManagerPanelInformation", "tbl_panel", "panel_id",
                       "panel_remark")
{
}

bool PageSettingRoomManagerPanelInformation::save(const QString& name, int subnet, int device)
{
    const QString used = tr("The subnet id and device id has been used,please input new value!");
    // The search covers every room and also finds the panel being edited. For an existing panel a
    // hit therefore counts only if the address has changed; otherwise renaming a panel would be
    // refused because of its own row.
    const bool taken =
        isRecordExist("select id from tbl_panel where subnet_id=? and device_id=?", {subnet, device});
    if (!rowExists()) {
        if (taken) {
            emit gl_socket.signalsInformation(used);
            return false;
        }
        if (!insertRow(name, subnet, device)) {
            emit gl_socket.signalsInformation(tr("Failed to save the panel!"));
            return false;
        }
        return true;
    }

    const QString stored = "select subnet_id,device_id from tbl_panel where panel_id=?";
    // One differing number is enough: going from 1/20 to 1/21 counts as a change, while a new name
    // alone does not and skips the question.
    const bool changed = subnet != getValueFromDb(stored, {deviceRowId()}, "subnet_id")
        || device != getValueFromDb(stored, {deviceRowId()}, "device_id");
    if (changed && taken) {
        emit gl_socket.signalsInformation(used);
        return false;
    }
    if (changed) {
        OVUMessageBox box(tr("The subnet id and device id will be changed,the associated message records will be "
                             "deleted,are you sure?"),
                          500, 160, ovuMessageBoxCancelOk);
        if (box.exec() != QDialog::Accepted)
            return false;
    }

    // Clearing the log and updating the panel share one transaction, and a failed step skips those
    // after it, including the commit.
    StoreTransaction transaction;
    bool ok = transaction.isActive();
    if (ok && changed)
        ok = gl_sqlite3db.execDML("delete from tbl_message_log where panel_id=?", {deviceRowId()});
    ok = ok && updateRow(name, subnet, device) && transaction.commit();
    if (!ok) {
        emit gl_socket.signalsInformation(tr("Failed to save the panel!"));
        return false;
    }
    // Sent only after the commit, so listeners are not told to drop messages while the database
    // still has them.
    if (changed)
        emit gl_socket.signalsRemoveMessage(deviceRowId(), 2);
    return true;
}
