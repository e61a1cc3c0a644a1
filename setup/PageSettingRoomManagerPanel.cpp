/*
 * Describes a room's wall panels to RoomDeviceListTab, including what has to happen to a panel's
 * logged messages when it is deleted. The description carries a question to ask beforehand, a
 * statement that clears the log and a signal announcing that the messages are gone.
 */
#include "setup/PageSettingRoomManagerPanel.h"

#include "link/BroadcastSocket.h"
#include "shell/OVUMessageBox.h"
#include "store/IdAllocators.h"
#include "store/QueryHelpers.h"

namespace {

// A panel's messages go with it: ask first when it has any.
bool confirmPanelDelete(int panelId)
{
    // A panel without logged messages is approved at once, with no question.
    if (!isRecordExist("select id from tbl_message_log where panel_id=?", {panelId}))
        return true;
    OVUMessageBox box(PageSettingRoomManagerPanel::tr("The messages of this panel will be deleted too. Continue?"),
                      500, 250, ovuMessageBoxOkCancel);
    return box.exec() == QDialog::Accepted;
}

RoomDeviceListTab::Member panelMember()
{
    RoomDeviceListTab::Member m;
    m.className = "PageSettingRoomManagerPanel";
    m.kind = 11;
    m.listQuery = "select * from tbl_panel where room_id=? order by panel_id asc";
    m.captionColumn = "panel_remark";
    m.idColumn = "panel_id";
    m.page = PageSettingRoomManagerPanel::tr("Panel Information");
    m.nextId = [](int) { return getPanelId(); };
    m.deletes = QStringList{"delete from tbl_panel where panel_id=? and room_id=?"};
    // The log is matched by panel id alone, so this statement has one placeholder and is kept
    // apart from those that also take the room id.
    m.idOnlyDeletes = QStringList{"delete from tbl_message_log where panel_id=?"};
    m.confirmDelete = confirmPanelDelete;
    m.afterDelete = [](int panelId) { emit gl_socket.signalsRemoveMessage(panelId, 2); };
    return m;
}

} // namespace

PageSettingRoomManagerPanel::PageSettingRoomManagerPanel(QWidget* parent) : RoomDeviceListTab(panelMember(), parent)
{
}
