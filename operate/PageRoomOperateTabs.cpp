/*
 * Builds a room's device tab from a Config and runs its refresh cycle. The constructor lays out a
 * scrolling box and, except for kind 5, a refresh strip and icon. updatelist sets the room and
 * fills the box with items from RoomDevices, so it has to run before startRefresh finds anything
 * to poll. startRefresh starts the items one after another and a timer, whose ticks call
 * finishRefresh until the items found in the box are done. Presses on the header icons pass
 * through eventFilter and leave as signals on gl_socket. The subclasses at the end differ only in
 * their Config.
 */
#include "PageRoomOperateTabs.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include "IconLabel.h"
#include "RoomDevices.h"
#include "items/ClimateItem.h"
#include "items/LightItem.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "shell/RefreshingCtrl.h"
#include "shell/TileGrid.h"
#include "store/FileHelpers.h"
#include "store/SeedTables.h"
#include "store/StoreGlobals.h"

namespace {
const char* const kOff = ":/myImages/png/icon_checkbox_off.png";
const char* const kOn = ":/myImages/png/icon_checkbox_on.png";
} // namespace

PageRoomOperateTab::PageRoomOperateTab(const Config& config, QWidget* parent) : MyWidget(parent), cfg(config)
{
    box = new QtMaterialGroupBox;
    box->setTitle(QString());
    box->setStyleSheet("QGroupBox{border:none;}");
    auto* canvas = new QtMaterialCanvas(this);
    canvas->setWidget(box);
    canvas->setWidgetResizable(true);

    // Kind 5 ends here with a plain scrolling box, so refreshingCtrl, labelRefresh and the three
    // header labels stay null. Code that touches them has to check first, as startRefresh and
    // updatelist do.
    if (cfg.kind == 5) {
        auto* layout = new QVBoxLayout;
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->addWidget(canvas);
        setLayout(layout);
        return;
    }

    // The timer repeats: each tick is one look at the items by finishRefresh, which stops it.
    refreshTimer.setInterval(100);
    refreshingCtrl = new RefreshingCtrl(nullptr);
    refreshingCtrl->hide();
    labelRefresh = iconLabel(tr(":/myImages/png/shuaxin.png"), 36, 36, tr(cfg.tooltip));
    connect(labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageRoomOperateTab::labelRefresh_pressed);

    auto* layout = new QGridLayout;
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(refreshingCtrl, 0, 0);
    if (hasHeader()) {
        labelEnergy = iconLabel(tr(":/myImages/png/icon-battery-100.png"), 64, 36, tr("Energy Consumption"));
        labelSwitch = iconLabel(tr(kOff), 64, 36, QString());
        labelSchedule = iconLabel(tr(":/myImages/png/icon-rooms-timer.png"), 36, 36, tr(cfg.scheduleTooltip));
        auto* icons = new QGridLayout;
        icons->setSizeConstraint(QLayout::SetNoConstraint);
        icons->setSpacing(20);
        icons->addWidget(labelEnergy, 0, 0);
        icons->addWidget(new QtMaterialLabel(tr("All Off")), 0, 1);
        icons->addWidget(labelSwitch, 0, 2);
        icons->addWidget(new QtMaterialLabel(tr("All On")), 0, 3);
        icons->addWidget(labelSchedule, 0, 4);
        icons->setColumnStretch(5, 1);
        icons->setRowStretch(1, 1);
        auto* header = new QGridLayout;
        header->setSizeConstraint(QLayout::SetNoConstraint);
        header->setSpacing(20);
        header->addLayout(icons, 0, 0);
        header->addWidget(labelRefresh, 0, 1, Qt::AlignRight);
        header->setRowStretch(1, 1);
        layout->addLayout(header, 1, 0);
        // The header labels report presses through eventFilter, whereas labelRefresh uses its own
        // signal and needs no filter.
        for (QtMaterialLabel* l : {labelEnergy, labelSwitch, labelSchedule})
            l->installEventFilter(this);
    } else {
        layout->addWidget(labelRefresh, 1, 0, Qt::AlignRight);
    }
    layout->addWidget(canvas, 2, 0);
    // Row 2 holds the canvas and takes all spare height, so the strip and the header stay at the
    // top.
    layout->setRowStretch(2, 1);
    setLayout(layout);
    connect(&refreshTimer, &QTimer::timeout, this, &PageRoomOperateTab::finishRefresh);
}

// Searches the box afresh on each call instead of keeping a list, so items that were detached or
// replaced cannot leave stale pointers behind.
QList<QWidget*> PageRoomOperateTab::items() const
{
    return RoomDevices::itemsBelow(box, cfg.kind);
}

void PageRoomOperateTab::updatelist(int roomId)
{
    // The switch shows the last press, not the devices' state, so it goes back to off for the
    // newly loaded room.
    if (labelSwitch) {
        allStatus = 0;
        labelSwitch->setPixmap(QPixmap(tr(kOff)));
    }
    room_id = roomId;
    const RoomDevices::Placement placement = RoomDevices::placementOf(cfg.kind);
    // The grid is made once and reused. On later calls the old items must leave it before new ones
    // are placed, or items() would return both sets.
    if (!grid) {
        grid = RoomDevices::newItemGrid(placement);
    } else {
        RoomDevices::detachItems(grid, items());
    }
    const QList<QWidget*> list = RoomDevices::buildItems(cfg.kind, roomId, RoomDevices::tabItemColor());
    RoomDevices::placeItems(grid, list, placement, RoomDevices::itemGrid().columns);
    // The first call installs the grid and makes the box the parent of the items. Later calls pass
    // the grid already installed, which Qt ignores.
    box->setLayout(grid);
}

void PageRoomOperateTab::startRefresh()
{
    if (!refreshingCtrl)
        return;
    // Ends the ticks of a refresh still running, so that finishRefresh does not judge the items
    // halfway through their restart.
    refreshTimer.stop();
    // For room 12 the lighting key "%1_lighting" becomes "12_lighting".
    refreshingCtrl->startRefresh(tr(cfg.refreshKey).arg(room_id));
    int i = 0;
    // Items start 100 ms apart, at 0, 100, 200 and so on, which spreads the requests instead of
    // sending them in one burst.
    for (QWidget* item : items())
        RoomDevices::startItem(item, 100 * i++);
    refreshTimer.start(100);
}

// Runs on every tick and returns at the first item not yet done, leaving the timer to try again
// 100 ms later. A tab without items is finished on its first visible tick and counts as answered.
void PageRoomOperateTab::finishRefresh()
{
    if (!isVisible()) {
        refreshTimer.stop();
        return;
    }
    bool answered = true;
    for (QWidget* item : items()) {
        if (!RoomDevices::itemDone(item))
            return;
        answered = answered && RoomDevices::itemAnswered(item);
    }
    refreshTimer.stop();
    // Success only when every device answered (see PageDeviceOperate::finishRefresh).
    refreshingCtrl->stopRefresh(answered);
}

void PageRoomOperateTab::labelRefresh_pressed()
{
    startRefresh();
}

// One capable device is enough. A room without items gives false, so pressing the schedule icon
// there shows the unsupported text.
bool PageRoomOperateTab::scheduleSupported() const
{
    for (QWidget* w : items()) {
        if (cfg.kind == 0) {
            auto* item = qobject_cast<LightItem*>(w);
            if (!item)
                continue;
            const light l = item->getLight();
            // Lights of type 7 are passed over and never make the room capable.
            if (l.light_type == 7)
                continue;
            int rows = 1;
            // A type 2 light has three or four rows, each with its own type and version. The
            // fourth counts only when its subnet, device and channel are all above 0: with
            // channel[3] = 0, rows 0 to 2 are checked.
            if (l.light_type == 2)
                rows = (l.subnet_id[3] > 0 && l.device_id[3] > 0 && l.channel[3] > 0) ? 4 : 3;
            // A light counts only when each of its rows is capable; the loop ends at the first
            // that is not.
            bool all = true;
            for (int r = 0; r < rows && all; ++r)
                all = isScheduleCapable(ScheduleLight, l.original_type[r],
                                        getVersion(QString::fromUtf8(l.version[r])));
            if (all)
                return true;
        } else {
            auto* item = qobject_cast<ClimateItem*>(w);
            if (!item)
                continue;
            const airConditioner a = item->getAirConditioner();
            if (isScheduleCapable(cfg.kind, a.original_type, getVersion(QString::fromUtf8(a.version))))
                return true;
        }
    }
    return false;
}

// Reacts to presses on the header labels but does not consume them: the event still goes on to
// MyWidget::eventFilter and its result is returned.
bool PageRoomOperateTab::eventFilter(QObject* watched, QEvent* event)
{
    if (hasHeader() && event->type() == QEvent::MouseButtonPress) {
        const QString room = QString::number(room_id);
        if (watched == labelEnergy) {
            emit gl_socket.signalsPageIdChanged("Energy Detail", cfg.energyName, room, cfg.energyType);
        } else if (watched == labelSwitch) {
            // Toggles between 0 and the kind's on value: 0, 100, 0 for lights and 0, 1, 0 for
            // kinds 1 and 2. The icon changes at once, without waiting for a device.
            allStatus = allStatus < 1 ? cfg.allOnValue : 0;
            labelSwitch->setPixmap(QPixmap(tr(allStatus ? kOn : kOff)));
            if (cfg.kind == 0)
                emit gl_socket.signalsLightStatus(allStatus);
            else
                emit gl_socket.signalsACStatus(allStatus);
        } else if (watched == labelSchedule) {
            if (!scheduleSupported()) {
                emit gl_socket.signalsInformation(tr(cfg.unsupportedText));
            } else if (cfg.kind == 0) {
                emit gl_socket.signalsPageIdChanged("Light Schedule", "Light Schedule", room, QString());
            } else {
                emit gl_socket.signalsPageIdChanged("Schedule Detail", cfg.scheduleName, room, cfg.energyType);
            }
        }
    }
    return MyWidget::eventFilter(watched, event);
}

// Defines a subclass constructor that passes a fixed Config to the base. The macro is variadic
// because the initializer contains commas. The values are positional and must follow the order of
// Config's fields.
#define RUR_ROOM_TAB(Name, ...)                                                                      \
    PageRoomOperate##Name::PageRoomOperate##Name(QWidget* parent)                                   \
        : PageRoomOperateTab(Config{__VA_ARGS__}, parent)                                           \
    {                                                                                               \
    }

// The first value is the kind, which must match the cases in RoomDevices. Only kinds 0 to 2 fill
// the header values; the others leave them 0 or empty because hasHeader() keeps them from being
// read.
RUR_ROOM_TAB(Lighting, 0, "%1_lighting", "Refresh All Ligths Information", 100, "Light Schedule", "Light Detail", "0",
             "Light Schedule", "Your lights don't support the light schedule")
RUR_ROOM_TAB(AC, 1, "%1_airConditioner", "Refresh All ACs Information", 1, "AC Schedule", "AC Detail", "1",
             "AC Schedule Detail", "Your acs don't support the ac schedule")
RUR_ROOM_TAB(FloorHeat, 2, "%1_floorHeating", "Refresh All FHs Information", 1, "FH Schedule", "FH Detail", "2",
             "FH Schedule Detail", "Your floor heat don't support the floor heat schedule")
RUR_ROOM_TAB(Security, 3, "%1_security", "Refresh All Security Devices Information", 0, "", "", "", "", "")
RUR_ROOM_TAB(EnergyMeter, 4, "%1_energy_meter", "Refresh All Energy Meters Information", 0, "", "", "", "", "")
RUR_ROOM_TAB(Moods, 5, "", "", 0, "", "", "", "", "")
RUR_ROOM_TAB(WeatherStation, 6, "%1_weather_station", "Refresh All Weather Stations Information", 0, "", "", "", "",
             "")
RUR_ROOM_TAB(HealthSensor, 7, "%1_health_sensor", "Refresh All Health Sensors Information", 0, "", "", "", "", "")
RUR_ROOM_TAB(WaterManager, 8, "%1_water_manager", "Refresh All Water Managers Information", 0, "", "", "", "", "")
RUR_ROOM_TAB(BMS, 9, "%1_bms", "Refresh All RUR Devices Information", 0, "", "", "", "", "")
