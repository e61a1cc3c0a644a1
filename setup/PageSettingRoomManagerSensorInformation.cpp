/*
 * Edits one row of tbl_sensor as a form. An enter signal from gl_socket brings the sensor and room
 * ids; slotsPageEnter resets the fields and then loads the row if there is one. comboBoxChange
 * keeps the visible fields and radio captions in step with the type, also while a row is being
 * loaded, so the order in which the loader fills the fields matters. Saving checks the input,
 * turns the form back into column values and updates or inserts according to what the loader
 * found. Success leads back to the room editor.
 */
#include "setup/PageSettingRoomManagerSensorInformation.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QSqlQuery>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"
#include "material/QtMaterialTheme.h"
#include "setup/BusNumberField.h"
#include "setup/IconSelectDlg.h"
#include "setup/SetupPageForm.h"
#include "shell/ManagerItem.h"
#include "store/StoreGlobals.h"

namespace {

// Positions of the type combo; the stored sensor_type is the position plus one.
enum TypeIndex { TenF = 0, Dry = 1, Zigbee = 2 };
// Position of "MOVE" in the channel combo.
const int kMoveChannel = 2;
// Shown for a new sensor and restored on each page entry, so a picture picked for one sensor
// doesn't carry over to the next.
const char* const kDefaultSensorIcon = "sensor_01";

} // namespace

PageSettingRoomManagerSensorInformation::PageSettingRoomManagerSensorInformation(QString id, QString name,
                                                                                 QWidget* parent)
    : MyDialog(id, name, parent), ui(new SetupPageForm("PageSettingRoomManagerSensorInformation"))
{
    ui->setupUi(this);

    pushButtonSave = new QtMaterialFlatButton(tr("Save"), Material::RaisedPrimaryPreset, this);
    pushButtonSave->setIcon(QtMaterialTheme::icon("content", "save"));
    lineEditName = new QtMaterialLineEdit(this);
    itemIcon = new ManagerItem(7, 0, QString(), kDefaultSensorIcon, false, QColor(0x1F, 0x29, 0x33), 192, 192, this);

    comboBoxType = new QtMaterialComboBox(this);
    comboBoxType->setEditable(false);
    comboBoxType->addItems({tr("10F Sensor"), tr("Dry Sensor"), tr("Zigbee Sensor")});

    lineEditSubnetId = new QtMaterialLineEdit(this);
    lineEditDeviceId = new QtMaterialLineEdit(this);
    lineEditZoneNo = new QtMaterialLineEdit(this);
    for (QtMaterialLineEdit* edit : {lineEditSubnetId, lineEditDeviceId, lineEditZoneNo}) {
        makeBusNumberField(edit);
        connect(edit, &QLineEdit::textChanged, this, &PageSettingRoomManagerSensorInformation::textChanged);
    }

    comboBoxChannel = new QtMaterialComboBox(this);
    comboBoxChannel->setEditable(false);
    comboBoxChannel->addItems({tr("CH1"), tr("CH2"), tr("MOVE")});
    comboBoxChannel->setMinimumWidth(200);
    comboBoxChannel->hide();

    labelContact = new QtMaterialLabel(tr("Dry Contact Type "), this);
    radioButtonNO = new QtMaterialRadioButton(tr("NO"), this);
    radioButtonNC = new QtMaterialRadioButton(tr("NC"), this);
    buttonGroupContact = new QButtonGroup(this);
    buttonGroupContact->setExclusive(true);
    buttonGroupContact->addButton(radioButtonNO, 0);
    buttonGroupContact->addButton(radioButtonNC, 1);
    radioButtonNO->setChecked(true);

    auto* left = SetupPageForm::captionedColumn({{new QtMaterialLabel(tr("Name"), this), lineEditName},
                                                 {new QtMaterialLabel(tr("Type"), this), comboBoxType}});

    auto* iconGrid = SetupPageForm::newGrid();
    iconGrid->addWidget(new QtMaterialLabel(tr("Icon"), this), 0, 0);
    iconGrid->addWidget(itemIcon, 1, 0);
    iconGrid->setRowStretch(1, 1);

    auto* upper = SetupPageForm::sideBySide(left, iconGrid);

    auto* contact = SetupPageForm::newGrid();
    contact->addWidget(labelContact, 0, 0);
    contact->addWidget(radioButtonNO, 0, 1);
    contact->addWidget(radioButtonNC, 0, 2);
    contact->setColumnStretch(3, 1);
    contact->setRowStretch(1, 1);

    auto* address = SetupPageForm::newGrid();
    address->addWidget(new QtMaterialLabel(tr("Subnet ID"), this), 0, 0);
    address->addWidget(new QtMaterialLabel(tr("Device ID"), this), 0, 1);
    address->addWidget(new QtMaterialLabel(tr("Zone NO"), this), 0, 2);
    address->addWidget(lineEditSubnetId, 1, 0);
    address->addWidget(lineEditDeviceId, 1, 1);
    address->addWidget(lineEditZoneNo, 1, 2);
    // Same cell as lineEditZoneNo: the two stand in for each other, and comboBoxChange shows one
    // and hides the other.
    address->addWidget(comboBoxChannel, 1, 2);
    address->addLayout(contact, 2, 0, 1, 3);
    address->setRowStretch(3, 1);

    auto* page = SetupPageForm::newGrid();
    page->addWidget(pushButtonSave, 0, 0, Qt::AlignRight);
    page->addLayout(upper, 1, 0);
    page->addLayout(address, 2, 0);
    page->setRowStretch(3, 1);
    setLayout(page);

    // The combos are connected only now, because filling an empty combo already raises its index
    // signal and comboBoxChange uses widgets that are created after the combos.
    connect(comboBoxType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingRoomManagerSensorInformation::comboBoxChange);
    connect(comboBoxChannel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingRoomManagerSensorInformation::comboBoxChange);
    connect(itemIcon, &ManagerItem::signalsIconEdit, this, &PageSettingRoomManagerSensorInformation::slotsIconEdit);
    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerSensorInformation::pushButtonSave_clicked);
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerSensorInformation::slotsPageEnter);
}

PageSettingRoomManagerSensorInformation::~PageSettingRoomManagerSensorInformation()
{
    // Only the form helper is deleted by hand; the widgets are children of the page and go with
    // it.
    delete ui;
}

// Changes the captions only. The checked button, and so the stored condition, stays as it was.
void PageSettingRoomManagerSensorInformation::setRadioTexts(bool move)
{
    radioButtonNO->setText(move ? tr("NO MOVE") : tr("NO"));
    radioButtonNC->setText(move ? tr("MOVE") : tr("NC"));
}

void PageSettingRoomManagerSensorInformation::comboBoxChange(int index)
{
    // A combo without a selection reports -1, which matches no type or channel.
    if (index < 0)
        return;
    // A 10F sensor is addressed by a channel, the other two types by a zone number; Zigbee has no
    // contact setting, so the radios vanish with their label.
    if (sender() == comboBoxType) {
        lineEditZoneNo->setVisible(index != TenF);
        comboBoxChannel->setVisible(index == TenF);
        labelContact->setVisible(index != Zigbee);
        radioButtonNO->setVisible(index != Zigbee);
        radioButtonNC->setVisible(index != Zigbee);
        // The channel combo keeps its selection while hidden. Going from 10F on "MOVE" to a dry
        // sensor must bring back "NO" and "NC", and returning to 10F must bring back the move
        // captions.
        setRadioTexts(index == TenF && comboBoxChannel->currentIndex() == kMoveChannel);
        // A change of type discards the contact choice and starts from the type's default: NC for
        // a dry sensor, NO for the others.
        if (index == Dry)
            radioButtonNC->setChecked(true);
        else
            radioButtonNO->setChecked(true);
    } else if (sender() == comboBoxChannel) {
        setRadioTexts(index == kMoveChannel);
    }
}

void PageSettingRoomManagerSensorInformation::textChanged(QString text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(sender()))
        capBusNumber(edit, text);
}

void PageSettingRoomManagerSensorInformation::slotsIconEdit(QString iconName)
{
    // The new picture lives only in the tile until Save reads it back with getIconName; leaving
    // the page without saving drops it.
    QString chosen;
    if (IconSelectDlg::pick(4, chosen) && chosen != iconName)
        itemIcon->setIconName(chosen);
}

void PageSettingRoomManagerSensorInformation::slotsPageEnter(QString sensorId, QString roomId)
{
    // The enter signal is shared, so a page that isn't on screen ignores it. The page must
    // therefore be visible before the signal is sent, or it keeps its old contents.
    if (!isVisible())
        return;
    // Cleared first, so that an entry without a stored row leaves Save on its insert path, even if
    // the sensor edited before had one.
    m_rowExists = false;
    m_sensorId = sensorId.toInt(nullptr, 10);
    m_roomId = roomId.toInt(nullptr, 10);

    lineEditName->clear();
    itemIcon->setIconName(kDefaultSensorIcon);
    comboBoxType->setCurrentIndex(Dry);
    lineEditSubnetId->clear();
    lineEditDeviceId->clear();
    lineEditZoneNo->clear();
    comboBoxChannel->setCurrentIndex(0);
    // Set explicitly, because the combo raises no signal when it already stands on Dry, and the
    // radio could then keep the previous sensor's state.
    radioButtonNC->setChecked(true);

    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_sensor where sensor_id=? and room_id=?",
                                             {m_sensorId, m_roomId});
    // No row means a new sensor: the defaults above stay, and the ids are kept for the insert.
    if (!query.next())
        return;
    const QString remark = query.value("sensor_remark").toString();
    const QString icon = query.value("icon_name").toString();
    const int type = query.value("sensor_type").toInt();
    const int subnet = query.value("subnet_id").toInt();
    const int device = query.value("device_id").toInt();
    const int channel = query.value("channel").toInt();
    const int condition = query.value("condition").toInt();
    // Everything needed has been copied out, so the statement is released before the widgets and
    // their slots start to work.
    query.finish();

    lineEditName->setText(remark);
    itemIcon->setIconName(icon);
    // Must come before the radios are set: the index signal runs comboBoxChange at once, and that
    // resets the contact to the type's default.
    comboBoxType->setCurrentIndex(type == 2 ? Dry : type == 3 ? Zigbee : TenF);
    lineEditSubnetId->setText(QString::asprintf("%d", subnet));
    lineEditDeviceId->setText(QString::asprintf("%d", device));
    if (type == 1) {
        if (condition == 0)
            radioButtonNO->setChecked(true);
        else if (condition == 1)
            radioButtonNC->setChecked(true);
        // A channel outside the three a 10F module has reads as "CH1".
        comboBoxChannel->setCurrentIndex(channel >= 1 && channel <= comboBoxChannel->count() ? channel - 1 : 0);
    } else {
        // For a dry sensor 1 means NO and 0 means NC. A value such as 2 passes both tests, and
        // since the buttons exclude each other the later one, NC, stays checked.
        if (type == 2) {
            if (condition != 0)
                radioButtonNO->setChecked(true);
            if (condition != 1)
                radioButtonNC->setChecked(true);
        }
        lineEditZoneNo->setText(QString::asprintf("%d", channel));
    }
    m_rowExists = true;
}

void PageSettingRoomManagerSensorInformation::pushButtonSave_clicked()
{
    const QString notice = tr("Please input the complete content!");
    const QString remark = lineEditName->text();
    const int subnet = busNumber(lineEditSubnetId);
    const int device = busNumber(lineEditDeviceId);
    // A bus number of 0 counts as missing, so it is refused with the same notice as an empty name.
    if (remark.isEmpty() || subnet == 0 || device == 0) {
        emit gl_socket.signalsInformation(notice);
        return;
    }
    const int index = comboBoxType->currentIndex();
    const int type = index + 1;
    int channel = 0;
    int condition = 0;
    if (index != TenF) {
        channel = busNumber(lineEditZoneNo);
        if (channel == 0) {
            emit gl_socket.signalsInformation(notice);
            return;
        }
        // The contact code runs opposite ways: NO is stored as 1 for a dry sensor but as 0 for
        // 10F, and slotsPageEnter decodes it with the same split. The condition covers the whole
        // &&, so Zigbee gets 0 whatever its hidden radios say.
        condition = index == Dry && radioButtonNO->isChecked() ? 1 : 0;
    } else {
        // Stored channels count from 1: CH1 is 1, CH2 is 2 and MOVE is 3. The loader subtracts the
        // 1 again.
        channel = comboBoxChannel->currentIndex() + 1;
        condition = radioButtonNC->isChecked() ? 1 : 0;
    }
    const QString icon = itemIcon->getIconName();

    // The values are bound by position, so each list must follow its own statement: the update
    // ends with room and sensor id, while the insert starts with the sensor id and ends with the
    // room.
    bool stored;
    if (m_rowExists)
        stored = gl_sqlite3db.execDML("update tbl_sensor set sensor_type=?,sensor_remark=?,subnet_id=?,device_id=?,"
                                      "channel=?,icon_name=?,condition=? where room_id=? and sensor_id=?",
                                      {type, remark, subnet, device, channel, icon, condition, m_roomId, m_sensorId});
    else
        stored = gl_sqlite3db.execDML("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,subnet_id,device_id,"
                                      "channel,icon_name,condition,room_id) values(?,?,?,?,?,?,?,?,?)",
                                      {m_sensorId, type, remark, subnet, device, channel, icon, condition, m_roomId});
    // The page stays open with its contents, so the user can try again.
    if (!stored) {
        emit gl_socket.signalsInformation(tr("Failed to save the sensor!"));
        return;
    }
    emit gl_socket.signalsPageIdChanged(tr("Edit Room"), tr("Edit Room"), QString::asprintf("%d", m_roomId), "0");
}
