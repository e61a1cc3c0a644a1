/*
 * Puts the whole behaviour into one base class, driven by a Config that each subclass passes to
 * the constructor. The subclasses add no state or behaviour. Which widget pointers are set depends
 * on the shape, so callers of the accessors have to expect null on the simpler pages.
 */
#pragma once

// The ten device category pages: every room that has devices of the category, one RoomItem
// per room, refreshed on entry. Lighting, AC and Floor Heat also carry an All On/Off switch.

#include <QTimer>

#include "shell/MyDialog.h"

// Forward declarations are enough here, as the header only holds pointers to these classes.
class PageForm;
class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshingCtrl;
class RoomItem;

class PageDeviceOperate : public MyDialog
{
    Q_OBJECT

public:
    // SwitchPage has the strip, the refresh icon and the switch; RefreshPage has the first two;
    // ListOnly has just the list and never runs a refresh.
    enum Shape { SwitchPage, RefreshPage, ListOnly };
    struct Config
    {
        // Only the pointers are copied into the page, so the texts must outlive it. String
        // literals do.
        const char* className;
        // Selects the rooms listed and is handed to each RoomItem; 0 also selects the light signal
        // for the switch.
        int kind;
        Shape shape;
        // Translated and handed to the strip when a refresh starts.
        const char* refreshKey;
        const char* tooltip;
        int allOnValue; // 100 lighting, 1 climate
    };

    PageDeviceOperate(const Config& config, QString id, QString name, QWidget* parent);
    ~PageDeviceOperate() override;

    bool eventFilter(QObject* obj, QEvent* event) override;
    void startRefresh() override;
    void updatelist();

    // Test seams.
    QList<RoomItem*> roomItems() const;
    int switchState() const { return allStatus; }
    // Null unless the shape is SwitchPage.
    QtMaterialLabel* switchLabel() const { return labelSwitch; }
    // Null on a ListOnly page, as is refreshStrip().
    QtMaterialLabel* refreshLabel() const { return labelRefresh; }
    RefreshingCtrl* refreshStrip() const { return refreshingCtrl; }
    bool isRefreshRunning() const { return finishTimer.isActive(); }
    int kind() const { return cfg.kind; }

private slots:
    void slotsPageEnter();
    void finishRefresh();
    void labelRefresh_pressed();

private:
    Config cfg;
    // The value last sent by the switch, 0 for off; entering the page sets it back to 0 without
    // sending.
    int allStatus = 0;
    // Active exactly while a refresh is being watched, so it doubles as the running flag.
    QTimer finishTimer;
    QtMaterialLabel* labelSwitch = nullptr;
    QtMaterialLabel* labelRefresh = nullptr;
    RefreshingCtrl* refreshingCtrl = nullptr;
    QtMaterialGroupBox* listBox = nullptr;
    // Owned by the page and deleted in its destructor, unlike the widgets, which Qt deletes
    // through their parent.
    PageForm* ui = nullptr;
};

class PageDeviceOperateLighting : public PageDeviceOperate
{
    Q_OBJECT
public:
    PageDeviceOperateLighting(QString id, QString name, QWidget* parent);
};

class PageDeviceOperateAC : public PageDeviceOperate
{
    Q_OBJECT
public:
    PageDeviceOperateAC(QString id, QString name, QWidget* parent);
};

class PageDeviceOperateFloorHeat : public PageDeviceOperate
{
    Q_OBJECT
public:
    PageDeviceOperateFloorHeat(QString id, QString name, QWidget* parent);
};

class PageDeviceOperateSecurity : public PageDeviceOperate
{
    Q_OBJECT
public:
    PageDeviceOperateSecurity(QString id, QString name, QWidget* parent);
};

class PageDeviceOperateEnergyMeter : public PageDeviceOperate
{
    Q_OBJECT
public:
    PageDeviceOperateEnergyMeter(QString id, QString name, QWidget* parent);
};

class PageDeviceOperateMoods : public PageDeviceOperate
{
    Q_OBJECT
public:
    PageDeviceOperateMoods(QString id, QString name, QWidget* parent);
};

class PageDeviceOperateWeatherStation : public PageDeviceOperate
{
    Q_OBJECT
public:
    PageDeviceOperateWeatherStation(QString id, QString name, QWidget* parent);
};

class PageDeviceOperateHealthSensor : public PageDeviceOperate
{
    Q_OBJECT
public:
    PageDeviceOperateHealthSensor(QString id, QString name, QWidget* parent);
};

class PageDeviceOperateWaterManager : public PageDeviceOperate
{
    Q_OBJECT
public:
    PageDeviceOperateWaterManager(QString id, QString name, QWidget* parent);
};

class PageDeviceOperateBMS : public PageDeviceOperate
{
    Q_OBJECT
public:
    PageDeviceOperateBMS(QString id, QString name, QWidget* parent);
};
