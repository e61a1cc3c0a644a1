/*
 * Edits a project's network settings and synchronizes them with its gateway. Entering the page or
 * switching project loads the stored values and locks the inputs. An exchange with the gateway is
 * a chain of steps: sendStep sends the request for the current one, takeExtendedReply moves on
 * when the matching reply arrives, and a timer repeats the request or gives up. An announced join
 * starts a read (info, then domain) that fills the inputs; a confirmed Save starts a write (port
 * if unknown, info, then domain) that ends in save_config. Both share step, tries and the gateway
 * address, so stopRefresh has to come before a new exchange.
 */
#include "settings/PageSettingNetwork.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTimer>

#include <cstring>

#include "link/BroadcastSocket.h"
#include "link/Frames.h"
#include "link/NetworkCommands.h"
#include "link/Opcodes.h"
#include "material/QProgressIndicator.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"
#include "material/QtMaterialTheme.h"
#include "shell/OVUMessageBox.h"
#include "shell/ProjectSwitch.h"
#include "store/DatabaseOpening.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

namespace
{
// Milliseconds between two tries, shared by both timers. It is read when a timer starts, so a new
// value takes effect with the next exchange.
int g_exchangeInterval = 2000;

// Success status in the gateway's replies. Its position depends on the reply: the second content
// byte for 0x08 and 0x09, the third for 0xBD.
constexpr quint8 kOk = 0xF8;

// Item data of a listed relay server that has no address: its alias.
constexpr int kNoAddressRole = Qt::UserRole + 1;

const char* const kJoinText =
    "Enable device join,you need to press the PRG button on the module for 7 seconds to allow the new "
    "network setting to be saved by the software!";

// True when the input's validator takes the whole text as it stands.
bool acceptsInput(QLineEdit* edit, QString text)
{
    // An input without a validator takes any text. Partly valid text, which the user could still
    // complete by typing, does not count as acceptable here.
    const QValidator* validator = edit->validator();
    int position = 0;
    return !validator || validator->validate(text, position) == QValidator::Acceptable;
}

QtMaterialLabel* titleLabel(const QString& text)
{
    auto* label = new QtMaterialLabel(text);
    return label;
}
} // namespace

// Zero or less falls back to 2000, so a timer cannot be started with an interval that fires
// without pause.
void PageSettingNetwork::setExchangeInterval(int ms) { g_exchangeInterval = ms > 0 ? ms : 2000; }

PageSettingNetwork::PageSettingNetwork(QString id, QString name, QWidget* parent) : MyDialog(id, name, parent)
{
    labelSearch = new QtMaterialLabel;
    labelSearch->setFixedSize(32, 32);
    labelSearch->setScaledContents(true);
    labelSearch->setPixmap(QPixmap(":/myImages/png/icon-search.png"));
    labelSearch->setToolTip(tr(kJoinText));

    pushButtonSave = new QtMaterialFlatButton(tr("Save"), Material::RaisedPrimaryPreset);
    pushButtonSave->setIcon(QtMaterialTheme::icon("content", "save"));

    comboBoxProject = new QtMaterialComboBox;
    comboBoxProject->setEditable(false);

    // Bus numbers: digits only (no sign), capped at 255 while typing.
    auto* busNumber = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), this);
    // Both inputs share one validator. It limits only the number of digits, so 999 passes it and
    // textChanged does the cutting.
    lineEditSubnetId = new QtMaterialLineEdit;
    lineEditSubnetId->setValidator(busNumber);
    lineEditDeviceId = new QtMaterialLineEdit;
    lineEditDeviceId->setValidator(busNumber);

    comboBoxMac = new QtMaterialComboBox;
    comboBoxMac->setEditable(true);
    // Eight pairs of hex digits with fixed dashes, the same form in which takeJoin writes the
    // announced address.
    comboBoxMac->lineEdit()->setInputMask("hh-hh-hh-hh-hh-hh-hh-hh");

    // The gateway takes one byte per character: printable ASCII only.
    lineEditPassword = new QtMaterialLineEdit;
    lineEditPassword->setEchoMode(QLineEdit::Password);
    // Four characters is also the size of the password field in the gateway's reply.
    lineEditPassword->setMaxLength(4);
    lineEditPassword->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[\\x20-\\x7E]{0,4}"), this));

    radioButtonDisable = new QtMaterialRadioButton(tr("Disable"));
    radioButtonServerIp = new QtMaterialRadioButton(tr("Server IP"));
    radioButtonDomain = new QtMaterialRadioButton(tr("Domain"));
    radioGroup = new QButtonGroup(this);
    radioGroup->setExclusive(true);
    // The button ids 0, 1 and 2 match the server_type column and the mode byte exchanged with the
    // gateway.
    radioGroup->addButton(radioButtonDisable, 0);
    radioGroup->addButton(radioButtonServerIp, 1);
    radioGroup->addButton(radioButtonDomain, 2);
    radioButtonDisable->setChecked(true);

    comboBoxServerIp = new QtMaterialComboBox;
    comboBoxServerIp->setEditable(true);
    // Four decimal parts of 0 to 255 each. The validator restrains typing only, so code can still
    // set an alias from the server table as the text. Addresses reported by the gateway are put
    // through the same validator.
    comboBoxServerIp->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression("\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                           "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b"),
        this));
    comboBoxServerIp->setEnabled(false);

    comboBoxDomain = new QtMaterialComboBox;
    comboBoxDomain->setEditable(true);
    // The domain field in the gateway's reply is 48 bytes long as well.
    comboBoxDomain->lineEdit()->setMaxLength(48);
    comboBoxDomain->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[\\x20-\\x7E]{0,48}"), this));
    comboBoxDomain->setEnabled(false);
    comboBoxDomain->setVisible(false);

    lineEditRouterDomain = new QtMaterialLineEdit;
    comboBoxHostAddress = new QtMaterialComboBox;
    comboBoxHostAddress->setEditable(false);

    progressIndicator = new QProgressIndicator(this);
    progressIndicator->setColor(Qt::green);

    // getTimer repeats the reads after a join and setTimer the steps of a save; the code that
    // starts one stops both first.
    getTimer = new QTimer(this);
    setTimer = new QTimer(this);

    auto* header = new QGridLayout;
    header->setSpacing(20);
    header->addWidget(titleLabel(tr("Project Network Options")), 0, 0);
    header->addWidget(labelSearch, 0, 1, Qt::AlignRight);
    header->addWidget(pushButtonSave, 0, 2, Qt::AlignRight);
    header->setColumnStretch(0, 1);

    auto* address = new QGridLayout;
    address->setSpacing(20);
    address->addWidget(titleLabel(tr("Subnet ID")), 0, 0);
    address->addWidget(titleLabel(tr("Device ID")), 0, 1);
    address->addWidget(lineEditSubnetId, 1, 0);
    address->addWidget(lineEditDeviceId, 1, 1);

    auto* radios = new QHBoxLayout;
    radios->addWidget(radioButtonDisable);
    radios->addWidget(radioButtonServerIp);
    radios->addWidget(radioButtonDomain);
    radios->addStretch(1);

    auto* relay = new QGridLayout;
    // Both boxes sit in the same cell, so only one of them may be visible at a time;
    // radioButtonServerStyle_clicked sees to that.
    relay->addWidget(comboBoxServerIp, 0, 0);
    relay->addWidget(comboBoxDomain, 0, 0);

    auto* grid = new QGridLayout;
    grid->setSpacing(20);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    int row = 0;
    grid->addLayout(header, row++, 0);
    grid->addWidget(titleLabel(tr("Project Name")), row++, 0);
    grid->addWidget(comboBoxProject, row++, 0);
    grid->addLayout(address, row++, 0);
    grid->addWidget(titleLabel(tr("MAC Address")), row++, 0);
    grid->addWidget(comboBoxMac, row++, 0);
    grid->addWidget(titleLabel(tr("Password")), row++, 0);
    grid->addWidget(lineEditPassword, row++, 0);
    grid->addLayout(radios, row++, 0);
    grid->addLayout(relay, row++, 0);
    grid->addWidget(titleLabel(tr("Domain Name(By Router)")), row++, 0);
    grid->addWidget(lineEditRouterDomain, row++, 0);
    grid->addWidget(titleLabel(tr("Host Address")), row++, 0);
    grid->addWidget(comboBoxHostAddress, row++, 0);
    // After the last increment row names an empty row, which takes up the spare height and keeps
    // the inputs at the top.
    grid->setRowStretch(row, 1);
    setLayout(grid);

    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageSettingNetwork::slotsPageEnter);
    connect(&gl_socket, &BroadcastSocket::dataIsComming, this, &PageSettingNetwork::dataIsComming);
    // The direct connection makes the slot run before the emit returns, so the exchange is stopped
    // before the closing of the project goes on.
    connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, this, &PageSettingNetwork::closeForProject,
            Qt::DirectConnection);
    connect(comboBoxProject, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingNetwork::comboBoxChange);
    connect(comboBoxMac, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingNetwork::comboBoxChange);
    connect(comboBoxServerIp, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PageSettingNetwork::serverChosen);
    connect(lineEditSubnetId, &QLineEdit::textChanged, this, &PageSettingNetwork::textChanged);
    connect(lineEditDeviceId, &QLineEdit::textChanged, this, &PageSettingNetwork::textChanged);
    // clicked is emitted for the user's press but not for setChecked. Code that sets a radio
    // button therefore has to call the slot itself afterwards.
    for (QtMaterialRadioButton* radio : {radioButtonDisable, radioButtonServerIp, radioButtonDomain})
        connect(radio, &QAbstractButton::clicked, this, &PageSettingNetwork::radioButtonServerStyle_clicked);
    connect(labelSearch, &QtMaterialLabel::signalsPressed, this, &PageSettingNetwork::labelSearch_pressed);
    connect(pushButtonSave, &QAbstractButton::clicked, this, &PageSettingNetwork::pushButtonSave_clicked);
    connect(getTimer, &QTimer::timeout, this, &PageSettingNetwork::slotsGetNetwork);
    connect(setTimer, &QTimer::timeout, this, &PageSettingNetwork::slotsSetNetwork);

    for (QWidget* input : lockableInputs())
        input->installEventFilter(this);
}

PageSettingNetwork::~PageSettingNetwork() = default;

// The one list behind the event filter, the lock and the test in eventFilter. An input added to
// the page has to be added here to be locked.
QList<QWidget*> PageSettingNetwork::lockableInputs() const
{
    return {comboBoxProject, lineEditSubnetId, lineEditDeviceId, comboBoxMac,          lineEditPassword,
            comboBoxServerIp, comboBoxDomain,  lineEditRouterDomain, comboBoxHostAddress};
}

void PageSettingNetwork::setLocked(bool locked)
{
    unlocked = !locked;
    for (QWidget* input : lockableInputs()) {
        input->setEnabled(!locked);
        // Locked, a press held still asks for the password; a list unlocked opens only at a tap.
        QtMaterialCanvas::setHoldsPress(input, locked);
    }
}

// True from the start of a read or write until its last reply, its failure or its time-out.
bool PageSettingNetwork::isExchangeRunning() const { return getTimer->isActive() || setTimer->isActive(); }

// Returns to the idle state from any step and may be called when nothing runs. The learned relay
// port and the armed join are left alone; callers that need them gone clear them separately.
void PageSettingNetwork::stopRefresh()
{
    progressIndicator->stopAnimation();
    tries = 0;
    step = Step::None;
    getTimer->stop();
    setTimer->stop();
}

void PageSettingNetwork::closeForProject()
{
    // The count lets a save whose question is still open notice that its project has gone; a plain
    // flag would have to be reset by someone.
    ++projectsClosed;
    joinArmed = false;
    forgetGatewayPort();
    stopRefresh();
}

void PageSettingNetwork::slotsPageEnter()
{
    if (!isVisible())
        return;
    // While this is set, comboBoxChange and serverChosen ignore the index changes that filling the
    // lists causes. Otherwise selecting the current project below would be taken for the user's
    // choice.
    initializing = true;
    joinArmed = false;
    forgetGatewayPort();
    stopRefresh();

    comboBoxProject->clear();
    QStringList projects;
    getProjectList(projects);
    comboBoxProject->addItems(projects);
    QString current;
    getCurrentProject(current);
    const int index = comboBoxProject->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The stored settings are loaded only if the current project is in the list.
    if (index >= 0) {
        comboBoxProject->setCurrentIndex(index);
        getNetworkSetting();
    }
    getHostIp();
    initializing = false;
}

void PageSettingNetwork::selectOrAppend(QtMaterialComboBox* combo, const QString& text)
{
    // The match is exact and case-sensitive; a text not found is appended, and its index is then
    // the last one. A repeated call with the same text adds no second entry.
    int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

void PageSettingNetwork::getNetworkSetting()
{
    // Called both from slotsPageEnter, where the flag is already set, and from comboBoxChange,
    // where it is not. The old value is put back at the end, so the outer caller's guard stays in
    // force.
    const bool wasInitializing = initializing;
    initializing = true;
    lineEditSubnetId->clear();
    lineEditDeviceId->clear();
    lineEditPassword->clear();
    lineEditRouterDomain->clear();
    radioButtonDisable->setChecked(true);

    QStringList list;
    comboBoxMac->clear();
    getTextsFromDb("select ip_port_mac from tbl_ip_port_mac order by update_time desc", "ip_port_mac", list);
    comboBoxMac->addItems(list);
    // Adding items to an empty box selects the first one; -1 takes that back, so nothing appears
    // chosen until the stored value is known.
    comboBoxMac->setCurrentIndex(-1);
    list.clear();
    comboBoxServerIp->clear();
    // A server whose address the installer has not set is listed, marked as such.
    QSqlQuery servers = gl_sqlite3db.execQuery("select alias,ip from tbl_server_ip");
    // Example: the alias Hall without an address is listed as "Hall (no address)", with plain Hall
    // in the item data. Ordinary entries carry no such data, which is how the two are told apart
    // later.
    while (servers.next()) {
        const QString alias = servers.value(0).toString();
        if (!servers.value(1).toString().trimmed().isEmpty()) {
            comboBoxServerIp->addItem(alias);
            continue;
        }
        comboBoxServerIp->addItem(tr("%1 (no address)").arg(alias));
        comboBoxServerIp->setItemData(comboBoxServerIp->count() - 1, alias, kNoAddressRole);
    }
    servers.finish();
    comboBoxServerIp->setCurrentIndex(-1);
    list.clear();
    comboBoxDomain->clear();
    // Domains the installer has not set are blank: not listed.
    getTextsFromDb("select domain from tbl_domain where trim(domain)<>''", "domain", list);
    comboBoxDomain->addItems(list);
    comboBoxDomain->setCurrentIndex(-1);

    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_network");
    if (query.next()) {
        const QString mac = query.value("ip_port_mac").toString();
        const QString password = query.value("password").toString();
        const QString domainName = query.value("domain_name").toString();
        const QString staticServer = query.value("static_server_ip").toString();
        const QString staticDomain = query.value("static_domain").toString();
        const int subnet = query.value("subnet_id").toInt();
        const int device = query.value("device_id").toInt();
        const int type = query.value("server_type").toInt();
        // The values are copied out first, because the query is closed here and more queries
        // follow below.
        query.finish();

        // 0 stands for an id not set and leaves the input empty. Saved again, the empty input
        // becomes 0, so the value survives the round trip.
        if (subnet > 0)
            lineEditSubnetId->setText(QString::number(subnet));
        if (device > 0)
            lineEditDeviceId->setText(QString::number(device));
        if (!mac.isEmpty())
            selectOrAppend(comboBoxMac, mac);
        lineEditPassword->setText(password);
        if (type == 2)
            radioButtonDomain->setChecked(true);
        else if (type == 1)
            radioButtonServerIp->setChecked(true);
        else
            radioButtonDisable->setChecked(true);
        // The table holds the address, while the list shows aliases. A known address selects its
        // alias; an unknown one is appended and shown as it is.
        if (!staticServer.isEmpty()) {
            QString alias;
            if (getTextFromDb("select alias from tbl_server_ip where ip=?", {staticServer}, "alias", alias))
                comboBoxServerIp->setCurrentIndex(
                    comboBoxServerIp->findText(alias, Qt::MatchExactly | Qt::MatchCaseSensitive));
            else
                selectOrAppend(comboBoxServerIp, staticServer);
        }
        if (!staticDomain.isEmpty())
            selectOrAppend(comboBoxDomain, staticDomain);
        lineEditRouterDomain->setText(domainName);
    }
    // Needed because setChecked above emits no clicked signal. It must come before setLocked,
    // since it enables the box of the chosen mode and the lock has to have the last word.
    radioButtonServerStyle_clicked();
    setLocked(true);
    initializing = wasInitializing;
}

void PageSettingNetwork::getHostIp()
{
    comboBoxHostAddress->clear();
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            const QHostAddress address = entry.ip();
            // Keeps IPv4 addresses only and leaves out the local host address.
            if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isNull()
                || address == QHostAddress(QHostAddress::LocalHost))
                continue;
            comboBoxHostAddress->addItem(address.toString());
        }
    }
    // If the address in use is no longer present, the first entry stays selected.
    const int index = comboBoxHostAddress->findText(gl_host_ip, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        comboBoxHostAddress->setCurrentIndex(index);
}

// Serves the project box and the MAC box; the sender decides which. Changes made by code while
// lists are filled, and a cleared selection, are ignored.
void PageSettingNetwork::comboBoxChange(int index)
{
    if (index < 0 || initializing)
        return;
    if (sender() == comboBoxProject) {
        const QString name = comboBoxProject->currentText();
        QString current;
        getCurrentProject(current);
        // Choosing the project that is already current needs no switch and keeps the inputs as
        // they are.
        if (name == current)
            return;
        if (!switchToProject(name)) {
            // Refused or cancelled: show the project that stays current.
            initializing = true;
            // Done under initializing so that putting the old selection back does not enter this
            // slot's work again.
            comboBoxProject->setCurrentIndex(
                comboBoxProject->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
            initializing = false;
            return;
        }
        // The other project's link reaches another gateway.
        forgetGatewayPort();
        getNetworkSetting();
        return;
    }
    if (sender() == comboBoxMac) {
        const QString mac = comboBoxMac->currentText();
        if (mac.isEmpty())
            return;
        // A known MAC address brings its stored password along; for one without a record the typed
        // password stays.
        QString password;
        if (getTextFromDb("select password from tbl_ip_port_mac where ip_port_mac=?", {mac}, "password",
                          password))
            lineEditPassword->setText(password);
    }
}

void PageSettingNetwork::textChanged(QString text)
{
    // Typing 300 sets 255, which calls the slot again and passes. An empty text converts to 0 and
    // is left as it is.
    auto* edit = qobject_cast<QtMaterialLineEdit*>(sender());
    if (edit && text.toInt(nullptr, 10) > 255)
        edit->setText("255");
}

void PageSettingNetwork::radioButtonServerStyle_clicked()
{
    const bool server = radioButtonServerIp->isChecked();
    const bool domain = radioButtonDomain->isChecked();
    // With Disable chosen neither branch of visibility applies: the box shown last stays in place
    // and is only disabled, so the layout does not move.
    if (server || domain) {
        comboBoxServerIp->setVisible(server);
        comboBoxDomain->setVisible(domain);
    }
    comboBoxServerIp->setEnabled(server);
    comboBoxDomain->setEnabled(domain);
}

bool PageSettingNetwork::eventFilter(QObject* watched, QEvent* event)
{
    // The filter gets the press before a disabled input drops it. The cast gives null for anything
    // but a widget, and the list contains no null.
    if (event->type() == QEvent::MouseButtonPress && !unlocked
        && lockableInputs().contains(qobject_cast<QWidget*>(watched))) {
        const UnlockOnPress::Outcome outcome = unlockOnPress.ask();
        // Swallowed, so that a second press while the question is open has no effect.
        if (outcome == UnlockOnPress::AlreadyAsking)
            return true;
        if (outcome == UnlockOnPress::Unlocked)
            setLocked(false);
    }
    return MyDialog::eventFilter(watched, event);
}

// Counts the non-empty pieces between the dashes and wants exactly eight: a text with only three
// pieces is refused, and doubled dashes add nothing to the count.
bool PageSettingNetwork::isValidIpMacAddress(QString text)
{
    if (text.isEmpty())
        return false;
    int parts = 0;
    for (const QString& part : text.split('-'))
        if (!part.isEmpty())
            ++parts;
    return parts == 8;
}

// Empty text gives 0, the value stored for an id that is not set.
int PageSettingNetwork::inputValue(QtMaterialLineEdit* edit) const { return edit->text().toInt(nullptr, 10); }

// Returns the bare alias if the text is a listed entry marked as having no address, otherwise an
// empty string. Callers use the result both as the test and as the name in their notice.
QString PageSettingNetwork::serverWithoutAddress(const QString& text) const
{
    const int index = comboBoxServerIp->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return index < 0 ? QString() : comboBoxServerIp->itemData(index, kNoAddressRole).toString();
}

// Only informs the user; the selection stays, and it is the Save button that refuses it.
void PageSettingNetwork::serverChosen(int index)
{
    if (index < 0 || initializing)
        return;
    const QString alias = comboBoxServerIp->itemData(index, kNoAddressRole).toString();
    if (!alias.isEmpty())
        emit gl_socket.signalsInformation(tr("The server %1 has no address!").arg(alias));
}

// Turns the text of the server box into what is sent and stored. There are three cases: an entry
// marked as without address gives an empty string, a known alias gives its address, and any other
// text, such as a typed address, is returned unchanged.
QString PageSettingNetwork::serverAddressOf(QString text) const
{
    if (!serverWithoutAddress(text).isEmpty())
        return QString();
    QString ip;
    if (getTextFromDb("select ip from tbl_server_ip where alias=?", {text}, "ip", ip))
        return ip;
    return text;
}

bool PageSettingNetwork::save_config()
{
    QString mac = comboBoxMac->currentText();
    const QString serverText = serverAddressOf(comboBoxServerIp->currentText());
    const QString domainText = comboBoxDomain->currentText();
    // The same coding as the radio button ids: 0 for disabled, 1 for server address, 2 for domain.
    const int type = radioButtonServerIp->isChecked() ? 1 : (radioButtonDomain->isChecked() ? 2 : 0);
    // server_ip receives only the target of the chosen mode. The texts of both boxes are stored
    // besides in static_server_ip and static_domain, so the choice not in use is still there when
    // the page is loaded again.
    const QString serverAddress = type == 1 ? serverText : (type == 2 ? domainText : QString());
    const QString password = lineEditPassword->text();

    bool ok = true;
    if (!mac.isEmpty()) {
        if (isValidIpMacAddress(mac)) {
            // Year first and fixed width, so sorting the text sorts by time; getNetworkSetting
            // relies on this to list the latest MAC address first.
            const QString stamp = QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
            if (isRecordExist("select id from tbl_ip_port_mac where ip_port_mac=?", {mac}))
                ok = gl_sqlite3db.execDML("update tbl_ip_port_mac set password=?,update_time=? where ip_port_mac=?",
                                          {password, stamp, mac});
            else
                ok = gl_sqlite3db.execDML(
                    "insert into tbl_ip_port_mac(ip_port_mac,password,update_time) values(?,?,?)",
                    {mac, password, stamp});
        } else {
            // A malformed address is not recorded in the MAC table and is stored as empty in the
            // network row; the rest is still saved.
            mac.clear();
        }
    }
    // The call stands before && ok on purpose: it runs even if the MAC record failed, and the
    // result is true only if both succeeded. There is no condition, so the update applies to the
    // whole table.
    ok = gl_sqlite3db.execDML("update tbl_network set subnet_id=?,device_id=?,ip_port_mac=?,password=?,server_ip=?,"
                              "domain_name=?,server_type=?,static_server_ip=?,static_domain=?",
                              {inputValue(lineEditSubnetId), inputValue(lineEditDeviceId), mac, password,
                               serverAddress, lineEditRouterDomain->text(), type, serverText, domainText})
         && ok;
    getNetworkConfig();
    return ok;
}

void PageSettingNetwork::pushButtonSave_clicked()
{
    // A chosen relay server without an address is neither sent nor stored.
    const QString unaddressed =
        radioButtonServerIp->isChecked() ? serverWithoutAddress(comboBoxServerIp->currentText()) : QString();
    if (!unaddressed.isEmpty()) {
        emit gl_socket.signalsInformation(tr("The server %1 has no address!").arg(unaddressed));
        return;
    }
    OVUMessageBox box(tr("This save will also synchronize the modification of information in the device"), 500,
                      160, ovuMessageBoxCancelOk);
    // exec runs its own event loop, so closeForProject can run while the question is open. A count
    // that differs afterwards means the inputs are no longer this project's.
    const int closedBefore = projectsClosed;
    const int answer = box.exec();
    // The inputs belong to a project that closed while the question was open.
    if (projectsClosed != closedBefore)
        return;
    // Declining the question does not drop the edit: the values are stored locally and the gateway
    // is not contacted. The checks below apply only to the way through the gateway.
    if (answer != QDialog::Accepted) {
        if (!save_config()) {
            emit gl_socket.signalsInformation(tr("Failed to save the network settings!"));
            return;
        }
        emit gl_socket.signalsInformation(tr("Save successfully"));
        emit gl_socket.signalsPageIdChanged("Setting", "Setting", "", "");
        return;
    }
    if (lineEditSubnetId->text().isEmpty() || lineEditDeviceId->text().isEmpty()) {
        emit gl_socket.signalsInformation(tr("Please input subnet id and device id!"));
        return;
    }
    if (radioButtonServerIp->isChecked() && comboBoxServerIp->currentText().isEmpty()) {
        emit gl_socket.signalsInformation(tr("Please input server ip address!"));
        return;
    }
    if (radioButtonDomain->isChecked() && comboBoxDomain->currentText().isEmpty()) {
        emit gl_socket.signalsInformation(tr("Please input domain name!"));
        return;
    }
    const int length = lineEditPassword->text().length();
    // Empty or full length only; two characters, for example, are refused before anything is sent.
    if (length != 0 && length != 4) {
        emit gl_socket.signalsInformation(tr("The length of password is 4 characters,please input again!"));
        return;
    }
    // Must precede the choice of the step, because it resets step and tries and stops a read that
    // may still be running.
    stopRefresh();
    progressIndicator->startAnimation();
    beginExchange();
    // The gateway's relay port is sent back as it is: read it first unless it came from
    // this gateway.
    step = portGateway == exchangeGateway() ? Step::WriteInfo : Step::ReadPort;
    // Called directly so that the first request goes out at once and is counted. At the default
    // interval the repeats follow after 2 and 4 seconds, and the time-out is reported at 6
    // seconds.
    slotsSetNetwork();
    setTimer->start(g_exchangeInterval);
}

void PageSettingNetwork::beginExchange()
{
    // The address is fixed for the whole exchange: replies are compared with these two numbers, so
    // editing the inputs meanwhile does not redirect it.
    exchangeSubnet = quint8(inputValue(lineEditSubnetId));
    exchangeDevice = quint8(inputValue(lineEditDeviceId));
}

void PageSettingNetwork::forgetGatewayPort()
{
    // The port belongs to one gateway. With portGateway at -1 it counts as unknown, and the next
    // save begins by reading it.
    gatewayPort = 0;
    portGateway = -1;
}

void PageSettingNetwork::sendStep()
{
    // Sends without changing any state, so a timer can call it again for the same step. ReadInfo
    // and ReadPort send the same request; they differ only in what is done with the answer.
    switch (step) {
    case Step::ReadInfo:
    case Step::ReadPort:
        fn_network_getServerInfo(exchangeSubnet, exchangeDevice);
        break;
    case Step::ReadDomain:
        fn_network_getServerDomain(exchangeSubnet, exchangeDevice);
        break;
    case Step::WriteInfo: {
        const int mode = radioButtonServerIp->isChecked() ? 1 : (radioButtonDomain->isChecked() ? 2 : 0);
        // The alias is resolved to an address here, and gatewayPort is the value read earlier,
        // which is why this step may not come before the port is known.
        fn_network_setServerInfo(exchangeSubnet, exchangeDevice, serverAddressOf(comboBoxServerIp->currentText()),
                                 lineEditPassword->text(), gatewayPort, quint8(mode));
        break;
    }
    case Step::WriteDomain:
        fn_network_setServerDomain(exchangeSubnet, exchangeDevice, comboBoxDomain->currentText());
        break;
    case Step::None:
        break;
    }
}

void PageSettingNetwork::labelSearch_pressed()
{
    // Arms the page for one announcement; without it, joins seen on the bus leave the inputs
    // alone.
    joinArmed = true;
    emit gl_socket.signalsInformation(tr(kJoinText));
}

// Timer slot of a read, also called once directly at its start. tries counts the requests sent
// here: 0, 1 and 2 send, 3 ends the exchange.
void PageSettingNetwork::slotsGetNetwork()
{
    if (step == Step::None) {
        stopRefresh();
        return;
    }
    if (tries > 2) {
        progressIndicator->stopAnimation();
        getTimer->stop();
        // With the step cleared, a reply that arrives after the time-out is ignored.
        step = Step::None;
        emit gl_socket.signalsInformation(tr("Get Server Information (Time Out)!"));
        return;
    }
    sendStep();
    ++tries;
}

void PageSettingNetwork::slotsSetNetwork()
{
    if (step == Step::None) {
        stopRefresh();
        return;
    }
    if (tries > 2) {
        progressIndicator->stopAnimation();
        setTimer->stop();
        // Noted before the step is cleared, because a save can also fail in its opening read and
        // the notice differs for that.
        const bool reading = step == Step::ReadPort;
        step = Step::None;
        emit gl_socket.signalsInformation(reading ? tr("Get Server Information (Time Out)!")
                                                  : tr("Save Server Information (Time Out)!"));
        return;
    }
    // A step entered from a reply was sent once by the reply handler with tries at 0. It can
    // therefore go out up to three more times from here, and the first repeat may come early, as
    // the timer is not restarted.
    sendStep();
    ++tries;
}

void PageSettingNetwork::dataIsComming(quint8* recvBuff, qlonglong recvLength)
{
    if (!recvBuff || recvLength <= 0 || !isVisible())
        return;
    quint8 buffer[Frame::kBufferSize];
    // The zeroed copy gives the fixed offsets below defined bytes to read even if the frame is
    // short; a longer frame is cut to the buffer size.
    std::memset(buffer, 0, sizeof buffer);
    const qlonglong n = qMin<qlonglong>(recvLength, Frame::kBufferSize);
    std::memcpy(buffer, recvBuff, size_t(n));
    if (!gl_socket.checkRecvBuff_0xAAAA(buffer, n))
        return;
    // The opcode has its high byte first: 0x12, 0x34 reads as 0x1234. The content length below is
    // the smaller of the declared and the received size: a length byte of 24 gives 13, and 40
    // received bytes give 13 as well, while 30 received bytes would leave only 3.
    const quint16 opcode = quint16((buffer[21] << 8) | buffer[22]);
    // Content bytes that arrived (the CRC's two bytes follow them).
    const int contentLength = int(qMax<qlonglong>(0, qMin<qlonglong>(buffer[16] - 11, n - 27)));
    if (opcode == Opcode::extendedCommandReply) {
        // Only the awaited reply of a running exchange, from the gateway it talks to.
        if (step == Step::None || buffer[17] != exchangeSubnet || buffer[18] != exchangeDevice)
            return;
        takeExtendedReply(buffer, contentLength);
    } else if (opcode == Opcode::deviceJoinAnnouncement) {
        // The length byte, the armed flag, the type byte and the received size must all fit. The
        // 60 bytes cover the offsets up to 57 that takeJoin reads.
        if (buffer[16] < 32 || !joinArmed || (buffer[45] != 0xFB && buffer[45] != 0xFC) || n < 60)
            return;
        takeJoin(buffer);
    }
}

// Advances the exchange by one reply. A reply must carry the code that belongs to the current
// step; each success resets tries and sends the next request, so the next step starts with a fresh
// count. A refusal stops the exchange with a notice, while a reply that is too short is ignored
// and left to the timer to ask for again.
void PageSettingNetwork::takeExtendedReply(const quint8* buffer, int contentLength)
{
    const quint8* content = buffer + 25;
    if (contentLength < 2)
        return;
    quint8 expected = 0;
    switch (step) {
    case Step::ReadInfo:
    case Step::ReadPort:
        expected = 0x08;
        break;
    case Step::ReadDomain:
        expected = 0xBC;
        break;
    case Step::WriteInfo:
        expected = 0x09;
        break;
    case Step::WriteDomain:
        expected = 0xBD;
        break;
    case Step::None:
        return;
    }
    // Drops a late reply to a step already passed, for instance a second 0x08 caused by a repeated
    // request.
    if (content[0] != expected)
        return;
    switch (content[0]) {
    case 0x08: {
        if (content[1] != kOk) {
            stopRefresh();
            emit gl_socket.signalsInformation(tr("Failed To Get Server Information!"));
            return;
        }
        // The mode in byte 12 is the last one read, so 13 bytes are needed.
        if (contentLength < 13)
            return;
        // High byte first: 0x17, 0x70 gives 6000.
        const quint16 port = quint16((content[6] << 8) | content[7]);
        if (step == Step::ReadPort) {
            // Before a write: only the port is taken, the inputs stay as typed.
            gatewayPort = port;
            portGateway = exchangeGateway();
            tries = 0;
            // setTimer keeps running from the start of the save, so the write is repeated by it if
            // no answer comes.
            step = Step::WriteInfo;
            sendStep();
            return;
        }
        const QString address =
            QString("%1.%2.%3.%4").arg(content[2]).arg(content[3]).arg(content[4]).arg(content[5]);
        // The password ends at its first zero byte.
        QString password;
        // At most four characters from bytes 8 to 11; the bytes a, b, 0, d give "ab".
        for (int i = 8; i < 12 && content[i] != 0; ++i)
            password.append(QChar(content[i]));
        // What the gateway reports passes the checks that typing it would.
        if (!acceptsInput(comboBoxServerIp->lineEdit(), address) || !acceptsInput(lineEditPassword, password)) {
            // The check comes before any input is touched, so a refused report leaves the page as
            // it was.
            stopRefresh();
            emit gl_socket.signalsInformation(tr("Failed To Get Server Information!"));
            return;
        }
        // Remembered along with its gateway: a save to the same one can then skip the ReadPort
        // step.
        gatewayPort = port;
        portGateway = exchangeGateway();
        lineEditPassword->setText(password);
        if (content[12] == 1)
            radioButtonServerIp->setChecked(true);
        else if (content[12] == 2)
            radioButtonDomain->setChecked(true);
        else
            radioButtonDisable->setChecked(true);
        QString alias;
        if (getTextFromDb("select alias from tbl_server_ip where ip=?", {address}, "alias", alias))
            comboBoxServerIp->setCurrentIndex(
                comboBoxServerIp->findText(alias, Qt::MatchExactly | Qt::MatchCaseSensitive));
        else
            selectOrAppend(comboBoxServerIp, address);
        // setChecked has emitted no clicked signal, so the matching box is shown and enabled by
        // hand.
        radioButtonServerStyle_clicked();
        tries = 0;
        step = Step::ReadDomain;
        sendStep();
        break;
    }
    case 0x09:
        if (content[1] != kOk) {
            stopRefresh();
            emit gl_socket.signalsInformation(tr("Failed To Save Server Information!"));
            return;
        }
        tries = 0;
        // The domain is written after the info whichever mode is chosen; the save is complete only
        // when this step is confirmed too.
        step = Step::WriteDomain;
        sendStep();
        break;
    case 0xBC: {
        // Two leading bytes and the 48 of the domain field make 50.
        if (content[1] != 0x01 || contentLength < 50)
            return;
        const QByteArray field(reinterpret_cast<const char*>(content + 2), 48);
        QString domain;
        // A field made up of 0xFF throughout is taken as no domain and gives an empty text.
        // Otherwise the text ends at the first zero byte, or fills all 48 bytes if there is none.
        if (field != QByteArray(48, char(0xFF))) {
            const int end = field.indexOf('\0');
            domain = QString::fromUtf8(end < 0 ? field : field.left(end));
        }
        if (!acceptsInput(comboBoxDomain->lineEdit(), domain)) {
            stopRefresh();
            emit gl_socket.signalsInformation(tr("Failed To Get Server Information!"));
            return;
        }
        if (domain.isEmpty()) {
            // No domain set in the gateway: nothing chosen, no blank entry.
            comboBoxDomain->setCurrentIndex(-1);
            comboBoxDomain->setEditText(QString());
        } else {
            selectOrAppend(comboBoxDomain, domain);
        }
        // The read ends here with the inputs filled; nothing is stored until the user saves.
        stopRefresh();
        break;
    }
    case 0xBD:
        if (content[1] != 0x01 || contentLength < 3)
            return;
        if (content[2] == kOk) {
            // Stopped before saving, so the timer cannot repeat the last write. Only now, with
            // both writes confirmed, are the settings stored locally; a failure along the way
            // leaves the database as it was.
            stopRefresh();
            if (!save_config()) {
                emit gl_socket.signalsInformation(tr("Failed to save the network settings!"));
                return;
            }
            emit gl_socket.signalsInformation(tr("Synchronize successfully"));
            emit gl_socket.signalsPageIdChanged("Setting", "Setting", "", "");
        } else {
            stopRefresh();
            emit gl_socket.signalsInformation(tr("Failed To Save Domain Name!"));
        }
        break;
    default:
        break;
    }
}

void PageSettingNetwork::takeJoin(const quint8* buffer)
{
    // One press on the search label accepts one device; later announcements are ignored until it
    // is pressed again.
    joinArmed = false;
    // Keeps comboBoxChange from loading a stored password for the announced MAC address; the
    // password comes from the gateway's own reply.
    initializing = true;
    lineEditSubnetId->setText(QString::number(buffer[17]));
    lineEditDeviceId->setText(QString::number(buffer[18]));
    QStringList pieces;
    // Each byte becomes two upper-case hex digits, so 10 gives 0A; joined with dashes, the eight
    // pieces match the input mask.
    for (int i = 50; i < 58; ++i)
        pieces << QString("%1").arg(buffer[i], 2, 16, QChar('0')).toUpper();
    selectOrAppend(comboBoxMac, pieces.join('-'));
    initializing = false;
    // Also ends a save that is still running, since both kinds of exchange share the same step and
    // counter.
    stopRefresh();
    progressIndicator->startAnimation();
    // Reads the address from the inputs and so must follow the lines that set them.
    beginExchange();
    step = Step::ReadInfo;
    // Sends the first request at once and counts it; the timer then takes care of the repeats.
    slotsGetNetwork();
    getTimer->start(g_exchangeInterval);
}
