/*
 * Connects the security dialogs, pages and widgets to the setup and room code, which reaches them
 * through function pointers and the page factory instead of including their classes. The hooks
 * pass plain QWidget pointers, so each adapter casts back to the concrete class before it acts. On
 * a widget of another class the actions do nothing and the state queries answer true, so a caller
 * that waits for completion is not held up by it.
 */
#include "security/SecurityRegistration.h"

#include "operate/RoomDevices.h"
#include "security/PageSecurityLogs.h"
#include "security/PageSecurityPanic.h"
#include "security/PageSecurityZones.h"
#include "security/SecurityItem.h"
#include "security/SecurityPasswordDlg.h"
#include "security/SecuritySensor3DViewItem.h"
#include "security/SecuritySensorItem.h"
#include "security/SecurityUnlockDlg.h"
#include "setup/SecurityAreaDialogs.h"
#include "shell/PageFactory.h"

// Leaves acceptSecurityPassword at false, so the security password alone does not open the area
// here. The result is true only when the dialog was accepted.
static bool runUnlock(int roomId)
{
    SecurityUnlockDlg dlg(nullptr);
    dlg.roomId = roomId;
    return dlg.exec() == QDialog::Accepted;
}

static bool runChange(int roomId, bool securityPassword)
{
    SecurityPasswordDlg dlg(nullptr);
    dlg.roomId = roomId;
    dlg.securityPassword = securityPassword;
    // Runs after both fields are set, so the controls are prepared for the chosen room and
    // password kind.
    dlg.initDlgCtrl();
    return dlg.exec() == QDialog::Accepted;
}

void registerSecurityDialogs()
{
    setSecurityAreaDialogs(&runUnlock, &runChange);
}

static QWidget* createPanel(const security& record, QColor color, QWidget* parent)
{
    return new SecurityItem(record, color, parent);
}

static void panelGetStatus(QWidget* item, int ms)
{
    if (auto* panel = qobject_cast<SecurityItem*>(item))
        panel->getStatus(ms);
}

static bool panelStatus(QWidget* item)
{
    auto* panel = qobject_cast<SecurityItem*>(item);
    return !panel || panel->status();
}

void registerSecurityPages()
{
    PageFactory::registerPage("Security Zones", PageFactory::creator<PageSecurityZones>());
    PageFactory::registerPage("Security Logs", PageFactory::creator<PageSecurityLogs>());
    PageFactory::registerPage("Security Panic", PageFactory::creator<PageSecurityPanic>());
    RoomDevices::SecurityItemHooks hooks;
    hooks.create = &createPanel;
    hooks.getStatus = &panelGetStatus;
    hooks.status = &panelStatus;
    RoomDevices::setSecurityItemHooks(hooks);

    // The security tab of the room picture page.
    RoomDevices::SecuritySensorViewHooks views;
    views.create = &createSecuritySensorView;
    views.updatelist = &securitySensorViewUpdatelist;
    views.startRefresh = &securitySensorViewStartRefresh;
    views.status = &securitySensorViewStatus;
    views.answered = &securitySensorViewAnswered;
    RoomDevices::setSecuritySensorViewHooks(views);
}

QWidget* createSecuritySensorView(QWidget* parent)
{
    return new SecuritySensor3DViewItem(parent);
}

void securitySensorViewUpdatelist(QWidget* view, int roomId)
{
    if (auto* v = qobject_cast<SecuritySensor3DViewItem*>(view))
        v->updatelist(roomId);
}

void securitySensorViewStartRefresh(QWidget* view)
{
    if (auto* v = qobject_cast<SecuritySensor3DViewItem*>(view))
        v->startRefresh();
}

bool securitySensorViewStatus(QWidget* view)
{
    auto* v = qobject_cast<SecuritySensor3DViewItem*>(view);
    return !v || v->status();
}

// Asks the tiles themselves, whereas securitySensorViewStatus() reports whether the view's refresh
// round has ended. One tile without an answer makes the result false; a view with no markers gives
// true.
bool securitySensorViewAnswered(QWidget* view)
{
    auto* v = qobject_cast<SecuritySensor3DViewItem*>(view);
    if (!v)
        return true;
    for (const sensorMarker& m : v->markerList()) {
        if (!m.tile->answered())
            return false;
    }
    return true;
}
