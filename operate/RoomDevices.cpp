/*
 * Maps a device kind from 0 to 9 to its records, item widgets, placement and row test. buildItems
 * creates the items and tags each with its kind; itemsBelow later finds them by that tag, so
 * callers need no list of their own. startItem, itemDone and itemAnswered drive a refresh through
 * DeviceItem or, for security panels, through installed hooks. detachItems must take old items out
 * before placeItems fills the same grid again.
 */
#include "RoomDevices.h"

#include <QGridLayout>
#include <QVariant>
#include <QWidget>

#include "items/ACItem.h"
#include "items/BMSItem.h"
#include "items/DeviceRecords.h"
#include "items/EnergyMeterItem.h"
#include "items/FloorHeatItem.h"
#include "items/HealthSensorItem.h"
#include "items/LightItem.h"
#include "items/LightRecords.h"
#include "items/WaterManagerItem.h"
#include "items/WeatherStationItem.h"
#include "shell/TileGrid.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

namespace RoomDevices {

namespace {
// Name of the dynamic property that carries an item's kind. It is written by tagged() and read by
// the search and refresh functions.
const char* const kKindProperty = "roomDeviceKind";
// The factory and hooks are shared by the whole process. Each use checks for null first, so an
// uninstalled one simply yields no item or no action.
MoodItemFactory g_moodFactory = nullptr;
SecurityItemHooks g_securityHooks;
SecuritySensorViewHooks g_sensorViewHooks;

QWidget* tagged(QWidget* item, int kind)
{
    item->setProperty(kKindProperty, kind);
    return item;
}
} // namespace

void setMoodItemFactory(MoodItemFactory factory) { g_moodFactory = factory; }
MoodItemFactory moodItemFactory() { return g_moodFactory; }
void setSecurityItemHooks(const SecurityItemHooks& hooks) { g_securityHooks = hooks; }
SecurityItemHooks securityItemHooks() { return g_securityHooks; }
void setSecuritySensorViewHooks(const SecuritySensorViewHooks& hooks) { g_sensorViewHooks = hooks; }
SecuritySensorViewHooks securitySensorViewHooks() { return g_sensorViewHooks; }

// Kinds 3, 4 and 6 build at most one item and therefore take a single cell. Kinds 7 and 8 stack
// their items in one column. A kind outside 0 to 9 has no placement, just as buildItems returns
// nothing for it.
Placement placementOf(int kind)
{
    switch (kind) {
    case 0: case 1: case 2: case 5: case 9:
        return Placement::Grid;
    case 3: case 4: case 6:
        return Placement::Single;
    case 7: case 8:
        return Placement::Column;
    default:
        return Placement::None;
    }
}

QColor stripItemColor() { return QColor(61, 83, 102); }
QColor tabItemColor() { return QColor(38, 52, 64); }

// The items have no parent, so the caller has to place them in a layout or delete them. Only kinds
// 3, 4 and 6 use the colour.
QList<QWidget*> buildItems(int kind, int roomId, const QColor& color)
{
    QList<QWidget*> items;
    switch (kind) {
    case 0:
        for (const light& r : readRoomLights(roomId))
            items << new LightItem(r, false, nullptr);
        break;
    case 1:
        for (const airConditioner& r : readRoomAirConditioners(roomId))
            items << new ACItem(r, false, nullptr);
        break;
    case 2:
        for (const airConditioner& r : readRoomFloorHeats(roomId))
            items << new FloorHeatItem(r, false, nullptr);
        break;
    case 3: {
        security r;
        // The hook is tested before the database is read, and it may still return null, in which
        // case the room shows no panel.
        if (g_securityHooks.create && readRoomSecurity(roomId, r)) {
            if (QWidget* w = g_securityHooks.create(r, color, nullptr))
                items << w;
        }
        break;
    }
    case 4: {
        energyMeter r;
        if (readRoomEnergyMeter(roomId, r))
            items << new EnergyMeterItem(r, color, nullptr);
        break;
    }
    case 5:
        if (g_moodFactory) {
            for (const mood& r : readRoomMoods(roomId))
                if (QWidget* w = g_moodFactory(r, nullptr))
                    items << w;
        }
        break;
    case 6: {
        weatherStation r;
        if (readRoomWeatherStation(roomId, r))
            items << new WeatherStationItem(r, color, nullptr);
        break;
    }
    case 7:
        for (const healthSensor& r : readRoomHealthSensors(roomId))
            items << new HealthSensorItem(r, nullptr);
        break;
    case 8:
        for (const waterManager& r : readRoomWaterManagers(roomId))
            items << new WaterManagerItem(r, nullptr);
        break;
    case 9:
        for (const bmsDevice& r : readRoomBms(roomId))
            items << new BMSItem(r, nullptr);
        break;
    default:
        break;
    }
    // Tagging happens here for all kinds, including widgets from the factories, because an
    // untagged item would never be found, refreshed or detached.
    for (QWidget* w : items)
        tagged(w, kind);
    return items;
}

QList<QWidget*> itemsBelow(const QWidget* root, int kind)
{
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QVariant v = w->property(kKindProperty);
        // The validity check matters for kind 0: a widget without the property converts to 0 as
        // well and would otherwise pass for a light.
        if (v.isValid() && v.toInt() == kind)
            out << w;
    }
    return out;
}

// Security panels are reached through their hook because they need not be DeviceItems. Widgets
// that are neither, such as mood tiles, are left alone.
void startItem(QWidget* item, int ms)
{
    if (auto* device = qobject_cast<DeviceItem*>(item))
        device->getStatus(ms);
    else if (item->property(kKindProperty).toInt() == 3 && g_securityHooks.getStatus)
        g_securityHooks.getStatus(item, ms);
}

bool itemDone(QWidget* item)
{
    if (auto* device = qobject_cast<DeviceItem*>(item))
        return device->status();
    if (item->property(kKindProperty).toInt() == 3 && g_securityHooks.status)
        return g_securityHooks.status(item);
    // Anything that cannot be polled counts as done; otherwise a refresh waiting for it would
    // never end.
    return true;
}

bool itemAnswered(QWidget* item)
{
    if (auto* device = qobject_cast<DeviceItem*>(item))
        return device->answered();
    // Security panels that are not DeviceItems also end up here, as their hooks have no query for
    // an answer.
    return true;
}

// Items leave the tree at once, so a following itemsBelow no longer returns them. A DeviceItem is
// handed to its own retire() instead of being deleted here. A null grid is allowed and skips only
// the layout step.
void detachItems(QGridLayout* grid, const QList<QWidget*>& items)
{
    for (QWidget* w : items) {
        if (grid)
            grid->removeWidget(w);
        w->hide();
        w->setParent(nullptr);
        // A device item with a command on its way lives on until the device confirmed it, also
        // one inside a room strip.
        if (auto* item = qobject_cast<DeviceItem*>(w)) {
            item->retire();
            continue;
        }
        for (DeviceItem* inner : w->findChildren<DeviceItem*>()) {
            if (!inner->hasCommandInProgress())
                continue;
            // Deleting the outer widget would delete its children too, so an item still waiting
            // for its command is pulled out first.
            inner->hide();
            inner->setParent(nullptr);
            inner->retire();
        }
        w->deleteLater();
    }
}

TileGrid itemGrid()
{
    constexpr int kItemWidth = 500;
    constexpr int kPageMargins = 80;
    TileGrid g = tileGridFor(screen_cx, kItemWidth);
    // If screen_cx is 1024 and the tile grid offers 2 columns 20 apart, they need 2 * 500 + 20 =
    // 1020 pixels but only 1024 - 80 = 944 are free, so one column remains. The loop never goes
    // below one.
    while (g.columns > 1 && g.columns * kItemWidth + (g.columns - 1) * g.spacing > screen_cx - kPageMargins) {
        --g.columns;
        g.spacing = 20;
    }
    return g;
}

QGridLayout* newItemGrid(Placement placement)
{
    auto* grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    if (placement == Placement::Grid) {
        const TileGrid g = itemGrid();
        grid->setHorizontalSpacing(g.spacing);
        grid->setVerticalSpacing(20);
    } else {
        grid->setSpacing(20);
    }
    return grid;
}

void placeItems(QGridLayout* grid, const QList<QWidget*>& items, Placement placement, int columns)
{
    if (placement == Placement::Grid) {
        placeTiles(grid, items, columns);
        // Without items the free width lies right of where a full first row would end.
        if (items.isEmpty()) {
            grid->setColumnStretch(0, 0);
            // The lower bound of 1 keeps the stretch off column 0, which was just cleared.
            grid->setColumnStretch(qMax(columns, 1), 1);
        }
        return;
    }
    // A reused QGridLayout keeps the stretch of earlier fills, so an old factor would open a gap
    // between the new items.
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowStretch(r, 0);
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnStretch(c, 0);
    int rows = 0;
    if (placement == Placement::Single) {
        if (!items.isEmpty()) {
            grid->addWidget(items.first(), 0, 0);
            rows = 1;
        }
    } else if (placement == Placement::Column) {
        for (QWidget* w : items)
            grid->addWidget(w, rows++, 0);
    }
    // The row after the last item takes the free height and keeps the items at the top: three
    // stacked items fill rows 0 to 2 and row 3 stretches.
    grid->setRowStretch(rows, 1);
}

bool roomHasKind(int roomId, int kind)
{
    // Indexed by kind, so the order of the entries is fixed. Kinds 1 and 2 share a table and are
    // told apart by air_conditioner_no.
    static const char* const tests[] = {
        "select * from tbl_light where room_id=? and (rgb=0 or rgb=1) order by light_id asc",
        "select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=0 or air_conditioner_no=1) "
        "order by air_conditioner_no asc",
        "select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=2 or air_conditioner_no=3) "
        "order by air_conditioner_no asc",
        securityModuleTest,
        "select * from tbl_power_meter where room_id=?",
        "select * from tbl_mood where room_id=? order by mood_id asc",
        "select * from tbl_weather where room_id=?",
        "select * from tbl_health_sensor where room_id=?",
        "select * from tbl_water_manager where room_id=?",
        "select * from tbl_bms where room_id=?",
    };
    // Must come before the lookup, as the array has exactly ten entries.
    if (kind < 0 || kind > 9)
        return false;
    if (isRecordExist(tests[kind], {roomId}))
        return true;
    // For kind 3 a room with sensors but no complete security module counts as well.
    return kind == 3 && isRecordExist("select id from tbl_sensor where room_id=?", {roomId});
}

} // namespace RoomDevices
