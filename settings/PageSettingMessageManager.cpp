/*
 * Builds the message tiles from tbl_message and turns their signals into actions. An edit or a
 * press on the add tile only opens the editor page with an id; the editor decides by looking up
 * that id whether the message is new. Deleting removes the database rows first, then the picture,
 * then rebuilds the tiles and tells the other views.
 */
#include "settings/PageSettingMessageManager.h"

#include "link/BroadcastSocket.h"
#include "shell/ManagerItem.h"
#include "store/IdAllocators.h"
#include "store/QueryHelpers.h"
#include "store/RoomRemoval.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

namespace {

constexpr int kTileSize = 192;

} // namespace

PageSettingMessageManager::PageSettingMessageManager(QString id, QString name, QWidget* parent)
    : ManagerTilePage(id, name, parent)
{
}

PageSettingMessageManager::~PageSettingMessageManager() = default;

void PageSettingMessageManager::updatelist()
{
    clearTiles(kTileSize, kTileSize);

    const QString sql = tr("select * from tbl_message order by message_id asc");
    if (isRecordExist(sql)) {
        QStringList ids, names, icons;
        getValuesFromDb(sql, "message_id", ids);
        getTextsFromDb(sql, "message_remark", names);
        getTextsFromDb(sql, "icon_name", icons);
        // The three columns are read separately; the shortest list sets the count, so no index
        // runs past an end.
        const int count = qMin(ids.size(), qMin(names.size(), icons.size()));
        for (int i = 0; i < count; ++i)
            addTile(ManagerItemMessage, ids.at(i).toInt(), names.at(i), icons.at(i), true);
    }
    // Added last and outside the check, so it is there even with no messages.
    addAddTile();
    showTiles();
}

void PageSettingMessageManager::slotsEdit(int type, int id)
{
    if (type == ManagerItemMessage) {
        emit gl_socket.signalsPageIdChanged(tr("Message Information"), tr("Message Information"),
                                            QString::number(id), "");
    } else if (type == ManagerItemAdd) {
        // The id is allocated here but no row is written: the editor finds none under it and
        // inserts one on save.
        emit gl_socket.signalsPageIdChanged(tr("Message Information"), tr("Message Information"),
                                            QString::number(getMessageId()), "");
    }
}

void PageSettingMessageManager::slotsDelete(int type, int id)
{
    if (type != ManagerItemMessage)
        return;
    // Only an id that has a tile at present is deleted; a repeated signal for a tile already gone
    // does nothing.
    bool found = false;
    for (ManagerItem* tile : tiles()) {
        if (tile->getId() == id) {
            found = true;
            break;
        }
    }
    if (!found)
        return;

    // The message and its received records go together or not at all.
    bool deleted = false;
    {
        // The braces end the transaction before updatelist reads the table again. Any failed step
        // skips the commit.
        StoreTransaction transaction;
        deleted = transaction.isActive() &&
                  gl_sqlite3db.execDML("delete from tbl_message where message_id=?", {id}) &&
                  gl_sqlite3db.execDML("delete from tbl_message_log where message_id=?", {id}) &&
                  transaction.commit();
    }
    if (!deleted) {
        emit gl_socket.signalsInformation(tr("Failed to delete the message!"));
        updatelist();
        return;
    }
    // The picture goes only after the commit, so a failed delete leaves the message with its
    // picture.
    remove_external_photo(QString::asprintf("photo_Message_%d", id));
    updatelist();
    // Here id is a message_id, marked by the 3, not the id of one log row.
    emit gl_socket.signalsRemoveMessage(id, 3);
}
