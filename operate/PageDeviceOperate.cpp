/*
 * Shows one row per room that has devices of the page's kind and tracks a refresh of all rows.
 * Entering the page rebuilds the rows from the database, then asks each row for its status and
 * starts a timer that checks every 100 ms whether all rows are done. The refresh icon repeats only
 * the second half. On switch pages a press on the switch flips a local value and broadcasts it
 * through the shared socket object. The macro at the end produces the concrete pages from one line
 * of settings each.
 */
#include "PageDeviceOperate.h"

#include <QEvent>
#include <QGridLayout>
#include <QStringList>

#include "PageForm.h"
#include "IconLabel.h"
#include "RoomDevices.h"
#include "RoomItem.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"
#include "shell/RefreshingCtrl.h"
#include "store/QueryHelpers.h"

namespace {
const char* const kOff = ":/myImages/png/icon_checkbox_off.png";
const char* const kOn = ":/myImages/png/icon_checkbox_on.png";
} // namespace

// The shape decides how much is built: the list in its canvas always, the refresh strip and icon
// unless the shape is ListOnly, and the switch for SwitchPage alone.
PageDeviceOperate::PageDeviceOperate(const Config& config, QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent), cfg(config), ui(new PageForm(config.className))
{
    ui->setupUi(this);
    listBox = new QtMaterialGroupBox;
    listBox->setTitle(QString());
    listBox->setStyleSheet("QGroupBox{border:none;}");
    auto* canvas = new QtMaterialCanvas(this);
    canvas->setWidget(listBox);
    canvas->setWidgetResizable(true);

    auto* page = new QGridLayout;
    page->setSizeConstraint(QLayout::SetNoConstraint);
    if (cfg.shape == ListOnly) {
        page->addWidget(canvas, 0, 0);
        page->setRowStretch(0, 1);
        setLayout(page);
        connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageDeviceOperate::slotsPageEnter);
        // Leaving here keeps the strip, the icon and the switch null and finishTimer unconnected,
        // which is why startRefresh() has to return early for this shape.
        return;
    }

    refreshingCtrl = new RefreshingCtrl(nullptr);
    // An explicit hide keeps the strip out of sight when the page is shown; otherwise Qt would
    // show it together with its parent.
    refreshingCtrl->hide();
    labelRefresh = iconLabel(tr(":/myImages/png/shuaxin.png"), 36, 36, tr(cfg.tooltip));
    connect(labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageDeviceOperate::labelRefresh_pressed);

    auto* header = new QGridLayout;
    header->setSizeConstraint(QLayout::SetNoConstraint);
    header->setSpacing(20);
    if (cfg.shape == SwitchPage) {
        auto* labelOff = new QtMaterialLabel(tr("All Off"));
        auto* labelOn = new QtMaterialLabel(tr("All On"));
        labelSwitch = new QtMaterialLabel;
        labelSwitch->setFixedSize(64, 36);
        labelSwitch->setScaledContents(true);
        labelSwitch->setPixmap(QPixmap(tr(kOff)));
        // The presses on the switch are picked up in eventFilter() rather than through a signal.
        labelSwitch->installEventFilter(this);
        auto* switchGrid = new QGridLayout;
        switchGrid->setSizeConstraint(QLayout::SetNoConstraint);
        switchGrid->setSpacing(20);
        switchGrid->addWidget(labelOff, 0, 0);
        switchGrid->addWidget(labelSwitch, 0, 1);
        switchGrid->addWidget(labelOn, 0, 2);
        // The empty fourth column takes the spare width, so the two texts and the switch stay
        // together on the left.
        switchGrid->setColumnStretch(3, 1);
        switchGrid->setRowStretch(1, 1);
        header->addLayout(switchGrid, 0, 0);
        header->addWidget(labelRefresh, 0, 1, Qt::AlignRight);
    } else {
        header->addWidget(labelRefresh, 0, 0, Qt::AlignRight);
    }
    header->setRowStretch(1, 1);

    page->addWidget(refreshingCtrl, 0, 0);
    page->addLayout(header, 1, 0);
    page->addWidget(canvas, 2, 0);
    page->setRowStretch(2, 1);
    setLayout(page);

    finishTimer.setInterval(100);
    connect(&finishTimer, &QTimer::timeout, this, &PageDeviceOperate::finishRefresh);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageDeviceOperate::slotsPageEnter);
}

PageDeviceOperate::~PageDeviceOperate()
{
    delete ui;
}

// Searches the widget tree below listBox instead of keeping a list, so an item counts only while
// it is a descendant of listBox.
QList<RoomItem*> PageDeviceOperate::roomItems() const
{
    return listBox->findChildren<RoomItem*>();
}

// Each press flips between 0 and the configured value: on the Lighting page 0, 100, 0, on AC and
// Floor Heat 0, 1, 0. The event still goes on to the base class.
bool PageDeviceOperate::eventFilter(QObject* obj, QEvent* event)
{
    if (labelSwitch && obj == labelSwitch && event->type() == QEvent::MouseButtonPress) {
        if (allStatus <= 0) {
            allStatus = cfg.allOnValue;
            labelSwitch->setPixmap(QPixmap(tr(kOn)));
        } else {
            allStatus = 0;
            labelSwitch->setPixmap(QPixmap(tr(kOff)));
        }
        // Kind 0 has a signal of its own; the other switch pages, kinds 1 and 2, share the climate
        // signal.
        if (cfg.kind == 0)
            emit gl_socket.signalsLightStatus(allStatus);
        else
            emit gl_socket.signalsACStatus(allStatus);
    }
    return MyDialog::eventFilter(obj, event);
}

// The signal reaches each of these pages that exists, so only the visible one reacts. The switch
// goes back to off as a display state only; nothing is sent to the devices. The list is rebuilt
// before the refresh because the refresh asks the items that are there at that moment.
void PageDeviceOperate::slotsPageEnter()
{
    if (!isVisible())
        return;
    if (labelSwitch) {
        allStatus = 0;
        labelSwitch->setPixmap(QPixmap(tr(kOff)));
    }
    updatelist();
    if (cfg.shape != ListOnly)
        startRefresh();
}

// The grid is created once and emptied on later calls, since a widget accepts only one layout.
void PageDeviceOperate::updatelist()
{
    auto* grid = qobject_cast<QGridLayout*>(listBox->layout());
    if (grid) {
        const QList<RoomItem*> old = roomItems();
        RoomDevices::detachItems(grid, QList<QWidget*>(old.begin(), old.end()));
    } else {
        grid = new QGridLayout;
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        grid->setSpacing(20);
    }
    int n = 0;
    // The sort order here is the order of the rows: region, then floor, then room.
    const QString rooms = "select * from tbl_room order by region_id asc,floor_id asc,room_id asc";
    QStringList ids;
    if (isRecordExist(rooms))
        getValuesFromDb(rooms, "room_id", ids);
    for (const QString& id : ids) {
        const int r = id.toInt();
        // Skipped rooms do not advance n, so the rows stay without gaps.
        if (!RoomDevices::roomHasKind(r, cfg.kind))
            continue;
        grid->addWidget(new RoomItem(r, cfg.kind, nullptr), n++, 0);
    }
    // QGridLayout never reduces its row count, so an old stretch would survive a shorter list.
    // Going from five rooms to three, row 5 drops back to 0 and row 3 gets the stretch.
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->setRowStretch(row, row == n ? 1 : 0);
    // Needed as well as the loop: on a first fill with three rooms the grid has rows 0 to 2, so
    // the loop never reaches row 3.
    grid->setRowStretch(n, 1);
    // On the first call this makes the items children of listBox, where roomItems() looks for
    // them. Later the layout is already installed and Qt ignores the call.
    listBox->setLayout(grid);
}

void PageDeviceOperate::startRefresh()
{
    if (cfg.shape == ListOnly)
        return;
    finishTimer.stop();
    refreshingCtrl->startRefresh(tr(cfg.refreshKey));
    int k = 0;
    // The argument grows by 100 per item: 0, 100 and 200 for three rooms.
    for (RoomItem* item : roomItems())
        item->getStatus(100 * k++);
    finishTimer.start(100);
}

// Runs on every timer tick and waits as long as one item has a zero status(); the page sets no
// time limit of its own. A page without items ends as a success on the first tick, because
// answered starts out true.
void PageDeviceOperate::finishRefresh()
{
    if (!isVisible()) {
        finishTimer.stop();
        return;
    }
    bool answered = true;
    for (RoomItem* item : roomItems()) {
        if (!item->status())
            return;
        answered = answered && item->answered();
    }
    finishTimer.stop();
    // Success only when every device answered; otherwise the strip folds away and the items'
    // own "lost connection" notices tell which.
    refreshingCtrl->stopRefresh(answered);
}

void PageDeviceOperate::labelRefresh_pressed()
{
    startRefresh();
}

// #Class turns the class name into the text that PageForm receives, so the two cannot drift apart.
#define RUR_DEVICE_PAGE(Class, kind, shape, key, tip, on)                                                    \
    Class::Class(QString id, QString name, QWidget* parent)                                                 \
        : PageDeviceOperate(Config{#Class, kind, shape, key, tip, on}, id, name, parent)                    \
    {                                                                                                       \
    }

// Arguments: class, kind, shape, strip key, tooltip, value for all on. Key and tooltip pass
// through tr(), so changing a text here also changes the key under which a translation is found.
RUR_DEVICE_PAGE(PageDeviceOperateLighting, 0, SwitchPage, "all_lightings", "Refresh All Ligths Information", 100)
RUR_DEVICE_PAGE(PageDeviceOperateAC, 1, SwitchPage, "all_airConditioners", "Refresh All ACs Information", 1)
RUR_DEVICE_PAGE(PageDeviceOperateFloorHeat, 2, SwitchPage, "all_floorHeatings", "Refresh All FHs Information", 1)
RUR_DEVICE_PAGE(PageDeviceOperateSecurity, 3, RefreshPage, "all_security_devices",
                "Refresh All Security Devices Information", 0)
RUR_DEVICE_PAGE(PageDeviceOperateEnergyMeter, 4, RefreshPage, "all_energy_meters",
                "Refresh All Energy Meters Information", 0)
RUR_DEVICE_PAGE(PageDeviceOperateMoods, 5, ListOnly, "", "", 0)
RUR_DEVICE_PAGE(PageDeviceOperateWeatherStation, 6, RefreshPage, "all_weather_stations",
                "Refresh All Weather Stations Information", 0)
RUR_DEVICE_PAGE(PageDeviceOperateHealthSensor, 7, RefreshPage, "all_health_sensors",
                "Refresh All Health Sensors Information", 0)
RUR_DEVICE_PAGE(PageDeviceOperateWaterManager, 8, RefreshPage, "all_water_managers",
                "Refresh All Water Managers Information", 0)
RUR_DEVICE_PAGE(PageDeviceOperateBMS, 9, RefreshPage, "all_bms", "Refresh All RUR Devices Information", 0)
