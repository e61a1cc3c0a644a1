#pragma once

// The device items of one room and one category (roomDeviceKind): building them from their
// records, finding, starting and asking them, and placing them in a grid.
//
// Mood tiles, security panels and the security sensors' room-picture view live in libraries
// above this one; they are built through factories that those libraries install at start-up.
// Until then a room shows none.

#include <QColor>
#include <QList>

#include "shell/TileGrid.h"
#include "store/Records.h"

class QGridLayout;
class QWidget;

namespace RoomDevices {

using MoodItemFactory = QWidget* (*)(const mood& record, QWidget* parent);

struct SecurityItemHooks
{
    QWidget* (*create)(const security& record, QColor color, QWidget* parent) = nullptr;
    void (*getStatus)(QWidget* item, int ms) = nullptr;
    bool (*status)(QWidget* item) = nullptr;
};

// The security sensors' room-picture view of the "Operate Room 3D View" page: create(parent)
// builds the view, then updatelist(view, room_id), startRefresh(view) and status(view).
struct SecuritySensorViewHooks
{
    QWidget* (*create)(QWidget* parent) = nullptr;
    void (*updatelist)(QWidget* view, int roomId) = nullptr;
    void (*startRefresh)(QWidget* view) = nullptr;
    bool (*status)(QWidget* view) = nullptr;
    // True when every sensor of the view answered its last refresh.
    bool (*answered)(QWidget* view) = nullptr;
};

void setMoodItemFactory(MoodItemFactory factory);
MoodItemFactory moodItemFactory();
void setSecurityItemHooks(const SecurityItemHooks& hooks);
SecurityItemHooks securityItemHooks();
void setSecuritySensorViewHooks(const SecuritySensorViewHooks& hooks);
SecuritySensorViewHooks securitySensorViewHooks();

enum class Placement { Grid, Single, Column, None };
Placement placementOf(int kind);

// The colour of the wide items on the room strips and in the room tabs.
QColor stripItemColor();
QColor tabItemColor();

// Fills the kind's records for the room and builds one item per record, without parent.
QList<QWidget*> buildItems(int kind, int roomId, const QColor& color);
// The items of the kind below root, in child order.
QList<QWidget*> itemsBelow(const QWidget* root, int kind);
// Starts an item's polling after ms; true when the item's category polls at all.
void startItem(QWidget* item, int ms);
// True when the item is done (mood tiles always are).
bool itemDone(QWidget* item);
// True when the item's refresh ended with its device's answer, not by giving up (mood tiles
// have nothing to ask and count as answered).
bool itemAnswered(QWidget* item);
// Takes items out of the grid and out of the widget tree at once, deleting them later.
void detachItems(QGridLayout* grid, const QList<QWidget*>& items);
// Places the items by the placement and sets the stretch factors, clearing earlier ones.
void placeItems(QGridLayout* grid, const QList<QWidget*>& items, Placement placement, int columns);
// The grid of 500-pixel items in a room strip or room tab: the screen's tile grid, or fewer
// columns 20 pixels apart where the screen less the pages' margins cannot hold its rows.
TileGrid itemGrid();
// A new item grid without size constraint: 20 pixels between items, but between the columns
// of a Grid placement the item grid's spacing.
QGridLayout* newItemGrid(Placement placement);

// A security module in the room (one bound room_id). A row without a whole address only
// keeps the area's passwords.
inline constexpr const char* securityModuleTest =
    "select id from tbl_security where room_id=? and subnet_id>0 and device_id>0 and area_no>0";

// True when the room has rows of the kind (the category pages' row tests).
bool roomHasKind(int roomId, int kind);

} // namespace RoomDevices
