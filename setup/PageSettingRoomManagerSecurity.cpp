/*
 * Shows a room's security module address, its password button and its sensor list. initDlgCtrl
 * must be called first: it sets the room, loads the address and locks the edits. Pressing a locked
 * edit or the password button asks for the unlock password; after that the edits open, and the
 * button offers one password dialog on a click and another on a long hold. There is no save
 * button: the address is written when the "Edit Room" page is left.
 */
#include "setup/PageSettingRoomManagerSecurity.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "setup/BusNumberField.h"
#include "setup/RoomDeviceListTab.h"
#include "setup/SecurityAreaDialogs.h"
#include "setup/SetupPageForm.h"
#include "store/AreaPasswords.h"
#include "store/CppSQLite3DB.h"
#include "store/IdAllocators.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QTimer>

namespace {

// The room's security sensors: tiles that open "Sensor Information".
class SecuritySensorList : public RoomDeviceListTab
{
public:
    explicit SecuritySensorList(QWidget* parent) : RoomDeviceListTab(member(), parent) {}

private:
    // Static because its result is passed to the base constructor, when the object itself is not
    // yet constructed.
    static Member member()
    {
        Member m;
        m.className = "SecuritySensorList";
        m.kind = 7;
        m.listQuery = "select * from tbl_sensor where room_id=? order by sensor_id asc";
        m.captionColumn = "sensor_remark";
        m.iconColumn = "icon_name";
        m.idColumn = "sensor_id";
        // The class has no Q_OBJECT and so no translation context of its own; the text is looked
        // up under the surrounding page.
        m.page = PageSettingRoomManagerSecurity::tr("Sensor Information");
        m.nextId = [](int) { return getSensorId(); };
        m.deletes = QStringList{"delete from tbl_sensor where sensor_id=? and room_id=?",
                                "delete from tbl_3d_view_sensor where sensor_id=? and room_id=?"};
        return m;
    }
};

} // namespace

PageSettingRoomManagerSecurity::PageSettingRoomManagerSecurity(QWidget* parent)
    : MyDialog(parent), ui(new SetupPageForm("PageSettingRoomManagerSecurity"))
{
    ui->setupUi(this);

    m_holdTimer = new QTimer(this);
    // Single shot, so one long press opens the dialog once, however long the button stays down.
    m_holdTimer->setSingleShot(true);
    connect(m_holdTimer, &QTimer::timeout, this, &PageSettingRoomManagerSecurity::holdTimer_timeout);

    // The three edits are built alike: capped as bus numbers and watched by eventFilter, which
    // needs to see presses on them while they are locked.
    auto makeEdit = [this]() {
        auto* edit = new QtMaterialLineEdit(this);
        makeBusNumberField(edit);
        connect(edit, &QLineEdit::textChanged, this, &PageSettingRoomManagerSecurity::textChanged);
        edit->installEventFilter(this);
        return edit;
    };
    lineEditSubnetId = makeEdit();
    lineEditDeviceId = makeEdit();
    lineEditZoneNo = makeEdit();

    pushButtonChangePassword = new QtMaterialFlatButton(tr("Change Password"), Material::RaisedPrimaryPreset, this);
    pushButtonChangePassword->setIcon(QtMaterialTheme::icon("image", "edit"));
    connect(pushButtonChangePassword, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerSecurity::pushButtonChangePassword_clicked);
    connect(pushButtonChangePassword, &QtMaterialFlatButton::pressed, this,
            &PageSettingRoomManagerSecurity::pushButtonChangePassword_pressed);
    connect(pushButtonChangePassword, &QtMaterialFlatButton::released, this,
            &PageSettingRoomManagerSecurity::pushButtonChangePassword_released);
    // Held ten seconds, it opens the security password dialog: as SOS, it stays held while the
    // finger shifts or creeps within the drag start distance, also off the button.
    QtMaterialCanvas::setHoldsLongPress(pushButtonChangePassword);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    QPalette palette = separator->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    separator->setPalette(palette);

    auto* upper = new QGridLayout;
    upper->setSpacing(20);
    upper->setSizeConstraint(QLayout::SetNoConstraint);
    upper->addWidget(new QtMaterialLabel(tr("Security Module"), this), 0, 0);
    upper->addWidget(new QtMaterialLabel(tr("Subnet ID"), this), 1, 0);
    upper->addWidget(new QtMaterialLabel(tr("Device ID"), this), 1, 1);
    upper->addWidget(new QtMaterialLabel(tr("Zone NO"), this), 1, 2);
    upper->addWidget(lineEditSubnetId, 2, 0);
    upper->addWidget(lineEditDeviceId, 2, 1);
    upper->addWidget(lineEditZoneNo, 2, 2);
    upper->addWidget(new QtMaterialLabel(tr("Password"), this), 3, 0);
    upper->addWidget(pushButtonChangePassword, 3, 2, Qt::AlignRight);
    upper->addWidget(separator, 4, 0, 1, 3);
    upper->setRowStretch(5, 1);

    // Made without a parent: a dialog made with one is a window of its own, and the layout
    // takes it in as a plain child.
    m_sensors = new SecuritySensorList(nullptr);
    // A short window scrolls the tab rather than squeeze the list under a row of tiles.
    m_sensors->setMinimumHeight(m_sensors->oneRowHeight());

    auto* layout = new QGridLayout(this);
    layout->setSpacing(20);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(upper, 0, 0);
    layout->addWidget(new QtMaterialLabel(tr("Sensor"), this), 1, 0);
    layout->addWidget(m_sensors, 2, 0);
    layout->setRowStretch(2, 1);

    // The address is saved from this signal, so without the connection edits would be lost on
    // leaving the page.
    connect(&gl_socket, &BroadcastSocket::signalsPageLeave, this, &PageSettingRoomManagerSecurity::slotsPageLeave);
}

PageSettingRoomManagerSecurity::~PageSettingRoomManagerSecurity()
{
    delete ui;
}

// Prepares the tab for a room. Lock and hold state are reset along with the fields, so an unlock
// given for one room does not carry over to the next.
void PageSettingRoomManagerSecurity::initDlgCtrl(int room_id)
{
    m_roomId = room_id;
    lineEditSubnetId->setText(QString());
    lineEditDeviceId->setText(QString());
    lineEditZoneNo->setText(QString());
    m_unlocked = false;
    m_hold = false;
    m_holdUsed = false;
    m_holdTimer->stop();

    // A row without a complete address keeps its passwords: it stands for "no module".
    const QString sql = "select * from tbl_security where room_id=? and subnet_id>0 and device_id>0 and area_no>0";
    // With no matching row the edits stay empty. A row whose address was set to 0 fails the filter
    // and looks the same as no module.
    if (isRecordExist(sql, {m_roomId})) {
        lineEditSubnetId->setText(QString::number(getValueFromDb(sql, {m_roomId}, "subnet_id")));
        lineEditDeviceId->setText(QString::number(getValueFromDb(sql, {m_roomId}, "device_id")));
        lineEditZoneNo->setText(QString::number(getValueFromDb(sql, {m_roomId}, "area_no")));
    }
    setEditsEnabled(false);
    updateList();
}

void PageSettingRoomManagerSecurity::updateList()
{
    m_sensors->updatelist(m_roomId);
}

// Enabling and press holding are switched in opposite directions and have to stay paired.
void PageSettingRoomManagerSecurity::setEditsEnabled(bool enabled)
{
    for (QtMaterialLineEdit* edit : {lineEditSubnetId, lineEditDeviceId, lineEditZoneNo}) {
        edit->setEnabled(enabled);
        // Locked, a press held still asks for the password.
        QtMaterialCanvas::setHoldsPress(edit, !enabled);
    }
}

// Opens the edits if the unlock dialog succeeds; otherwise everything stays locked. The unlocked
// state lasts until initDlgCtrl runs again.
void PageSettingRoomManagerSecurity::unlock()
{
    if (!runSecurityUnlockDialog(m_roomId))
        return;
    m_unlocked = true;
    setEditsEnabled(true);
}

void PageSettingRoomManagerSecurity::textChanged(QString text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(sender()))
        capBusNumber(edit, text);
}

bool PageSettingRoomManagerSecurity::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled edit does not act on a press itself, but the filter sees the event first and can
    // start the unlock. Once unlocked, presses pass through untouched, so the dialog does not
    // return.
    if ((watched == lineEditSubnetId || watched == lineEditDeviceId || watched == lineEditZoneNo)
        && event->type() == QEvent::MouseButtonPress && !m_unlocked)
        unlock();
    return MyDialog::eventFilter(watched, event);
}

// Starts timing a long hold. While locked no timer runs, so a press of any length ends in the
// click handler, which asks for the password.
void PageSettingRoomManagerSecurity::pushButtonChangePassword_pressed()
{
    if (!m_unlocked)
        return;
    m_hold = true;
    m_holdUsed = false;
    m_holdTimer->start(m_holdMs);
}

// Stops the timer, so a short press does not open the long-hold dialog. m_holdUsed is left alone
// because Qt emits released before clicked, and the click handler still needs it.
void PageSettingRoomManagerSecurity::pushButtonChangePassword_released()
{
    m_hold = false;
    m_holdTimer->stop();
}

void PageSettingRoomManagerSecurity::holdTimer_timeout()
{
    // Checks the state again, so the dialog opens only while the button is held and the page is
    // unlocked.
    if (!m_hold || !m_unlocked)
        return;
    // Set before the dialog opens, so that the click ending this press is recognised as part of
    // the hold.
    m_holdUsed = true;
    runSecurityPasswordDialog(m_roomId, true);
}

void PageSettingRoomManagerSecurity::pushButtonChangePassword_clicked()
{
    // This click belongs to a hold that already opened its dialog. It is swallowed once and the
    // flag cleared, so the next short click works normally.
    if (m_holdUsed) {
        m_holdUsed = false;
        return;
    }
    if (!m_unlocked) {
        // The first click only unlocks; changing the password takes another click.
        unlock();
        return;
    }
    runSecurityPasswordDialog(m_roomId, false);
}

// Writes the address when the room page is left, whether or not it was unlocked; untouched edits
// simply write back what was loaded.
void PageSettingRoomManagerSecurity::slotsPageLeave(QString id)
{
    // Other pages send this signal too. A room id below 1 means that no room is loaded or that it
    // has already been stored.
    if (id != QLatin1String("Edit Room") || m_roomId < 1)
        return;
    const int subnet = busNumber(lineEditSubnetId);
    const int device = busNumber(lineEditDeviceId);
    const int zone = busNumber(lineEditZoneNo);
    // The three numbers count only together. With subnet 1, device 20 and no zone, an existing row
    // gets the address 0/0/0, and a room without a row gets none.
    const bool complete = subnet > 0 && device > 0 && zone > 0;
    // Unlike the query in initDlgCtrl, this one ignores the address. A row kept with address 0 is
    // found and updated, so its passwords survive and no second row is added for the room.
    const bool exists = isRecordExist("select id from tbl_security where room_id=?", {m_roomId});

    bool stored = true;
    if (complete && exists) {
        stored = gl_sqlite3db.execDML("update tbl_security set subnet_id=?,device_id=?,area_no=? where room_id=?",
                                      {subnet, device, zone, m_roomId});
    } else if (complete) {
        // Default passwords are given only here, when the room gets its first row; the updates do
        // not touch them.
        stored = gl_sqlite3db.execDML(
            "insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
            "values(?,?,?,?,?,?)",
            {subnet, device, zone, defaultUnlockPassword(), defaultSecurityPassword(), m_roomId});
    } else if (exists) {
        // No module: the passwords stay, the address becomes 0.
        stored = gl_sqlite3db.execDML("update tbl_security set subnet_id=0,device_id=0,area_no=0 where room_id=?",
                                      {m_roomId});
    }
    if (!stored)
        emit gl_socket.signalsInformation(tr("Failed to save the security module!"));
    // Marks the room as done, so another leave signal writes nothing until initDlgCtrl sets a room
    // again.
    m_roomId = 0;
}
