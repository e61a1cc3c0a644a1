/*
 * Gives each device category a tab with a picture view and a refresh that is polled until it ends.
 * startRefresh starts the strip, the view and a timer; finishRefresh then asks the view on each
 * tick whether it is done and passes the outcome to the strip. The base class reaches its view
 * through four virtual calls. Lighting, air conditioning and floor heating use them as they are,
 * while the security tab routes them to hooks from RoomDevices.
 */
#include "PageRoomOperate3DViewTabs.h"

#include <QGridLayout>
#include <QPixmap>

#include "IconLabel.h"
#include "RoomDevices.h"
#include "items/AC3DViewItem.h"
#include "items/DeviceItem.h"
#include "items/FloorHeat3DViewItem.h"
#include "items/Light3DViewItem.h"
#include "material/QtMaterialLabel.h"
#include "shell/PictureScrollArea.h"
#include "shell/RefreshingCtrl.h"

// Only the pointer to refreshKey is kept, so the text must outlive the tab; the subclasses pass
// string literals. It has to contain %1, which startRefresh replaces with the room id:
// "%1_lighting" becomes "5_lighting" for room 5.
PageRoomOperate3DViewTab::PageRoomOperate3DViewTab(const char* refreshKey, const char* tooltip, QWidget* parent)
    : MyWidget(parent), key(refreshKey)
{
    refreshingCtrl = new RefreshingCtrl(nullptr);
    refreshingCtrl->hide();
    labelRefresh = iconLabel(tr(":/myImages/png/shuaxin.png"), 36, 36, tr(tooltip));
    connect(labelRefresh, &QtMaterialLabel::signalsPressed, this, &PageRoomOperate3DViewTab::labelRefresh_pressed);

    grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(refreshingCtrl, 0, 0);
    grid->addWidget(labelRefresh, 1, 0, Qt::AlignRight);
    grid->setRowStretch(2, 1);
    setLayout(grid);
    connect(&refreshTimer, &QTimer::timeout, this, &PageRoomOperate3DViewTab::finishRefresh);
}

// Meant to be called once per tab: a second call would put another area into the same grid cell on
// top of the first.
void PageRoomOperate3DViewTab::setPictureItem(QWidget* item)
{
    picture = item;
    area = new PictureScrollArea(picture);
    grid->addWidget(area, 2, 0);
}

// Null when there is no picture yet, or when the widget is not a RoomPictureView. The callers then
// do nothing, or report a finished and answered refresh.
RoomPictureView* PageRoomOperate3DViewTab::view() const
{
    return qobject_cast<RoomPictureView*>(picture);
}

void PageRoomOperate3DViewTab::viewUpdatelist(int roomId)
{
    if (RoomPictureView* v = view())
        v->updatelist(roomId);
}

void PageRoomOperate3DViewTab::viewStartRefresh()
{
    if (RoomPictureView* v = view())
        v->startRefresh();
}

bool PageRoomOperate3DViewTab::viewStatus() const
{
    RoomPictureView* v = view();
    return !v || v->status();
}

bool PageRoomOperate3DViewTab::viewAnswered() const
{
    RoomPictureView* v = view();
    return !v || v->answered();
}

void PageRoomOperate3DViewTab::updatelist(int roomId)
{
    room_id = roomId;
    viewUpdatelist(roomId);
}

void PageRoomOperate3DViewTab::startRefresh()
{
    // Ends a poll still running from an earlier refresh, even when there is no picture and nothing
    // new is started.
    refreshTimer.stop();
    if (!picture)
        return;
    refreshingCtrl->startRefresh(tr(key).arg(room_id));
    viewStartRefresh();
    // The timer repeats every 100 ms until finishRefresh stops it.
    refreshTimer.start(100);
}

void PageRoomOperate3DViewTab::finishRefresh()
{
    // Once the tab is hidden, polling ends without a result being passed to the strip.
    if (!isVisible()) {
        refreshTimer.stop();
        return;
    }
    // No time limit is applied here: while the tab is visible, polling lasts until the view
    // reports that it is done.
    if (!viewStatus())
        return;
    refreshTimer.stop();
    // Success only when every device behind the markers answered.
    refreshingCtrl->stopRefresh(viewAnswered());
}

void PageRoomOperate3DViewTab::labelRefresh_pressed()
{
    startRefresh();
}

PageRoomOperate3DViewLighting::PageRoomOperate3DViewLighting(QWidget* parent)
    : PageRoomOperate3DViewTab("%1_lighting", "Refresh All Ligths Information", parent)
{
    setPictureItem(new Light3DViewItem(nullptr));
}

PageRoomOperate3DViewAC::PageRoomOperate3DViewAC(QWidget* parent)
    : PageRoomOperate3DViewTab("%1_airConditioner", "Refresh All ACs Information", parent)
{
    setPictureItem(new AC3DViewItem(nullptr));
}

PageRoomOperate3DViewFloorHeat::PageRoomOperate3DViewFloorHeat(QWidget* parent)
    : PageRoomOperate3DViewTab("%1_floorHeating", "Refresh All FHs Information", parent)
{
    setPictureItem(new FloorHeat3DViewItem(nullptr));
}

PageRoomOperate3DViewSecurityZones::PageRoomOperate3DViewSecurityZones(QWidget* parent)
    : PageRoomOperate3DViewTab("%1_security_sensor", "Refresh All Security Zones Information", parent)
{
    createView();
}

// Can be called repeatedly: it does nothing once a picture exists, and if the hook is unset or
// returns null, a later call tries again.
void PageRoomOperate3DViewSecurityZones::createView()
{
    const RoomDevices::SecuritySensorViewHooks hooks = RoomDevices::securitySensorViewHooks();
    if (!pictureItem() && hooks.create)
        if (QWidget* v = hooks.create(nullptr))
            setPictureItem(v);
}

void PageRoomOperate3DViewSecurityZones::viewUpdatelist(int roomId)
{
    // Hooks installed after the page was built take effect at the next fill.
    createView();
    // The hooks are fetched anew on each call, so nothing here holds on to an older set. A view
    // created just above is filled in this same call.
    const RoomDevices::SecuritySensorViewHooks hooks = RoomDevices::securitySensorViewHooks();
    if (pictureItem() && hooks.updatelist)
        hooks.updatelist(pictureItem(), roomId);
}

void PageRoomOperate3DViewSecurityZones::viewStartRefresh()
{
    const RoomDevices::SecuritySensorViewHooks hooks = RoomDevices::securitySensorViewHooks();
    if (pictureItem() && hooks.startRefresh)
        hooks.startRefresh(pictureItem());
}

// A missing view or hook counts as finished; otherwise finishRefresh would keep polling for as
// long as the tab is visible.
bool PageRoomOperate3DViewSecurityZones::viewStatus() const
{
    const RoomDevices::SecuritySensorViewHooks hooks = RoomDevices::securitySensorViewHooks();
    return !pictureItem() || !hooks.status || hooks.status(pictureItem());
}

// In the same way, a missing hook counts as answered, so the strip is told of success.
bool PageRoomOperate3DViewSecurityZones::viewAnswered() const
{
    const RoomDevices::SecuritySensorViewHooks hooks = RoomDevices::securitySensorViewHooks();
    return !pictureItem() || !hooks.answered || hooks.answered(pictureItem());
}
