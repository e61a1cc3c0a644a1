/*
 * Edits one light of a room and writes it to tbl_light as one row, or as three or four for RGB. A
 * page-enter broadcast fills the form from the database, and the type combo decides which address
 * fields are shown. On Save the form is first turned into rows, then the light's stored rows are
 * replaced by them in one transaction, and finally the program is sent back to the room page. The
 * light and room ids taken on page entry are used by every later query, so entry has to come
 * before saving.
 */
#include "setup/PageSettingRoomManagerLightingInformation.h"

#include <QGridLayout>
#include <QHash>
#include <QSqlQuery>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialTheme.h"
#include "setup/BusNumberField.h"
#include "setup/IconSelectDlg.h"
#include "setup/SetupPageForm.h"
#include "shell/ManagerItem.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

namespace {

// These codes are stored in light_type, so changing a value would make existing rows read as
// another type. They are not combo positions: HsbRgb is 6 but sits at position 3, which is why the
// combo carries the code as item data.
enum LightType { OnOff = 0, Adjust = 1, Rgb = 2, HsbRgb = 6, Scene = 7, DaliDt8 = 8 };

// Used for a light that has no row yet. The name contains "on", so offIconName can derive the
// matching "off" name from it.
const char* const kDefaultLightIcon = "light_01_on";

// What the device reported for one stored row, kept while its address stays.
struct Reported
{
    int subnet = 0;
    int device = 0;
    int channel = 0;
    // Together with version, this is carried over by store() and is not editable on the form.
    int originalType = 0;
    QString version;
};

} // namespace

PageSettingRoomManagerLightingInformation::PageSettingRoomManagerLightingInformation(QString id, QString name,
                                                                               QWidget* parent)
    : MyDialog(id, name, parent), ui(new SetupPageForm("PageSettingRoomManagerLightingInformation"))
{
    ui->setupUi(this);

    pushButtonSave = new QtMaterialFlatButton(tr("Save"), Material::RaisedPrimaryPreset, this);
    pushButtonSave->setIcon(QtMaterialTheme::icon("content", "save"));
    lineEditName = new QtMaterialLineEdit(this);
    itemIcon = new ManagerItem(4, 0, QString(), kDefaultLightIcon, false, QColor(0x1F, 0x29, 0x33), 192, 192, this);

    comboBoxType = new QtMaterialComboBox(this);
    comboBoxType->setEditable(false);
    comboBoxType->addItem(tr("On/Off"), OnOff);
    comboBoxType->addItem(tr("Adjust"), Adjust);
    comboBoxType->addItem(tr("RGB"), Rgb);
    comboBoxType->addItem(tr("HSB RGB"), HsbRgb);
    comboBoxType->addItem(tr("Scene"), Scene);
    comboBoxType->addItem(tr("Dali DT8"), DaliDt8);

    auto* nameGrid = SetupPageForm::captionedColumn({{new QtMaterialLabel(tr("Name"), this), lineEditName},
                                                     {new QtMaterialLabel(tr("Type"), this), comboBoxType}});
    auto* iconGrid = SetupPageForm::captionedColumn({{new QtMaterialLabel(tr("Icon"), this), itemIcon}});
    auto* upper = SetupPageForm::sideBySide(nameGrid, iconGrid);

    QList<QtMaterialLineEdit*> numbers;
    auto* addresses = SetupPageForm::newGrid();
    // Each address takes two grid rows, captions on 2*i and edits on 2*i+1. Address 4 (i = 3)
    // therefore fills rows 6 and 7, and row 8 below takes the spare height.
    for (int i = 0; i < 4; ++i) {
        labelSubnet[i] = new QtMaterialLabel(tr("Subnet ID"), this);
        labelDevice[i] = new QtMaterialLabel(tr("Device ID"), this);
        labelChannel[i] = new QtMaterialLabel(tr("Channel NO"), this);
        lineEditSubnet[i] = new QtMaterialLineEdit(this);
        lineEditDevice[i] = new QtMaterialLineEdit(this);
        lineEditChannel[i] = new QtMaterialLineEdit(this);
        addresses->addWidget(labelSubnet[i], 2 * i, 0);
        addresses->addWidget(labelDevice[i], 2 * i, 1);
        addresses->addWidget(labelChannel[i], 2 * i, 2);
        addresses->addWidget(lineEditSubnet[i], 2 * i + 1, 0);
        addresses->addWidget(lineEditDevice[i], 2 * i + 1, 1);
        addresses->addWidget(lineEditChannel[i], 2 * i + 1, 2);
        numbers << lineEditSubnet[i] << lineEditDevice[i] << lineEditChannel[i];
    }
    labelArea = new QtMaterialLabel(tr("Area"), this);
    labelScene = new QtMaterialLabel(tr("Scene"), this);
    lineEditArea = new QtMaterialLineEdit(this);
    lineEditScene = new QtMaterialLineEdit(this);
    // The scene fields share the cells of address 2; only one of them is shown.
    addresses->addWidget(labelArea, 2, 0);
    addresses->addWidget(labelScene, 2, 1);
    addresses->addWidget(lineEditArea, 3, 0);
    addresses->addWidget(lineEditScene, 3, 1);
    addresses->setRowStretch(8, 1);
    numbers << lineEditArea << lineEditScene;
    // Every number edit is given the same setup and the same slot, so an edit added to the form
    // must also be put in this list to have its input capped.
    for (QtMaterialLineEdit* edit : qAsConst(numbers)) {
        makeBusNumberField(edit);
        connect(edit, &QLineEdit::textChanged, this, &PageSettingRoomManagerLightingInformation::textChanged);
    }

    auto* page = SetupPageForm::newGrid();
    page->addWidget(pushButtonSave, 0, 0, Qt::AlignRight);
    page->addLayout(upper, 1, 0);
    page->addLayout(addresses, 2, 0);
    page->setRowStretch(3, 1);
    setLayout(page);

    // The combo selected its first entry while it was being filled, before comboBoxChange was
    // connected, so the matching fields have to be shown by hand. All labels and edits must exist
    // by now.
    applyType(OnOff);

    connect(itemIcon, &ManagerItem::signalsIconEdit, this, &PageSettingRoomManagerLightingInformation::slotsIconEdit);
    connect(comboBoxType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingRoomManagerLightingInformation::comboBoxChange);
    connect(pushButtonSave, &QtMaterialFlatButton::clicked, this,
            &PageSettingRoomManagerLightingInformation::pushButtonSave_clicked);
    // The signal comes from the global socket and not from a particular page, so the slot itself
    // checks whether this page is the one on screen.
    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerLightingInformation::slotsPageEnter);
}

PageSettingRoomManagerLightingInformation::~PageSettingRoomManagerLightingInformation()
{
    // The form helper was created without being handed a parent, so it is released here.
    delete ui;
}

// Cuts the name at the first "on" and appends "off", dropping whatever followed. For "light_01_on"
// the match is at index 9, so "light_01_" is kept and the result is "light_01_off".
QString PageSettingRoomManagerLightingInformation::offIconName(const QString& onIconName)
{
    const int at = onIconName.indexOf(QLatin1String("on"));
    if (at < 0)
        return onIconName;
    return onIconName.left(at) + QLatin1String("off");
}

// Shows the fields that belong to a type code. Subnet and device of address 1 are used by every
// type and stay visible; channel 1 gives way to area and scene for a scene light, and addresses 2
// to 4 appear for RGB. Hidden edits keep their text, which does no harm because collectRows reads
// just the fields of the selected type.
void PageSettingRoomManagerLightingInformation::applyType(int code)
{
    labelChannel[0]->setVisible(code != Scene);
    lineEditChannel[0]->setVisible(code != Scene);
    for (int i = 1; i < 4; ++i) {
        for (QWidget* w : std::initializer_list<QWidget*>{labelSubnet[i], labelDevice[i], labelChannel[i],
                                                          lineEditSubnet[i], lineEditDevice[i], lineEditChannel[i]})
            w->setVisible(code == Rgb);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{labelArea, labelScene, lineEditArea, lineEditScene})
        w->setVisible(code == Scene);
}

void PageSettingRoomManagerLightingInformation::comboBoxChange(int index)
{
    // An index of -1 means that nothing is selected and has no item data to read. The sender check
    // limits the slot to changes that come from the type combo.
    if (index < 0 || sender() != comboBoxType)
        return;
    applyType(comboBoxType->itemData(index).toInt());
}

void PageSettingRoomManagerLightingInformation::textChanged(QString text)
{
    // One slot serves all fourteen number edits, and sender() tells which of them changed, so it
    // has to be reached through a signal.
    if (auto* edit = qobject_cast<QLineEdit*>(sender()))
        capBusNumber(edit, text);
}

void PageSettingRoomManagerLightingInformation::slotsIconEdit(QString iconName)
{
    QString chosen;
    // The tile changes when a pick is confirmed with a different icon. Nothing is stored until
    // Save, which reads the name back from the tile.
    if (IconSelectDlg::pick(3, chosen) && chosen != iconName)
        itemIcon->setIconName(chosen);
}

// Loads a light into the form. The ids are taken over first, then the form is reset, and only then
// is the main row read, so a light without a row ends up with an empty form, type On/Off and the
// default icon.
void PageSettingRoomManagerLightingInformation::slotsPageEnter(QString lightId, QString roomId)
{
    // Page-enter signals meant for other pages arrive here too; without this check a hidden page
    // would take over their ids.
    if (!isVisible())
        return;
    m_lightId = lightId.toInt(nullptr, 10);
    m_roomId = roomId.toInt(nullptr, 10);

    lineEditName->clear();
    itemIcon->setIconName(kDefaultLightIcon);
    // Going back to the first entry runs comboBoxChange, which restores the On/Off fields. If that
    // entry was already selected no signal comes, and the fields already fit.
    comboBoxType->setCurrentIndex(0);
    for (int i = 0; i < 4; ++i) {
        lineEditSubnet[i]->clear();
        lineEditDevice[i]->clear();
        lineEditChannel[i]->clear();
    }
    lineEditArea->clear();
    lineEditScene->clear();

    // The main row has rgb 0, or 1 for an RGB light, so this finds one starting row whatever the
    // type.
    QSqlQuery query = gl_sqlite3db.execQuery(
        "select * from tbl_light where light_id=? and room_id=? and (rgb=0 or rgb=1)", {m_lightId, m_roomId});
    if (!query.next())
        return;
    const int type = query.value("light_type").toInt();
    const int subnet = query.value("subnet_id").toInt();
    const int device = query.value("device_id").toInt();
    const int channel = query.value("channel").toInt();
    const int scene = query.value("us_id").toInt();
    lineEditName->setText(query.value("light_remark").toString());
    itemIcon->setIconName(query.value("icon_name_of_light_on").toString());
    query.finish();

    // Selecting the type also switches the visible fields through comboBoxChange. A code that the
    // combo does not offer gives -1 and leaves On/Off selected.
    const int position = comboBoxType->findData(type);
    if (position >= 0)
        comboBoxType->setCurrentIndex(position);
    lineEditSubnet[0]->setText(QString::asprintf("%d", subnet));
    lineEditDevice[0]->setText(QString::asprintf("%d", device));
    // For a scene light the channel column holds the area, so the value goes to the area edit and
    // the channel edit stays empty.
    if (type == Scene) {
        lineEditArea->setText(QString::asprintf("%d", channel));
        lineEditScene->setText(QString::asprintf("%d", scene));
        return;
    }
    lineEditChannel[0]->setText(QString::asprintf("%d", channel));
    if (type != Rgb)
        return;
    // Address 1 came from the main row. Row rgb n belongs to array index n - 1, so rgb 4 fills
    // index 3; a missing row leaves its edits empty, as happens when the optional fourth address
    // was not given.
    for (int n = 2; n <= 4; ++n) {
        QSqlQuery channelRow = gl_sqlite3db.execQuery(
            "select * from tbl_light where room_id=? and light_id=? and rgb=?", {m_roomId, m_lightId, n});
        if (channelRow.next()) {
            lineEditSubnet[n - 1]->setText(QString::asprintf("%d", channelRow.value("subnet_id").toInt()));
            lineEditDevice[n - 1]->setText(QString::asprintf("%d", channelRow.value("device_id").toInt()));
            lineEditChannel[n - 1]->setText(QString::asprintf("%d", channelRow.value("channel").toInt()));
        }
        channelRow.finish();
    }
}

// Turns the visible fields into rows, treating a bus number of 0 as missing. It shows no notice
// itself; the caller does. After a false result the list may still hold rows, for example address
// 1 of an RGB light whose address 2 is incomplete, so it must not be used then.
bool PageSettingRoomManagerLightingInformation::collectRows(QList<Row>& rows) const
{
    rows.clear();
    const int subnet = busNumber(lineEditSubnet[0]);
    const int device = busNumber(lineEditDevice[0]);
    if (lineEditName->text().isEmpty() || subnet == 0 || device == 0)
        return false;
    const int code = comboBoxType->currentData().toInt();
    if (code == Scene) {
        const int area = busNumber(lineEditArea);
        const int scene = busNumber(lineEditScene);
        if (area == 0 || scene == 0)
            return false;
        // The area travels in the channel member and the scene number in scene, which store()
        // writes to us_id.
        rows.append({Scene, subnet, device, area, scene, 0});
        return true;
    }
    if (busNumber(lineEditChannel[0]) == 0)
        return false;
    if (code != Rgb) {
        rows.append({code, subnet, device, busNumber(lineEditChannel[0]), 0, 0});
        return true;
    }
    // The rgb number is i + 1. With addresses 1 to 3 filled in and 4 left blank, the result is
    // three rows with rgb 1, 2 and 3; a partly filled address 4 is dropped in the same way.
    for (int i = 0; i < 4; ++i) {
        const Row row{Rgb, busNumber(lineEditSubnet[i]), busNumber(lineEditDevice[i]), busNumber(lineEditChannel[i]),
                      0, i + 1};
        const bool complete = row.subnet != 0 && row.device != 0 && row.channel != 0;
        if (complete)
            rows.append(row);
        else if (i < 3)
            return false;  // addresses 1 to 3 are required, address 4 is optional
    }
    return true;
}

// Replaces the light's rows by deleting and inserting, because a type change can alter their
// number, for example from four to one. Returns false as soon as a step fails, and commits only
// after every insert has succeeded.
bool PageSettingRoomManagerLightingInformation::store(const QList<Row>& rows)
{
    // What the devices reported stays with every row whose address is unchanged; the main
    // row is rgb 0 or 1 whatever the type was.
    QHash<int, Reported> reported;
    // This has to be read before the delete below, which removes the rows it comes from.
    QSqlQuery stored = gl_sqlite3db.execQuery(
        "select rgb,subnet_id,device_id,channel,original_type,version from tbl_light where room_id=? and light_id=?",
        {m_roomId, m_lightId});
    while (stored.next()) {
        Reported r;
        r.subnet = stored.value("subnet_id").toInt();
        r.device = stored.value("device_id").toInt();
        r.channel = stored.value("channel").toInt();
        r.originalType = stored.value("original_type").toInt();
        r.version = stored.value("version").toString();
        // Rgb 0 and 1 share key 1. A light changed from On/Off to RGB with the same first address
        // thus finds its old main row and keeps what was reported for it.
        reported.insert(qMax(1, stored.value("rgb").toInt()), r);
    }
    stored.finish();

    const QString remark = lineEditName->text();
    const QString onIcon = itemIcon->getIconName();
    const QString offIcon = offIconName(onIcon);

    StoreTransaction transaction;
    if (!transaction.isActive())
        return false;
    if (!gl_sqlite3db.execDML("delete from tbl_light where room_id=? and light_id=?", {m_roomId, m_lightId}))
        return false;
    for (const Row& row : rows) {
        int originalType = 0;
        QString version("");
        const auto old = reported.constFind(qMax(1, row.rgb));
        // Subnet, device and channel must all match. If one differs, the row points to another
        // output, and the old device's type and version would be wrong for it.
        if (old != reported.constEnd() && old->subnet == row.subnet && old->device == row.device
            && old->channel == row.channel) {
            originalType = old->originalType;
            version = old->version;
        }
        // Remark and icons are repeated in every row of the light. Brightness and fade are written
        // as 0 on each save.
        if (!gl_sqlite3db.execDML(
                "insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                "icon_name_of_light_on,icon_name_of_light_off,brightness,us_id,fade,rgb,original_type,version,"
                "room_id) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {m_lightId, row.type, remark, row.subnet, row.device, row.channel, onIcon, offIcon, 0, row.scene, 0,
                 row.rgb, originalType, version, m_roomId}))
            return false;
    }
    return transaction.commit();
}

void PageSettingRoomManagerLightingInformation::pushButtonSave_clicked()
{
    QList<Row> rows;
    // Incomplete input ends here, before the database is touched, and the page stays open with
    // what was typed.
    if (!collectRows(rows)) {
        emit gl_socket.signalsInformation(tr("Please input the complete content!"));
        return;
    }
    if (!store(rows)) {
        emit gl_socket.signalsInformation(tr("Failed to save the light!"));
        return;
    }
    // Leaves for the room page, passing the room id so that the same room can be shown again. A
    // failed save does not get this far.
    emit gl_socket.signalsPageIdChanged(tr("Edit Room"), tr("Edit Room"), QString::asprintf("%d", m_roomId), "0");
}
