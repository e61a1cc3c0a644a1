#pragma once

#include "shell/MyDialog.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <functional>

class ManagerItem;
class QGridLayout;
class QtMaterialGroupBox;
class SetupPageForm;

// A device list tab of the room editor: one deletable tile per device of one kind in the
// room, then the add tile. A tile opens the kind's information page; the delete icon removes
// the device at once.
class RoomDeviceListTab : public MyDialog
{
    Q_OBJECT

public:
    // What one member of the family reads, opens and deletes.
    struct Member
    {
        const char* className;
        int kind;                  // ManagerItemKind of the device tiles
        QString listQuery;         // the room's devices, one "?" for the room id
        QString captionColumn;
        QString iconColumn;        // empty: tiles carry no picture name
        QString idColumn;
        QString page;              // the information page id
        std::function<int(int roomId)> nextId;  // number or id of a new device
        QString limitQuery;        // two per room at most when set; one "?" for the room id
        QStringList deletes;       // run in order with (id, room id), in one transaction
        QStringList idOnlyDeletes; // then these with (id) alone, in the same transaction
        std::function<bool(int id)> confirmDelete;  // false keeps the device; unset: no question
        int tileWidth = 192;
        int tileHeight = 192;
        // The two page parameters for an id; unset: the id and the room id.
        std::function<QStringList(int id, int roomId)> pageParameters;
        // Runs once the rows of an id were deleted and the tiles rebuilt (files and notices that
        // hang on it).
        std::function<void(int id)> afterDelete;
    };

    ~RoomDeviceListTab() override;

    // Remembers the room and rebuilds the tiles from the database.
    void updatelist(int room_id);

    int roomId() const { return m_roomId; }
    QGridLayout* tileGrid() const { return m_grid; }
    // The tiles in grid order, the add tile last.
    QList<ManagerItem*> tiles() const;
    // The height that shows one whole row of tiles with the margins around it.
    int oneRowHeight() const;

public slots:
    void slotsEdit(int type, int id);
    void slotsDelete(int type, int id);

protected:
    RoomDeviceListTab(Member member, QWidget* parent);

private:
    void openPage(int id);
    // Runs the member's deletes in one transaction; false (nothing deleted) on a failure.
    bool deleteDevice(int id);

    Member m_member;
    int m_roomId = 0;
    QtMaterialGroupBox* m_container;
    QGridLayout* m_grid = nullptr;
    SetupPageForm* ui;
};
