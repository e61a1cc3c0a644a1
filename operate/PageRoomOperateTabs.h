/*
 * Declares one configurable tab widget that holds all the behaviour, and thin subclasses that each
 * add nothing but a fixed Config. The kind in that Config decides which widgets exist, and a null
 * pointer marks one the tab does not have. A caller selects the room with updatelist and then
 * calls startRefresh, which works on the items loaded last.
 */
#pragma once

// The tab pages of the room operation page, one per device category. Every tab shows the
// room's devices of its category in a scrolling grid and refreshes them with a strip; the
// lighting and climate tabs add an energy icon, an All On/Off switch and a schedule icon.

#include <QTimer>

#include "shell/MyWidget.h"

class QGridLayout;
class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshingCtrl;

class PageRoomOperateTab : public MyWidget
{
    Q_OBJECT

public:
    // An aggregate filled by position, so moving a field means changing every RUR_ROOM_TAB line.
    // The strings are kept as bare pointers and must outlive the tab, which string literals do.
    struct Config
    {
        // Passed on to RoomDevices to build, place and find the items; 0 to 2 also get the header
        // and 5 gets no refresh.
        int kind;
        const char* refreshKey;  // with "%d" for the room id; empty: no refresh
        const char* tooltip;
        // Header tabs only.
        int allOnValue;
        const char* scheduleTooltip;
        const char* energyName;
        // Goes along with the energy page and also with the schedule page of kinds 1 and 2.
        const char* energyType;
        // Read for kinds 1 and 2 only; kind 0 opens its schedule page under a fixed name.
        const char* scheduleName;
        const char* unsupportedText;
    };

    PageRoomOperateTab(const Config& config, QWidget* parent);

    // Can be called again for the same or another room; the earlier items are detached first.
    void updatelist(int room_id);
    void startRefresh() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Test seams.
    int roomId() const { return room_id; }
    // The class itself also relies on this for refreshing, replacing items and the schedule check.
    QList<QWidget*> items() const;
    QGridLayout* itemGrid() const { return grid; }
    int switchState() const { return allStatus; }
    QtMaterialLabel* energyLabel() const { return labelEnergy; }
    QtMaterialLabel* switchLabel() const { return labelSwitch; }
    QtMaterialLabel* scheduleLabel() const { return labelSchedule; }
    QtMaterialLabel* refreshLabel() const { return labelRefresh; }
    RefreshingCtrl* refreshStrip() const { return refreshingCtrl; }
    bool isRefreshRunning() const { return refreshTimer.isActive(); }

private slots:
    void finishRefresh();
    void labelRefresh_pressed();

private:
    // For these kinds the constructor creates labelEnergy, labelSwitch and labelSchedule; for the
    // others they remain null.
    bool hasHeader() const { return cfg.kind <= 2; }
    bool scheduleSupported() const;

    Config cfg;
    int room_id = 0;
    // Either 0 or cfg.allOnValue, as last sent by the switch.
    int allStatus = 0;
    // Active from startRefresh until finishRefresh sees the items done or the tab hidden.
    QTimer refreshTimer;
    RefreshingCtrl* refreshingCtrl = nullptr;
    QtMaterialLabel* labelRefresh = nullptr;
    QtMaterialLabel* labelEnergy = nullptr;
    QtMaterialLabel* labelSwitch = nullptr;
    QtMaterialLabel* labelSchedule = nullptr;
    QtMaterialGroupBox* box = nullptr;
    // Null until the first updatelist, which uses that to tell a first fill from a refill.
    QGridLayout* grid = nullptr;
};

class PageRoomOperateLighting : public PageRoomOperateTab
{
    Q_OBJECT
public:
    explicit PageRoomOperateLighting(QWidget* parent = nullptr);
};

class PageRoomOperateAC : public PageRoomOperateTab
{
    Q_OBJECT
public:
    explicit PageRoomOperateAC(QWidget* parent = nullptr);
};

class PageRoomOperateFloorHeat : public PageRoomOperateTab
{
    Q_OBJECT
public:
    explicit PageRoomOperateFloorHeat(QWidget* parent = nullptr);
};

class PageRoomOperateSecurity : public PageRoomOperateTab
{
    Q_OBJECT
public:
    explicit PageRoomOperateSecurity(QWidget* parent = nullptr);
};

class PageRoomOperateEnergyMeter : public PageRoomOperateTab
{
    Q_OBJECT
public:
    explicit PageRoomOperateEnergyMeter(QWidget* parent = nullptr);
};

class PageRoomOperateMoods : public PageRoomOperateTab
{
    Q_OBJECT
public:
    explicit PageRoomOperateMoods(QWidget* parent = nullptr);
};

class PageRoomOperateWeatherStation : public PageRoomOperateTab
{
    Q_OBJECT
public:
    explicit PageRoomOperateWeatherStation(QWidget* parent = nullptr);
};

class PageRoomOperateHealthSensor : public PageRoomOperateTab
{
    Q_OBJECT
public:
    explicit PageRoomOperateHealthSensor(QWidget* parent = nullptr);
};

class PageRoomOperateWaterManager : public PageRoomOperateTab
{
    Q_OBJECT
public:
    explicit PageRoomOperateWaterManager(QWidget* parent = nullptr);
};

class PageRoomOperateBMS : public PageRoomOperateTab
{
    Q_OBJECT
public:
    explicit PageRoomOperateBMS(QWidget* parent = nullptr);
};
