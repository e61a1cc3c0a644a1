// The network settings page: local saves, the lock, the project switch, and the gateway's
// server settings read and written through the simulated gateway on loopback.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialRadioButton.h"
#include "security/SecurityUnlockDlg.h"
#include "settings/PageSettingNetwork.h"
#include "shell/OVUMessageBox.h"
#include "shell/UnlockDlg.h"
#include "sim/SimGateway.h"
#include "store/DatabaseCloning.h"
#include "store/ProjectList.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "support/HandTicks.h"
#include "support/QuietBus.h"
#include "support/TestProject.h"

namespace
{
// Bus device number of the main simulated gateway. The second gateway sits at kGateway + 1, that
// is 91, so both numbers have to stay free in the test subnet and fit the one byte that a frame
// has for a device.
const int kGateway = 90;
const char* const kFar = "Far Project";

// What the page's exchange runs when another project is picked.
enum class Flow { WriteReadingPort, WriteWritingDomain, ReadReadingInfo, ReadReadingDomain, SearchArmed };

// The column name goes into the SQL text as it is, so pass only fixed column names. The result of
// getTextFromDb is dropped and text starts empty, so a test that expects an empty string can't
// tell an empty column from a failed read.
QString networkText(const QString& column)
{
    QString text;
    getTextFromDb("select " + column + " from tbl_network", column, text);
    return text;
}

// The whole network row, as text.
QString networkRow()
{
    QStringList values;
    // Tests take this text before and after an action and compare the two. A column that isn't in
    // this list can change without any of them noticing, so a new column of the network row
    // belongs here too.
    for (const char* column : {"subnet_id", "device_id", "ip_port_mac", "password", "server_ip", "domain_name",
                               "server_type", "static_server_ip", "static_domain"})
        values << networkText(column);
    return values.join('|');
}

// A domain-read reply carrying text.
QByteArray domainReply(const QByteArray& text)
{
    // Two lead bytes, then the text filled with zero bytes to 48. "relay.evil" has 10 characters
    // and gets 38 zeros, which makes 50 bytes of content. leftJustified doesn't cut here, so a
    // text longer than 48 would make the reply longer.
    return QByteArray::fromHex("bc01") + text.leftJustified(48, '\0');
}

// A server-information read reply: address, port, password bytes, mode.
QByteArray serverInfoReply(const QByteArray& address, quint16 port, const QByteArray& password, quint8 mode)
{
    // The address and password are appended unchanged, so the caller must hand over four bytes for
    // each to get the 13-byte content used in these tests. The port goes high byte first: 8090 is
    // 0x1F9A and becomes 1F 9A.
    QByteArray b = QByteArray::fromHex("08f8") + address;
    b.append(char(port >> 8)).append(char(port & 0xFF));
    return b + password + char(mode);
}

// QApplication::allWidgets also returns hidden widgets, so the visibility test is what separates
// an open dialog from one that was closed but not yet destroyed. The order of the result has no
// meaning.
QList<UnlockDlg*> openUnlockDialogs()
{
    QList<UnlockDlg*> list;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* dialog = qobject_cast<UnlockDlg*>(widget); dialog && dialog->isVisible())
            list << dialog;
    return list;
}

// Sets the exchange period for one test and puts the short one back.
struct ExchangeInterval
{
    // The period is static and outlives the page, so it is put back in the destructor, which also
    // runs when a failed check returns from the test early. It restores the fixed 250 ms that
    // initTestCase sets, not the previous value: change both together, and don't nest these
    // objects.
    explicit ExchangeInterval(int ms) { PageSettingNetwork::setExchangeInterval(ms); }
    ~ExchangeInterval() { PageSettingNetwork::setExchangeInterval(250); }
};
} // namespace

// Needed so that Flow can be a test data column and be fetched with QFETCH. The macro specialises
// a Qt template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Flow)

class TestPageNetwork : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the private slots by itself: initTestCase and cleanupTestCase once, init and
    // cleanup around each test and around each row of its _data slot. Every row thus starts with a
    // new page and a reset gateway, while the database and the projects carry over.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void cancelSavesLocallyWithoutChecks();
    void macHistoryInsertsThenUpdates();
    void aliasIsStoredAsItsAddress();
    void addressesAreCappedAndDigitsOnly();
    void inputsStayLockedUntilUnlocked();
    void synchronisingSaveChecksItsInputs_data();
    void synchronisingSaveChecksItsInputs();
    void joinReadsTheGatewaySettings();
    void joinIsTakenOnlyWhenArmed();
    void synchronisingSaveWritesTheGateway();
    void unansweredWriteTimesOutAndSavesNothing();
    void refusedDomainWriteSavesNothing();
    void synchronisingSaveSendsBackTheGatewayPort_data();
    void synchronisingSaveSendsBackTheGatewayPort();
    void eachGatewayGetsItsOwnPortBack_data();
    void eachGatewayGetsItsOwnPortBack();
    void unaskedOrMalformedRepliesChangeNothing_data();
    void unaskedOrMalformedRepliesChangeNothing();
    void relayServerWithoutAddressSendsNothing();
    void oneUnlockDialogTakesTheKeyboard();
    void projectSwitchEndsTheExchange_data();
    void projectSwitchEndsTheExchange();
    void questionOutlivedByItsProjectDoesNothing_data();
    void questionOutlivedByItsProjectDoesNothing();
    void switchToLegalProject();
    void switchToDamagedProjectMovesItAside();
    void isValidMac_data();
    void isValidMac();

private:
    // These helpers are not slots, because Qt Test would otherwise run those without parameters as
    // tests. A failed QVERIFY inside one returns from the helper only, so callers that depend on
    // the outcome check QTest::currentTestFailed afterwards.
    void enter();
    void sendJoin(const QByteArray& mac, quint8 kind = 0xFB);
    void sendReply(const QByteArray& content, quint8 device);
    void addLegalProject(const QString& name);
    // The other project of the switch tests, with a network row of its own; its row as text.
    QString addFarProject();
    void synchronise(int device);
    QStringList notices() const;

    TestProject* project = nullptr;
    // State shared with the simulated device: tests set here what the gateway answers and read
    // here what the page wrote to it. Assign through the pointer to reset it; pointing it at a new
    // object would cut the tests off from the device.
    std::shared_ptr<SimGatewayState> gateway;
    std::shared_ptr<SimGatewayState> secondGateway; // at kGateway + 1
    PageSettingNetwork* page = nullptr;
    QSignalSpy* spy = nullptr;
};

void TestPageNetwork::initTestCase()
{
    // The project brings the bus and the database, so it comes before the gateways, which are
    // installed on devices of that bus, and before the alias row that the relay tests look up by
    // its name.
    project = new TestProject;
    gateway = installGateway(project->bus().addDevice(TestProject::kSubnet, kGateway));
    secondGateway = installGateway(project->bus().addDevice(TestProject::kSubnet, kGateway + 1));
    PageSettingNetwork::setExchangeInterval(250);
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_server_ip(alias,ip) values(?,?)",
                                 {QString("Relay Test"), QString("127.0.0.9")}));
}

void TestPageNetwork::cleanupTestCase()
{
    gateway.reset();
    secondGateway.reset();
    delete project;
    project = nullptr;
}

void TestPageNetwork::init()
{
    // Answers queued by a test that never opened its dialog would otherwise be taken by the first
    // dialog of the next test.
    OVUMessageBox::clearAnswers();
    UnlockDlg::clearAnswers();
    project->bus().device(TestProject::kSubnet, kGateway)->setSilent(false);
    *gateway = SimGatewayState();
    // The values that a join or a port read gets back unless a test changes them. Mode 1 makes the
    // page select the server address radio, and the last address byte 0a is shown as 10.
    gateway->address = QByteArray::fromHex("7f00000a");
    gateway->port = 6010;
    gateway->password = "ab12";
    gateway->mode = 1;
    gateway->domain = "relay.test";
    page = new PageSettingNetwork("Network Setting", "Network Setting");
    page->resize(800, 900);
    page->show();
    // The spy is connected before the page is entered, so a notice given during entry is recorded
    // too. Tests that compare the whole list of notices therefore also prove that entry itself was
    // silent.
    spy = new QSignalSpy(&gl_socket, &BroadcastSocket::signalsInformation);
    enter();
}

void TestPageNetwork::cleanup()
{
    // Let a running exchange end and its late replies arrive before the next page exists.
    QTRY_VERIFY_WITH_TIMEOUT(!page->isExchangeRunning(), 5000);
    // The order matters: the exchange ends first, then the bus goes quiet, and only then do the
    // spy and the page go. A test that slowed the ticks has to end its exchange itself, as the
    // wait above lasts just five seconds.
    QVERIFY(waitForQuietBus(project->bus()));
    delete spy;
    delete page;
    page = nullptr;
}

// Stands for a visit to the page. The tests rely on its effects: the inputs are loaded again from
// the database, the lock closes, the project list is refilled and a running exchange ends, so
// inputs have to be set after this call.
void TestPageNetwork::enter() { emit gl_socket.signalsPageEnter(); }

QStringList TestPageNetwork::notices() const
{
    // The first argument of each recorded signal, in order of arrival, since init or the last
    // spy->clear().
    QStringList list;
    for (const auto& args : *spy)
        list << args.first().toString();
    return list;
}

void TestPageNetwork::sendJoin(const QByteArray& mac, quint8 kind)
{
    // The frame goes from the simulator's socket to the program's own UDP port, so it takes the
    // real receive path and arrives later, through the event loop. Callers must wait before they
    // look at the page. The page takes kinds 0xFB and 0xFC, but not 0xFD.
    BusSimulator& bus = project->bus();
    QVERIFY(bus.sendRaw(deviceJoinAnnouncement(SimFrame::hostBytes(bus.address()), TestProject::kSubnet, kGateway,
                                               mac, kind),
                        QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
}

// An extended-command reply from the gateway's bus address (or another device's) to all.
void TestPageNetwork::sendReply(const QByteArray& content, quint8 device)
{
    // The content must already begin with its lead bytes, as domainReply and serverInfoReply build
    // it. The sending device is a parameter so that a test can also let the wrong device answer.
    BusSimulator& bus = project->bus();
    QVERIFY(bus.sendRaw(SimFrame::command(SimFrame::hostBytes(bus.address()), TestProject::kSubnet, device, 0x0000,
                                          Opcode::extendedCommandReply, 0xFF, 0xFF, content),
                        QHostAddress(QHostAddress::LocalHost), gl_socket.udpLocalPort()));
}

// A project with a database of its own; the test project stays current.
void TestPageNetwork::addLegalProject(const QString& name)
{
    QVERIFY(addProject(name));
    QVERIFY(QDir().mkpath(projectFolderPath(name)));
    QVERIFY(addDatabase(projectDatabasePath(name)));
    // The shared connection is closed, the default project made current again and the connection
    // pointed back at its file. Without these steps the next query could land in the new project's
    // database.
    gl_sqlite3db.close();
    QVERIFY(setCurrentProject(kDefaultProjectName));
    gl_sqlite3db.setDbName(project->databasePath());
}

QString TestPageNetwork::addFarProject()
{
    // The project outlives the data row that made it, so it is built once. Later rows find it in
    // the list and get its network row from this static text.
    static QString row;
    if (isProjectExist(kFar))
        return row;
    addLegalProject(kFar);
    gl_sqlite3db.setDbName(projectDatabasePath(kFar));
    const bool written = gl_sqlite3db.execDML(
        "update tbl_network set subnet_id=3,device_id=33,password='np77',server_ip='10.9.9.9',"
        "domain_name='far.router',server_type=1,static_server_ip='10.9.9.9',static_domain='far.relay'");
    // This has to be read while the connection still points at the other project. Two lines
    // further down the same call would return the test project's row.
    row = networkRow();
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(project->databasePath());
    enter(); // lists it
    // An empty string tells the caller that the update failed; the caller checks for it before it
    // goes on.
    return written ? row : QString();
}

// A synchronising save to the gateway at device; ticks only once the bus went quiet.
void TestPageNetwork::synchronise(int device)
{
    // A test may synchronise twice, and the notice of the first save stays in the list. Waiting
    // for the count to rise above this number makes the second call wait for its own success: with
    // one notice already there, it needs two.
    const int before = notices().count("Synchronize successfully");
    page->subnetEdit()->setText(QString::number(TestProject::kSubnet));
    page->deviceEdit()->setText(QString::number(device));
    // The answer is queued before the save, because the save asks its question at once and would
    // otherwise wait for a user.
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    page->pushButtonSave_clicked();
    // The test calls the tick slot itself in place of the page's timer, so a slow machine can't
    // cause a repeat while an answer is still on its way. If it fails, the message shows all
    // notices so far.
    QVERIFY2(tickUntil(project->bus(), [&] { return notices().count("Synchronize successfully") > before; },
                       [this] { page->slotsSetNetwork(); }, 2),
             qPrintable(notices().join('\n')));
}

void TestPageNetwork::cancelSavesLocallyWithoutChecks()
{
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    // Empty ids and a one-character password would both be refused by a synchronising save.
    // Answering Cancel saves to the database only and skips those checks.
    page->subnetEdit()->setText("");
    page->deviceEdit()->setText("");
    page->routerDomainEdit()->setText("router.test");
    page->passwordEdit()->setText("x");
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    page->pushButtonSave_clicked();
    QCOMPARE(notices(), QStringList{"Save successfully"});
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.first().first().toString(), QString("Setting"));
    // An empty id is stored as 0, and on the next entry 0 is shown as an empty field again. The
    // two checks after enter() below cover the way back.
    QCOMPARE(networkText("subnet_id"), QString("0"));
    QCOMPARE(networkText("domain_name"), QString("router.test"));
    // The save also refreshes the global copy of the router domain, not just the database column.
    QCOMPARE(gl_domain_name, QString("router.test"));
    QCOMPARE(networkText("server_type"), QString("0"));
    QCOMPARE(networkText("server_ip"), QString());

    enter();
    QVERIFY(page->subnetEdit()->text().isEmpty());
    QVERIFY(page->deviceEdit()->text().isEmpty());
    QCOMPARE(page->routerDomainEdit()->text(), QString("router.test"));
}

void TestPageNetwork::macHistoryInsertsThenUpdates()
{
    // The history starts empty so that the counts below are exact: the first save adds a row and
    // gives 1, and the second save of the same MAC changes that row's password and still gives 1.
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_ip_port_mac"));
    page->macCombo()->setEditText("01-02-03-04-05-06-07-08");
    page->passwordEdit()->setText("pw12");
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    page->pushButtonSave_clicked();
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_ip_port_mac", "n"), 1);
    QCOMPARE(networkText("ip_port_mac"), QString("01-02-03-04-05-06-07-08"));

    enter();
    page->macCombo()->setEditText("01-02-03-04-05-06-07-08");
    page->passwordEdit()->setText("pw34");
    // Closing the question without a choice has the same effect here as Cancel: the inputs are
    // saved locally.
    OVUMessageBox::answerNext(OVUMessageBox::AnswerClose);
    page->pushButtonSave_clicked();
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_ip_port_mac", "n"), 1);
    QString password;
    QVERIFY(getTextFromDb("select password from tbl_ip_port_mac", "password", password));
    QCOMPARE(password, QString("pw34"));

    // A partly typed MAC is stored empty and leaves the history alone.
    enter();
    page->macCombo()->setEditText("01-02-03");
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    page->pushButtonSave_clicked();
    QCOMPARE(networkText("ip_port_mac"), QString());
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_ip_port_mac", "n"), 1);

    // Picking a remembered MAC fills its password.
    enter();
    // Emptied first, so that the password seen afterwards can only come from the history row.
    page->passwordEdit()->clear();
    page->macCombo()->setCurrentIndex(page->macCombo()->findText("01-02-03-04-05-06-07-08"));
    QCOMPARE(page->passwordEdit()->text(), QString("pw34"));
}

void TestPageNetwork::aliasIsStoredAsItsAddress()
{
    page->serverIpRadio()->click();
    // The combo shows the alias, but both address columns get the address behind it. On the next
    // entry the stored address is looked up among the aliases again, which brings the name back
    // into the combo.
    page->serverIpCombo()->setCurrentIndex(page->serverIpCombo()->findText("Relay Test"));
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    page->pushButtonSave_clicked();
    QCOMPARE(networkText("static_server_ip"), QString("127.0.0.9"));
    QCOMPARE(networkText("server_ip"), QString("127.0.0.9"));
    QCOMPARE(networkText("server_type"), QString("1"));
    enter();
    QVERIFY(page->serverIpRadio()->isChecked());
    QCOMPARE(page->serverIpCombo()->currentText(), QString("Relay Test"));

    // A typed address that no alias has is listed on the next visit.
    page->serverIpCombo()->setEditText("127.0.0.77");
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    page->pushButtonSave_clicked();
    enter();
    QCOMPARE(page->serverIpCombo()->currentText(), QString("127.0.0.77"));
    QVERIFY(page->serverIpCombo()->findText("Relay Test") >= 0);

    // "Disable" stores no server address but keeps the combo texts.
    page->disableRadio()->click();
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    page->pushButtonSave_clicked();
    QCOMPARE(networkText("server_ip"), QString());
    QCOMPARE(networkText("static_server_ip"), QString("127.0.0.77"));
    QCOMPARE(networkText("server_type"), QString("0"));
}

void TestPageNetwork::addressesAreCappedAndDigitsOnly()
{
    // The lock is opened first because key presses don't change a disabled line edit. setText
    // works either way, which is why other tests fill the locked fields without unlocking.
    UnlockDlg::answerNext("kub304");
    QTest::mousePress(page->deviceEdit(), Qt::LeftButton);
    QVERIFY(page->isUnlocked());
    QTest::keyClicks(page->subnetEdit(), "300");
    // Set as a whole, 300 is over the limit and becomes 255. The limit itself, 255, is kept as it
    // is.
    page->subnetEdit()->setText("300");
    QCOMPARE(page->subnetEdit()->text(), QString("255"));
    page->deviceEdit()->setText("255");
    QCOMPARE(page->deviceEdit()->text(), QString("255"));
    page->deviceEdit()->clear();
    page->deviceEdit()->setFocus();
    // The minus sign is refused and the digit after it accepted, so "-7" leaves "7".
    QTest::keyClicks(page->deviceEdit(), "-7");
    QCOMPARE(page->deviceEdit()->text(), QString("7"));
}

void TestPageNetwork::inputsStayLockedUntilUnlocked()
{
    QVERIFY(!page->isUnlocked());
    QVERIFY(!page->subnetEdit()->isEnabled());
    QVERIFY(!page->serverIpCombo()->isEnabled());

    // A press on a locked input asks for the password. A wrong one leaves the page locked, and the
    // next press asks again, so the second answer is queued only after the first was used.
    UnlockDlg::answerNext("wrong");
    QTest::mousePress(page->subnetEdit(), Qt::LeftButton);
    QVERIFY(!page->isUnlocked());

    UnlockDlg::answerNext("kub304");
    QTest::mousePress(page->subnetEdit(), Qt::LeftButton);
    QVERIFY(page->isUnlocked());
    QVERIFY(page->subnetEdit()->isEnabled());
    QVERIFY(page->serverIpCombo()->isEnabled()); // all nine, whatever radio

    // The unlock lasts for one visit: entering the page again closes the lock.
    enter();
    QVERIFY(!page->isUnlocked());
}

void TestPageNetwork::synchronisingSaveChecksItsInputs_data()
{
    QTest::addColumn<QString>("subnet");
    // Index into the radios array of the test: 0 is disable, 1 the server address, 2 the domain
    // name.
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("relay");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("notice");
    // Only the subnet is empty in this row, as the test fills in the device, so one missing id is
    // enough for the refusal.
    QTest::newRow("no address") << "" << 0 << "" << "" << "Please input subnet id and device id!";
    QTest::newRow("no server") << "1" << 1 << "" << "" << "Please input server ip address!";
    QTest::newRow("no domain") << "1" << 2 << "" << "" << "Please input domain name!";
    QTest::newRow("short password") << "1" << 0 << "" << "abc"
                                    << "The length of password is 4 characters,please input again!";
}

void TestPageNetwork::synchronisingSaveChecksItsInputs()
{
    QFETCH(QString, subnet);
    QFETCH(int, radio);
    QFETCH(QString, relay);
    QFETCH(QString, password);
    QFETCH(QString, notice);
    page->subnetEdit()->setText(subnet);
    page->deviceEdit()->setText(QString::number(kGateway));
    QtMaterialRadioButton* radios[] = {page->disableRadio(), page->serverIpRadio(), page->domainRadio()};
    // click() does nothing on a disabled button, so this works only because the radios stay
    // enabled while the page is locked.
    radios[radio]->click();
    page->serverIpCombo()->setEditText(relay);
    page->domainCombo()->setEditText(relay);
    page->passwordEdit()->setText(password);
    project->bus().clearReceived();
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    page->pushButtonSave_clicked();
    QCOMPARE(notices(), QStringList{notice});
    QVERIFY(!page->isExchangeRunning());
    // Waiting for a quiet bus gives a frame that was wrongly sent the time to arrive. Counting
    // right after the click could find 0 simply because it came too early.
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
}

void TestPageNetwork::joinReadsTheGatewaySettings()
{
    // Pressing the search icon arms the page for one announcement. The announcement fills in
    // subnet, device and MAC, disarms the page and starts the read of the gateway's settings.
    page->labelSearch_pressed();
    QVERIFY(page->isJoinArmed());
    sendJoin(QByteArray::fromHex("0a1b2c3d4e5f6071"));
    QTRY_COMPARE(page->subnetEdit()->text(), QString::number(TestProject::kSubnet));
    QCOMPARE(page->deviceEdit()->text(), QString::number(kGateway));
    QCOMPARE(page->macCombo()->currentText(), QString("0A-1B-2C-3D-4E-5F-60-71"));
    QVERIFY(!page->isJoinArmed());
    // The domain is the last step of the read, so once it has arrived the address, password, mode
    // and port from the step before can be compared without waiting.
    QTRY_COMPARE(page->domainCombo()->currentText(), QString("relay.test"));
    QCOMPARE(page->serverIpCombo()->currentText(), QString("127.0.0.10"));
    QCOMPARE(page->passwordEdit()->text(), QString("ab12"));
    QVERIFY(page->serverIpRadio()->isChecked());
    QCOMPARE(int(page->port()), 6010);
    QTRY_VERIFY(!page->isExchangeRunning());
    QVERIFY(!notices().contains("Get Server Information (Time Out)!"));
    // Nothing was written to the database by the read.
    QVERIFY(!isRecordExist("select id from tbl_ip_port_mac where ip_port_mac=?", {QString("0A-1B-2C-3D-4E-5F-60-71")}));
}

void TestPageNetwork::joinIsTakenOnlyWhenArmed()
{
    sendJoin(QByteArray::fromHex("0102030405060708"));
    // There is no change to wait for when an announcement is ignored, so the test waits until the
    // bus is quiet and then checks that the field is still empty.
    QVERIFY(waitForQuietBus(project->bus()));
    QVERIFY(page->subnetEdit()->text().isEmpty());

    page->labelSearch_pressed();
    sendJoin(QByteArray::fromHex("0102030405060708"), 0xFD);
    QVERIFY(waitForQuietBus(project->bus()));
    QVERIFY(page->subnetEdit()->text().isEmpty());
    // An announcement of the wrong kind doesn't use up the search: the page stays armed and takes
    // the next one that fits.
    QVERIFY(page->isJoinArmed());

    sendJoin(QByteArray::fromHex("0102030405060708"), 0xFC);
    QTRY_COMPARE(page->deviceEdit()->text(), QString::number(kGateway));
}

void TestPageNetwork::synchronisingSaveWritesTheGateway()
{
    UnlockDlg::answerNext("kub304");
    QTest::mousePress(page->subnetEdit(), Qt::LeftButton);
    page->subnetEdit()->setText(QString::number(TestProject::kSubnet));
    page->deviceEdit()->setText(QString::number(kGateway));
    page->domainRadio()->click();
    // Both relay texts are filled although only the domain is selected. The address goes to the
    // gateway along with mode 2, and the domain follows in a write of its own.
    page->domainCombo()->setEditText("new.relay.test");
    page->serverIpCombo()->setEditText("Relay Test");
    page->passwordEdit()->setText("zz99");
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    page->pushButtonSave_clicked();
    QTRY_VERIFY(notices().contains("Synchronize successfully"));
    QCOMPARE(gateway->address, QByteArray::fromHex("7f000009")); // the alias's address
    QCOMPARE(gateway->port, quint16(6010));                      // read back before the write
    QCOMPARE(gateway->password, QByteArray("zz99"));
    QCOMPARE(int(gateway->mode), 2);
    QCOMPARE(gateway->domain, QByteArray("new.relay.test"));
    QCOMPARE(networkText("server_type"), QString("2"));
    // In domain mode the server_ip column holds the domain name, since it stores whichever server
    // is in use.
    QCOMPARE(networkText("server_ip"), QString("new.relay.test"));
    QCOMPARE(networkText("password"), QString("zz99"));
    QVERIFY(pages.count() >= 1);
    QCOMPARE(pages.first().first().toString(), QString("Setting"));
}

void TestPageNetwork::unansweredWriteTimesOutAndSavesNothing()
{
    // A known value in the database. If it is still there at the end, the failed save stored
    // nothing.
    QVERIFY(gl_sqlite3db.execDML("update tbl_network set domain_name='before'"));
    enter();
    // The gateway's settings are read (join), then it stops answering.
    page->labelSearch_pressed();
    // This read also tells the page the gateway's port. Without it the save would begin with a
    // read, and the timeout would be reported for getting the settings instead of saving them.
    sendJoin(QByteArray::fromHex("0102030405060708"));
    QTRY_COMPARE(page->domainCombo()->currentText(), QString("relay.test"));
    QTRY_VERIFY(!page->isExchangeRunning());
    project->bus().device(TestProject::kSubnet, kGateway)->setSilent(true);
    page->routerDomainEdit()->setText("after");
    project->bus().clearReceived();
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    page->pushButtonSave_clicked();
    QTRY_VERIFY(notices().contains("Save Server Information (Time Out)!"));
    // The unanswered write is sent three times in all before the page gives up. Frames to a silent
    // device are still counted by the bus.
    QCOMPARE(project->bus().receivedCount(), 3);
    QCOMPARE(networkText("domain_name"), QString("before"));
    project->bus().device(TestProject::kSubnet, kGateway)->setSilent(false);
}

void TestPageNetwork::refusedDomainWriteSavesNothing()
{
    QVERIFY(gl_sqlite3db.execDML("update tbl_network set domain_name='before'"));
    enter();
    gateway->refuseDomain = true;
    page->subnetEdit()->setText(QString::number(TestProject::kSubnet));
    page->deviceEdit()->setText(QString::number(kGateway));
    page->routerDomainEdit()->setText("after");
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    page->pushButtonSave_clicked();
    QTRY_VERIFY(notices().contains("Failed To Save Domain Name!"));
    // The server information is written first and is accepted, then the domain is refused. The
    // gateway has thus changed already, but the database is only written after both steps succeed
    // and keeps its old value.
    QCOMPARE(gateway->serverInfoWrites, 1);
    QCOMPARE(networkText("domain_name"), QString("before"));
}

void TestPageNetwork::synchronisingSaveSendsBackTheGatewayPort_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("notice");
    QTest::newRow("port read") << false << false << "Synchronize successfully";
    QTest::newRow("read refused") << true << false << "Failed To Get Server Information!";
    QTest::newRow("no answer") << false << true << "Get Server Information (Time Out)!";
}

// Right after page entry the gateway's relay port is unknown: it is read first and sent back
// as it was. When it cannot be read, nothing is written.
void TestPageNetwork::synchronisingSaveSendsBackTheGatewayPort()
{
    QFETCH(bool, refused);
    QFETCH(bool, silent);
    QFETCH(QString, notice);
    QVERIFY(gl_sqlite3db.execDML("update tbl_network set domain_name='before'"));
    enter();
    // Differs from the 6010 set in init, so the port found at the end must have been read from the
    // gateway in this test.
    gateway->port = 6123;
    gateway->refuseServerInfo = refused;
    project->bus().device(TestProject::kSubnet, kGateway)->setSilent(silent);
    page->subnetEdit()->setText(QString::number(TestProject::kSubnet));
    page->deviceEdit()->setText(QString::number(kGateway));
    page->passwordEdit()->setText("zz99");
    page->routerDomainEdit()->setText("after");
    project->bus().clearReceived();
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    page->pushButtonSave_clicked();
    // A gateway that doesn't answer is asked several times before the page gives up, so this wait
    // is longer than the default of five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(notices().contains(notice), 10000);
    QTRY_VERIFY(!page->isExchangeRunning());
    // Extended commands that begin with 0x09 or 0xBD are counted as writes, all others as reads.
    // The content is tested for being empty before its first byte is read.
    int writes = 0;
    for (const SimFrame& frame : project->bus().received())
        if (frame.opcode == Opcode::extendedCommand && !frame.content.isEmpty()
            && (quint8(frame.content[0]) == 0x09 || quint8(frame.content[0]) == 0xBD))
            ++writes;
    if (notice == "Synchronize successfully") {
        QCOMPARE(gateway->port, quint16(6123));
        QCOMPARE(gateway->password, QByteArray("zz99"));
        QCOMPARE(networkText("domain_name"), QString("after"));
    } else {
        QCOMPARE(writes, 0);
        QCOMPARE(gateway->serverInfoWrites, 0);
        QCOMPARE(networkText("domain_name"), QString("before"));
        QVERIFY(!notices().contains("Synchronize successfully"));
    }
}

void TestPageNetwork::eachGatewayGetsItsOwnPortBack_data()
{
    QTest::addColumn<bool>("switchProject");
    QTest::addColumn<int>("device");
    // Here the device number changes while the page stays open. In the next row the number stays
    // the same and the project changes, so a port remembered by bus address alone would pass this
    // row and fail the next.
    QTest::newRow("another gateway address on the same visit") << false << kGateway + 1;
    // The other project's gateway answers at the same bus address.
    QTest::newRow("after switching project") << true << kGateway;
}

// The relay port sent back is the one the gateway being written reported, not the one read
// from the gateway written before.
void TestPageNetwork::eachGatewayGetsItsOwnPortBack()
{
    QFETCH(bool, switchProject);
    QFETCH(int, device);
    // The page's own timer is kept out of the way; synchronise does the ticks by hand.
    ExchangeInterval slow(kNoTick);
    if (switchProject && !isProjectExist("Other Gateway")) {
        addLegalProject("Other Gateway");
        QVERIFY(!QTest::currentTestFailed());
        enter(); // lists it
    }
    *secondGateway = SimGatewayState();
    gateway->port = 6123;
    secondGateway->port = 7777;
    page->passwordEdit()->setText("zz99");
    // The first save makes the page learn port 6123. If it were kept for the second save, that
    // port would reach the other gateway and the comparison with 7777 below would fail.
    synchronise(kGateway);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(gateway->port, quint16(6123));

    if (switchProject) {
        page->projectCombo()->setCurrentIndex(page->projectCombo()->findText("Other Gateway"));
        QCOMPARE(currentProjectName(), QString("Other Gateway"));
        // The same simulated device now plays the other project's gateway, so its port changes
        // only after the switch. Its write count goes back to 0 because the first save already
        // counted as 1.
        gateway->port = 7777;
        gateway->serverInfoWrites = 0;
    }
    SimGatewayState& written = device == kGateway ? *gateway : *secondGateway;
    page->passwordEdit()->setText("yy88");
    synchronise(device);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(written.serverInfoWrites, 1);
    QCOMPARE(written.password, QByteArray("yy88"));
    QCOMPARE(written.port, quint16(7777));

    // The current project is global and outlives the page, so the tests that follow need the
    // default one back.
    if (switchProject) {
        page->projectCombo()->setCurrentIndex(page->projectCombo()->findText(kDefaultProjectName));
        QCOMPARE(currentProjectName(), QString(kDefaultProjectName));
    }
}

void TestPageNetwork::unaskedOrMalformedRepliesChangeNothing_data()
{
    // flow: 0 none running, 1 read waiting for the server information, 2 read waiting for
    // the domain, 3 synchronising save waiting for its first answer.
    QTest::addColumn<int>("flow");
    QTest::addColumn<int>("from");
    QTest::addColumn<QByteArray>("content");
    const QByteArray info = serverInfoReply(QByteArray::fromHex("0a000009"), 8090, "ab12", 1);
    const QByteArray saved = QByteArray::fromHex("bd01f8");
    QTest::newRow("server information nobody asked for") << 0 << kGateway << info;
    QTest::newRow("domain nobody asked for") << 0 << kGateway << domainReply("relay.evil");
    QTest::newRow("domain write confirmed unasked") << 0 << kGateway << saved;
    // The four password bytes are 61 01 62 1B: two letters with a control byte after each. The
    // length is right and only the characters are not, so the page must look at the bytes
    // themselves.
    QTest::newRow("password with control bytes")
        << 1 << kGateway << serverInfoReply(QByteArray::fromHex("0a000009"), 8090, QByteArray::fromHex("6101621b"), 1);
    QTest::newRow("server information from another device") << 1 << kGateway + 1 << info;
    QTest::newRow("domain write confirmed during a read") << 1 << kGateway << saved;
    QTest::newRow("domain with LF, ESC and DEL") << 2 << kGateway << domainReply("a\nb\x1b\x7f");
    QTest::newRow("domain write confirmed before the server information") << 3 << kGateway << saved;
}

void TestPageNetwork::unaskedOrMalformedRepliesChangeNothing()
{
    QFETCH(int, flow);
    QFETCH(int, from);
    QFETCH(QByteArray, content);
    // No tick inside the case: the exchange is still waiting when the reply comes.
    ExchangeInterval slow(600000);
    SimDevice* device = project->bus().device(TestProject::kSubnet, kGateway);
    page->subnetEdit()->setText(QString::number(TestProject::kSubnet));
    page->deviceEdit()->setText(QString::number(kGateway));
    // A silent gateway keeps the exchange at its first step. For flow 2 only the domain request
    // goes unanswered, so the server information still gets through and the exchange stops at the
    // second step.
    if (flow == 1 || flow == 3)
        device->setSilent(true);
    gateway->silentDomain = flow == 2;
    if (flow == 1 || flow == 2) {
        page->labelSearch_pressed();
        sendJoin(QByteArray::fromHex("0102030405060708"));
        QTRY_VERIFY(!page->isJoinArmed());
    }
    if (flow == 2)
        QTRY_COMPARE(page->passwordEdit()->text(), QString("ab12")); // the domain step waits
    if (flow == 3) {
        OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
        page->pushButtonSave_clicked();
    }
    // Makes sure the case is really in the state its row describes. Without this, a reply that
    // meets no running exchange would be ignored and prove nothing about the others.
    QCOMPARE(page->isExchangeRunning(), flow != 0);
    const QString before = networkRow();
    const QStringList inputs{page->passwordEdit()->text(), page->serverIpCombo()->currentText(),
                             page->domainCombo()->currentText(), QString::number(page->port()),
                             QString::number(page->serverIpRadio()->isChecked())};

    int arrived = 0;
    // Counts the reply as it reaches the program's socket: byte 18 is the sending device, bytes 21
    // and 22 the opcode, high byte first. Without it the comparison could run before the reply
    // arrived and pass for no reason.
    QMetaObject::Connection counting =
        connect(&gl_socket, &BroadcastSocket::dataIsComming, this, [&](quint8* buffer, qlonglong n) {
            if (n > 25 && buffer[18] == from && ((buffer[21] << 8) | buffer[22]) == Opcode::extendedCommandReply)
                ++arrived;
        });
    sendReply(content, quint8(from));
    QTRY_COMPARE(arrived, 1);
    // The lambda holds a reference to the local counter, so it is disconnected before the counter
    // goes out of scope.
    disconnect(counting);

    const QStringList after{page->passwordEdit()->text(), page->serverIpCombo()->currentText(),
                            page->domainCombo()->currentText(), QString::number(page->port()),
                            QString::number(page->serverIpRadio()->isChecked())};
    QCOMPARE(after, inputs);
    QCOMPARE(networkRow(), before);
    QVERIFY(!notices().contains("Synchronize successfully"));
    // With a tick period of ten minutes the exchange would not end by itself within the five
    // seconds that cleanup waits.
    enter(); // ends the exchange
}

// The built-in relay servers have no address until the installer sets one: they are listed
// as such, and choosing one sends nothing.
void TestPageNetwork::relayServerWithoutAddressSendsNothing()
{
    const QString marked = "OVU Server AUS (no address)";
    QtMaterialComboBox* servers = page->serverIpCombo();
    QVERIFY(servers->findText(marked) >= 0);
    QVERIFY(servers->findText("Relay Test") >= 0);
    // A server without a domain must not leave a blank entry in the domain list.
    for (int i = 0; i < page->domainCombo()->count(); ++i)
        QVERIFY(!page->domainCombo()->itemText(i).trimmed().isEmpty());

    const QString row = networkRow();
    page->subnetEdit()->setText(QString::number(TestProject::kSubnet));
    page->deviceEdit()->setText(QString::number(kGateway));
    page->serverIpRadio()->click();
    // Choosing the entry already gives the notice, before any save. It names the server without
    // the suffix that the list adds.
    servers->setCurrentIndex(servers->findText(marked));
    const QString notice = "The server OVU Server AUS has no address!";
    QCOMPARE(notices(), QStringList{notice});

    // Neither answer gets past the missing address: OK sends nothing, Cancel stores nothing, and
    // each save gives exactly one notice. The spy is cleared in each round to keep that count
    // exact.
    for (auto answer : {OVUMessageBox::AnswerOk, OVUMessageBox::AnswerCancel}) {
        spy->clear();
        project->bus().clearReceived();
        OVUMessageBox::answerNext(answer);
        page->pushButtonSave_clicked();
        QCOMPARE(notices(), QStringList{notice});
        QVERIFY(!page->isExchangeRunning());
        QVERIFY(waitForQuietBus(project->bus()));
        QCOMPARE(project->bus().receivedCount(), 0);
        QCOMPARE(networkRow(), row);
    }
}

// Presses on other locked inputs while the unlock dialog is open open no second one; the
// open one has the keyboard, so the password is typed into it. The area unlock dialog too.
void TestPageNetwork::oneUnlockDialogTakesTheKeyboard()
{
    // Keyboard focus exists only in an active window, so the focus checks below mean something
    // only after the page has become active.
    QApplication::setActiveWindow(page);
    QVERIFY(QTest::qWaitForWindowActive(page));
    int shown = -1;
    QWidget* focus = nullptr;
    QWidget* openedField = nullptr;
    QTimer closer; // whatever is still open in the end is closed, so a failure cannot hang
    connect(&closer, &QTimer::timeout, [] {
        for (UnlockDlg* dialog : openUnlockDialogs())
            dialog->close();
    });
    // The press on the subnet field blocks in the dialog's own event loop, and this timer runs
    // inside that loop. The inner timer is queued before the two extra presses, so if one of them
    // opened a second dialog and blocked, the count would still be taken and show 2.
    QTimer::singleShot(0, page, [&] {
        QTimer::singleShot(0, page, [&] {
            const bool focused = QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 3000);
            Q_UNUSED(focused)
            const QList<UnlockDlg*> dialogs = openUnlockDialogs();
            shown = dialogs.size();
            openedField = dialogs.isEmpty() ? nullptr : dialogs.first()->passwordEdit();
            // The test types into whatever has the focus, and only if its parent is the unlock
            // dialog. If the keyboard had stayed with the page, nothing would be typed and the
            // page would remain locked.
            focus = QApplication::focusWidget();
            // The password is typed wherever the keyboard is; the dialog then confirms.
            if (auto* dialog = focus ? qobject_cast<UnlockDlg*>(focus->parentWidget()) : nullptr) {
                QTest::keyClicks(focus, "kub304");
                dialog->confirmButton()->click();
            }
            closer.start(100);
        });
        QTest::mousePress(page->deviceEdit(), Qt::LeftButton);
        QTest::mousePress(page->passwordEdit(), Qt::LeftButton);
    });
    QTest::mousePress(page->subnetEdit(), Qt::LeftButton);
    QTRY_VERIFY(openUnlockDialogs().isEmpty());
    closer.stop();
    QCOMPARE(shown, 1);
    // Checked before the comparison, since two null pointers would compare as equal.
    QVERIFY(openedField);
    QCOMPARE(focus, openedField);
    QVERIFY(page->isUnlocked());

    SecurityUnlockDlg area(nullptr);
    QWidget* areaFocus = nullptr;
    // exec() blocks until the dialog closes, so the focus is looked at from a timer inside it. The
    // wait ends after three seconds at the latest and the dialog is closed in either case.
    QTimer::singleShot(0, &area, [&] {
        const bool focused = QTest::qWaitFor([&] { return QApplication::focusWidget() == area.passwordEdit(); }, 3000);
        Q_UNUSED(focused)
        areaFocus = QApplication::focusWidget();
        area.close();
    });
    area.exec();
    QCOMPARE(areaFocus, static_cast<QWidget*>(area.passwordEdit()));
}

void TestPageNetwork::projectSwitchEndsTheExchange_data()
{
    QTest::addColumn<Flow>("flow");
    // The answer the exchange waits for, given after the switch (empty: a join announcement).
    QTest::addColumn<QByteArray>("lateAnswer");
    const QByteArray info = serverInfoReply(QByteArray::fromHex("0a000009"), 8090, "ab12", 1);
    QTest::newRow("save, reading the relay port") << Flow::WriteReadingPort << info;
    QTest::newRow("save, writing the domain") << Flow::WriteWritingDomain << QByteArray::fromHex("bd01f8");
    QTest::newRow("read, reading the server information") << Flow::ReadReadingInfo << info;
    QTest::newRow("read, reading the domain") << Flow::ReadReadingDomain << domainReply("relay.evil");
    QTest::newRow("search icon pressed, announcement after the switch") << Flow::SearchArmed << QByteArray();
}

// Another project is picked in the page's own list while the spinner turns (or the search
// waits for an announcement): the exchange ends there. Neither its ticks nor a late answer
// send a frame, tell anything, or put a value of one project into the other's gateway or
// database; the page shows the other project's values.
void TestPageNetwork::projectSwitchEndsTheExchange()
{
    QFETCH(Flow, flow);
    QFETCH(QByteArray, lateAnswer);
    ExchangeInterval slow(kNoTick);
    // Comes before the inputs are filled, because on its first call it enters the page again,
    // which would overwrite them with the stored values.
    const QString farRow = addFarProject();
    QVERIFY(!farRow.isEmpty());
    SimDevice* device = project->bus().device(TestProject::kSubnet, kGateway);
    page->subnetEdit()->setText(QString::number(TestProject::kSubnet));
    page->deviceEdit()->setText(QString::number(kGateway));
    page->passwordEdit()->setText("zz99");
    page->routerDomainEdit()->setText("old.router");
    const bool write = flow == Flow::WriteReadingPort || flow == Flow::WriteWritingDomain;
    // Stops the exchange at the step its row names: a silent gateway holds it at the first answer,
    // a silent domain lets the server information through and holds it at the second. The armed
    // search needs neither.
    device->setSilent(flow == Flow::WriteReadingPort || flow == Flow::ReadReadingInfo);
    gateway->silentDomain = flow == Flow::WriteWritingDomain || flow == Flow::ReadReadingDomain;
    if (write) {
        OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
        page->pushButtonSave_clicked();
    } else {
        page->labelSearch_pressed();
        if (flow != Flow::SearchArmed)
            sendJoin(QByteArray::fromHex("0102030405060708"));
    }
    QVERIFY(waitForQuietBus(project->bus()));
    // A server information write on the count shows that the save got past its first step and now
    // waits for the domain. The password check below shows the same for the read.
    if (flow == Flow::WriteWritingDomain)
        QCOMPARE(gateway->serverInfoWrites, 1);
    if (flow == Flow::ReadReadingDomain)
        QCOMPARE(page->passwordEdit()->text(), QString("ab12"));
    QCOMPARE(page->isExchangeRunning(), flow != Flow::SearchArmed);
    QCOMPARE(page->isJoinArmed(), flow == Flow::SearchArmed);

    // A copy by value, so later changes in the gateway show up as a difference.
    const SimGatewayState before = *gateway;
    spy->clear();
    // Position in the list of received frames at the moment of the switch. mid(from) below then
    // leaves out what the exchange had sent before it.
    const int from = project->bus().receivedCount();
    page->projectCombo()->setCurrentIndex(page->projectCombo()->findText(kFar));
    QCOMPARE(currentProjectName(), QString(kFar));

    // The gateway is back; whatever of the exchange still ticks, and its answer, reach nothing.
    device->setSilent(false);
    gateway->silentDomain = false;
    // Four rounds are more than the three sends of an unanswered write, and both tick slots are
    // called, whichever kind of exchange was running.
    for (int i = 0; i < 4; ++i) {
        page->slotsSetNetwork();
        page->slotsGetNetwork();
        QVERIFY(waitForQuietBus(project->bus()));
    }
    // The search had sent no request, so its late answer is a new announcement, with a MAC that
    // was not used before.
    if (lateAnswer.isEmpty())
        sendJoin(QByteArray::fromHex("0a0b0c0d0e0f1011"));
    else
        sendReply(lateAnswer, kGateway);
    QVERIFY(waitForQuietBus(project->bus()));

    QStringList after;
    // Each stray frame is listed with its opcode in hex and its target, so a failure shows what
    // was sent and to whom.
    for (const SimFrame& frame : project->bus().received().mid(from))
        after << QString("%1 to %2/%3").arg(frame.opcode, 4, 16).arg(frame.targetSubnet).arg(frame.targetDevice);
    QVERIFY2(after.isEmpty(), qPrintable(after.join(", ")));
    QCOMPARE(notices(), QStringList());
    QVERIFY(!page->isExchangeRunning());
    QVERIFY(!page->isJoinArmed());
    // The connection now points at the other project, so this reads that project's row and shows
    // that none of the old inputs were stored in it.
    QCOMPARE(networkRow(), farRow);
    QCOMPARE(gateway->serverInfoWrites, before.serverInfoWrites);
    QCOMPARE(gateway->domainWrites, before.domainWrites);
    QCOMPARE(gateway->password, before.password);
    QCOMPARE(gateway->address, before.address);
    QCOMPARE(gateway->domain, before.domain);
    // The page shows the other project's values.
    QCOMPARE(page->subnetEdit()->text(), QString("3"));
    QCOMPARE(page->deviceEdit()->text(), QString("33"));
    QCOMPARE(page->passwordEdit()->text(), QString("np77"));
    QCOMPARE(page->routerDomainEdit()->text(), QString("far.router"));
    // The other project's row has server_type 1, which selects the server address radio.
    QVERIFY(page->serverIpRadio()->isChecked());
    QCOMPARE(page->serverIpCombo()->currentText(), QString("10.9.9.9"));
    QCOMPARE(page->domainCombo()->currentText(), QString("far.relay"));

    page->projectCombo()->setCurrentIndex(page->projectCombo()->findText(kDefaultProjectName));
    QCOMPARE(currentProjectName(), QString(kDefaultProjectName));
}

void TestPageNetwork::questionOutlivedByItsProjectDoesNothing_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// The project closes while the synchronise question is open: the answer neither sends nor
// stores the inputs of the project that closed.
void TestPageNetwork::questionOutlivedByItsProjectDoesNothing()
{
    QFETCH(bool, ok);
    page->subnetEdit()->setText(QString::number(TestProject::kSubnet));
    page->deviceEdit()->setText(QString::number(kGateway));
    page->routerDomainEdit()->setText("closed.router");
    const QString row = networkRow();
    project->bus().clearReceived();
    bool answered = false;
    // No answer is queued, so the save opens a real question and blocks in it. The timer runs
    // inside that event loop and waits for the box, since it may fire before the box is up.
    QTimer::singleShot(0, page, [&] {
        const auto box = [] { return qobject_cast<OVUMessageBox*>(QApplication::activeModalWidget()); };
        if (!QTest::qWaitFor([&] { return box() != nullptr; }, 10000))
            return;
        // The order is the point of the test: the project closes first and the button is clicked
        // afterwards, so the save goes on with inputs whose project is gone.
        emit gl_socket.signalsProjectClosing();
        (ok ? box()->okButton() : box()->cancelButton())->click();
        answered = true;
    });
    page->pushButtonSave_clicked();
    // Shows that the box was found and clicked. Without this check, a save that asked nothing and
    // did nothing would pass.
    QVERIFY(answered);
    QVERIFY(!page->isExchangeRunning());
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), 0);
    QCOMPARE(notices(), QStringList());
    QCOMPARE(networkRow(), row);
}

void TestPageNetwork::switchToLegalProject()
{
    addLegalProject("Second");
    QVERIFY(!QTest::currentTestFailed());
    // The shared connection is lent to the new project to give it a domain of its own, then closed
    // and pointed back. The switch below must bring up that domain.
    gl_sqlite3db.setDbName(projectDatabasePath("Second"));
    QVERIFY(gl_sqlite3db.execDML("update tbl_network set domain_name='second.router'"));
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(project->databasePath());

    enter();
    QSignalSpy changed(&gl_socket, &BroadcastSocket::signalsProjectStateChanged);
    QSignalSpy opened(&gl_socket, &BroadcastSocket::signalsNetworkOpen);
    page->projectCombo()->setCurrentIndex(page->projectCombo()->findText("Second"));
    // One pick gives one signal of each kind; a second one would mean that the page had switched
    // twice.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(currentProjectName(), QString("Second"));
    QCOMPARE(page->routerDomainEdit()->text(), QString("second.router"));
    // A new project starts locked, as after entering the page.
    QVERIFY(!page->isUnlocked());

    // Back to the test project for the tests that follow.
    page->projectCombo()->setCurrentIndex(page->projectCombo()->findText(kDefaultProjectName));
    QCOMPARE(currentProjectName(), QString(kDefaultProjectName));
}

void TestPageNetwork::switchToDamagedProjectMovesItAside()
{
    QVERIFY(addProject("Damaged"));
    QVERIFY(QDir().mkpath(projectFolderPath("Damaged")));
    QFile bad(projectDatabasePath("Damaged"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The file exists but has no valid database content, which sets this case apart from a project
    // whose database is missing.
    bad.write("not a database");
    bad.close();
    enter();

    // Cancel keeps the current project and the file.
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    page->projectCombo()->setCurrentIndex(page->projectCombo()->findText("Damaged"));
    QCOMPARE(currentProjectName(), QString(kDefaultProjectName));
    // After Cancel the list has to jump back to the current project. Otherwise it would name one
    // project while the page shows another, and picking the damaged one again below would not be a
    // change.
    QCOMPARE(page->projectCombo()->currentText(), QString(kDefaultProjectName));
    QVERIFY(QFile::exists(projectDatabasePath("Damaged")));

    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    page->projectCombo()->setCurrentIndex(page->projectCombo()->findText("Damaged"));
    QCOMPARE(currentProjectName(), QString("Damaged"));
    // After OK the bad file is renamed with a suffix that varies, hence the wildcard. There must
    // be exactly one, with its bytes unchanged, so nothing the user had is lost.
    const QStringList aside =
        QDir(projectFolderPath("Damaged")).entryList({"Damaged.db3.invalid-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile kept(projectFolderPath("Damaged") + "/" + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not a database"));

    page->projectCombo()->setCurrentIndex(page->projectCombo()->findText(kDefaultProjectName));
    QCOMPARE(currentProjectName(), QString(kDefaultProjectName));
}

void TestPageNetwork::isValidMac_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("eight") << "01-02-03-04-05-06-07-08" << true;
    QTest::newRow("three") << "01-02-03" << false;
    // Three bytes followed by separators only, as an input mask leaves them in a partly filled
    // field. A check that just looked for dashes or a minimum length could take this for a full
    // MAC.
    QTest::newRow("mask leftovers") << "01-02-03-------" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPageNetwork::isValidMac()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(PageSettingNetwork::isValidIpMacAddress(text), valid);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below it
// because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestPageNetwork)
#include "tst_page_network.moc"
