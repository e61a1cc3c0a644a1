/*
 * Loads, edits and stores the weather station of one room, kept in tbl_weather. initDlgCtrl sets
 * the room and fills the form, the radio buttons decide which fields show, and leaving the room
 * editor runs slotsPageLeave, which calls save and then forgets the room. save writes the row
 * through storeRow, or deletes it when the form is incomplete. Both sources share the two number
 * fields, but their values go to different columns. In server mode the gateway and its password
 * are also remembered in tbl_ip_port_mac, which fills the gateway list.
 */
#include "setup/PageSettingRoomManagerWeatherStation.h"

#include "link/BroadcastSocket.h"
#include "link/LocalAddress.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"
#include "setup/BusNumberField.h"
#include "setup/SetupPageForm.h"
#include "store/CppSQLite3DB.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpression>

PageSettingRoomManagerWeatherStation::PageSettingRoomManagerWeatherStation(QWidget* parent)
    : MyDialog(parent), ui(new SetupPageForm("PageSettingRoomManagerWeatherStation"))
{
    ui->setupUi(this);

    radioButtonLocal = new QtMaterialRadioButton(tr("Local"), this);
    radioButtonServer = new QtMaterialRadioButton(tr("Server"), this);
    group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(radioButtonLocal, 0);
    group->addButton(radioButtonServer, 1);
    radioButtonLocal->setChecked(true);

    lineEditSubnetId = new QtMaterialLineEdit(this);
    lineEditDeviceId = new QtMaterialLineEdit(this);
    for (QtMaterialLineEdit* edit : {lineEditSubnetId, lineEditDeviceId}) {
        makeBusNumberField(edit);
        connect(edit, &QLineEdit::textChanged, this, &PageSettingRoomManagerWeatherStation::textChanged);
    }

    labelMac = new QtMaterialLabel(tr("MAC Address"), this);
    comboBoxMac = new QtMaterialComboBox(this);
    // lineEdit() is null until the box is editable, so this has to come before the mask is set.
    comboBoxMac->setEditable(true);
    comboBoxMac->setMinimumWidth(300);
    // An h allows a hex digit but does not demand one, so blank and half-filled fields get through
    // here. gatewayText catches the blank ones.
    comboBoxMac->lineEdit()->setInputMask("hh-hh-hh-hh-hh-hh-hh-hh");

    labelPassword = new QtMaterialLabel(tr("Password"), this);
    lineEditPassword = new QtMaterialLineEdit(this);
    lineEditPassword->setEchoMode(QLineEdit::Password);
    lineEditPassword->setMaxLength(4);

    labelServer = new QtMaterialLabel(tr("Server IP/Domain Name"), this);
    comboBoxServer = new QtMaterialComboBox(this);
    comboBoxServer->setEditable(true);
    comboBoxServer->setMinimumWidth(300);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(new QtMaterialLabel(tr("Data Source "), this), 0, 0);
    grid->addWidget(radioButtonLocal, 1, 0);
    grid->addWidget(radioButtonServer, 1, 1);
    grid->addWidget(new QtMaterialLabel(tr("Subnet ID"), this), 2, 0);
    grid->addWidget(new QtMaterialLabel(tr("Device ID"), this), 2, 1);
    grid->addWidget(lineEditSubnetId, 3, 0);
    grid->addWidget(lineEditDeviceId, 3, 1);
    grid->addWidget(labelMac, 4, 0);
    grid->addWidget(comboBoxMac, 5, 0, 1, 2);
    grid->addWidget(labelPassword, 6, 0);
    grid->addWidget(lineEditPassword, 7, 0, 1, 2);
    grid->addWidget(labelServer, 8, 0);
    grid->addWidget(comboBoxServer, 9, 0, 1, 2);
    grid->setRowStretch(10, 1);

    connect(radioButtonLocal, &QtMaterialRadioButton::clicked, this,
            &PageSettingRoomManagerWeatherStation::radioButtonDataSource_clicked);
    connect(radioButtonServer, &QtMaterialRadioButton::clicked, this,
            &PageSettingRoomManagerWeatherStation::radioButtonDataSource_clicked);
    connect(comboBoxMac, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingRoomManagerWeatherStation::comboBoxChange);
    connect(&gl_socket, &BroadcastSocket::signalsPageLeave, this,
            &PageSettingRoomManagerWeatherStation::slotsPageLeave);
    // Called directly because nothing was clicked yet; it hides the server fields to match the
    // preset Local.
    radioButtonDataSource_clicked();
}

PageSettingRoomManagerWeatherStation::~PageSettingRoomManagerWeatherStation()
{
    delete ui;
}

// With the mask set, a blank field still returns its separators, seven dashes, so isEmpty would
// not notice it. A partly filled address is returned as it stands.
QString PageSettingRoomManagerWeatherStation::gatewayText() const
{
    const QString text = comboBoxMac->currentText();
    if (!text.contains(QRegularExpression("[0-9A-Fa-f]")))
        return QString();
    return text;
}

// setChecked does not emit clicked, so code that switches the source has to call this itself, as
// initDlgCtrl does at its end.
void PageSettingRoomManagerWeatherStation::radioButtonDataSource_clicked()
{
    const bool server = radioButtonServer->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{labelMac, comboBoxMac, labelPassword, lineEditPassword,
                                                      labelServer, comboBoxServer})
        w->setVisible(server);
}

// Resets the fields before reading the row, so nothing of the previous room remains; a room
// without a row ends with an empty Local form. Nothing is stored here, so unsaved input for an
// earlier room is dropped.
void PageSettingRoomManagerWeatherStation::initDlgCtrl(int room_id)
{
    m_roomId = room_id;
    // Held until the end, because filling the gateway box emits currentIndexChanged, and
    // comboBoxChange would then replace the room's own password with the one in tbl_ip_port_mac.
    initializing = true;
    radioButtonLocal->setChecked(true);
    lineEditSubnetId->setText(QString());
    lineEditDeviceId->setText(QString());
    lineEditPassword->setText(QString());

    QStringList gateways;
    getTextsFromDb("select ip_port_mac from tbl_ip_port_mac order by update_time desc", QVariantList(),
                   "ip_port_mac", gateways);
    comboBoxMac->clear();
    comboBoxMac->addItems(gateways);
    // Adding items to an empty box selects the first one; -1 undoes that and blanks the text.
    comboBoxMac->setCurrentIndex(-1);

    QStringList aliases;
    getTextsFromDb("select alias from tbl_server_ip", QVariantList(), "alias", aliases);
    comboBoxServer->clear();
    comboBoxServer->addItems(aliases);
    comboBoxServer->setCurrentIndex(-1);

    const QString sql = "select * from tbl_weather where room_id=?";
    const QVariantList room{m_roomId};
    if (isRecordExist(sql, room)) {
        const int type = getValueFromDb(sql, room, "type");
        if (type == 1) {
            radioButtonServer->setChecked(true);
            lineEditSubnetId->setText(QString::number(getValueFromDb(sql, room, "server_subnet_id")));
            lineEditDeviceId->setText(QString::number(getValueFromDb(sql, room, "server_device_id")));
            QString mac, password, serverIp;
            getTextFromDb(sql, room, "ip_port_mac", mac);
            getTextFromDb(sql, room, "password", password);
            getTextFromDb(sql, room, "server_ip", serverIp);
            if (!mac.isEmpty()) {
                int index = comboBoxMac->findText(mac, Qt::MatchExactly | Qt::MatchCaseSensitive);
                // The room may hold a gateway that the list lacks, for example one that save kept
                // out because it failed isValidIpMacAddress. It is added so that it can be shown.
                if (index < 0) {
                    comboBoxMac->addItem(mac);
                    index = comboBoxMac->count() - 1;
                }
                comboBoxMac->setCurrentIndex(index);
            }
            lineEditPassword->setText(password);
            // server_ip holds what save resolved, so the way back is tried in order: the alias
            // with that ip, then the text itself as an alias, then a new entry with the raw text.
            if (!serverIp.isEmpty()) {
                QString alias;
                int index = -1;
                if (getTextFromDb("select alias from tbl_server_ip where ip=?", {serverIp}, "alias", alias))
                    index = comboBoxServer->findText(alias, Qt::MatchExactly | Qt::MatchCaseSensitive);
                // A server without an address is stored by its name.
                if (index < 0)
                    index = comboBoxServer->findText(serverIp, Qt::MatchExactly | Qt::MatchCaseSensitive);
                if (index < 0) {
                    comboBoxServer->addItem(serverIp);
                    index = comboBoxServer->count() - 1;
                }
                comboBoxServer->setCurrentIndex(index);
            }
        } else {
            radioButtonLocal->setChecked(true);
            lineEditSubnetId->setText(QString::number(getValueFromDb(sql, room, "subnet_id")));
            lineEditDeviceId->setText(QString::number(getValueFromDb(sql, room, "device_id")));
        }
    }
    radioButtonDataSource_clicked();
    initializing = false;
}

// Fills in the remembered password when a listed gateway is picked. If the lookup fails, the
// password already typed stays.
void PageSettingRoomManagerWeatherStation::comboBoxChange(int index)
{
    if (index < 0 || sender() != comboBoxMac || initializing)
        return;
    const QString text = comboBoxMac->currentText();
    if (text.isEmpty())
        return;
    QString password;
    if (getTextFromDb("select password from tbl_ip_port_mac where ip_port_mac=?", {text}, "password", password))
        lineEditPassword->setText(password);
}

void PageSettingRoomManagerWeatherStation::textChanged(QString text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(sender()))
        capBusNumber(edit, text);
}

// Updates the room's row if there is one and inserts it otherwise. The eight values must follow
// the column order of the statements; the room id is appended because it is the ninth placeholder
// in both.
bool PageSettingRoomManagerWeatherStation::storeRow(const QVariantList& values)
{
    QVariantList bound = values;
    bound << m_roomId;
    if (isRecordExist("select id from tbl_weather where room_id=?", {m_roomId}))
        return gl_sqlite3db.execDML("update tbl_weather set type=?,subnet_id=?,device_id=?,server_subnet_id=?,"
                                    "server_device_id=?,ip_port_mac=?,password=?,server_ip=? where room_id=?",
                                    bound);
    return gl_sqlite3db.execDML("insert into tbl_weather(type,subnet_id,device_id,server_subnet_id,server_device_id,"
                                "ip_port_mac,password,server_ip,room_id) values(?,?,?,?,?,?,?,?,?)",
                                bound);
}

// The room id is cleared even after a failed save, so a second leave signal does nothing until
// initDlgCtrl sets a room again.
void PageSettingRoomManagerWeatherStation::slotsPageLeave(QString id)
{
    if (id != QLatin1String("Edit Room") || m_roomId < 1)
        return;
    if (!save())
        emit gl_socket.signalsInformation(tr("Failed to save the weather station!"));
    m_roomId = 0;
}

bool PageSettingRoomManagerWeatherStation::save()
{
    const int subnet = busNumber(lineEditSubnetId);
    const int device = busNumber(lineEditDeviceId);
    const QVariantList room{m_roomId};

    if (radioButtonLocal->isChecked()) {
        // Zero or less counts as not given. Subnet 1 with device 5 is stored as 0, 1, 5, 0, 0 and
        // three empty texts, which also wipes earlier server values; subnet 1 with device 0
        // deletes the row.
        if (subnet > 0 && device > 0)
            return storeRow({0, subnet, device, 0, 0, QString(""), QString(""), QString("")});
        return gl_sqlite3db.execDML("delete from tbl_weather where room_id=?", room);
    }
    const QString gateway = gatewayText();
    const QString password = lineEditPassword->text();
    const QString server = comboBoxServer->currentText();
    if (subnet <= 0 || device <= 0 || gateway.isEmpty() || password.isEmpty() || server.isEmpty())
        return gl_sqlite3db.execDML("delete from tbl_weather where room_id=?", room);

    // A listed alias is stored as its ip. Text that is not in tbl_server_ip leaves this empty and
    // is stored as typed, so a domain name can be entered directly.
    QString address;
    if (getTextFromDb("select ip from tbl_server_ip where alias=?", {server}, "ip", address)
        && address.trimmed().isEmpty()) {
        // A listed server without an address keeps its name, so the choice is not lost.
        emit gl_socket.signalsInformation(tr("The server %1 has no address!").arg(server));
        address.clear();
    }
    if (address.isEmpty())
        address = server;
    // Two tables may be written, so both writes share one transaction, and commit is reached only
    // when they succeeded.
    StoreTransaction transaction;
    if (!transaction.isActive())
        return false;
    if (isValidIpMacAddress(gateway)) {
        // Fixed width with the year first, so sorting by it sorts by time, and the gateway just
        // used moves to the top of the list that initDlgCtrl loads.
        const QString now = QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
        const bool listed = isRecordExist("select id from tbl_ip_port_mac where ip_port_mac=?", {gateway});
        const bool kept = listed ? gl_sqlite3db.execDML("update tbl_ip_port_mac set password=?,update_time=? "
                                                        "where ip_port_mac=?",
                                                        {password, now, gateway})
                                 : gl_sqlite3db.execDML("insert into tbl_ip_port_mac(ip_port_mac,password,"
                                                        "update_time) values(?,?,?)",
                                                        {gateway, password, now});
        if (!kept)
            return false;
    }
    // The bus numbers go to the server columns and the local ones become 0, the reverse of the
    // Local case.
    return storeRow({1, 0, 0, subnet, device, gateway, password, address}) && transaction.commit();
}
