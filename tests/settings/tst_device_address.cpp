// The own bus address page against a real INI file, the project database and the
// simulated bus on loopback.

#include "SettingsTestSupport.h"

#include "material/QtMaterialFlatButton.h"

#include "link/DeviceCommands.h"
#include "material/QtMaterialLineEdit.h"
#include "settings/PageSettingChangeDeviceAddress.h"
#include "shell/UnlockDlg.h"
#include "store/StoreGlobals.h"
#include "support/QuietBus.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The year comes first and the parts are zero-padded, so comparing two of these texts also
// compares their times.
const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// The extra 60 seconds put a row just past its whole number of days. With a limit of 30 days,
// daysAgo(29) is 29 days and a minute old and stays, while daysAgo(31) is clearly over. No row
// sits on the limit itself, where the time a test takes could decide the outcome.
QString daysAgo(int days)
{
    return QDateTime::currentDateTime().addDays(-days).addSecs(-60).toString(kTimeFormat);
}

// The event text is what the purge cases read back to tell rows apart, so each row of a case needs
// its own. Event and time are bound to the placeholders in that order.
bool addLogRow(const QString& event, int ageDays)
{
    return gl_sqlite3db.execDML("insert into tbl_log(log_type,log_address,log_device,log_event,log_time) "
                                "values(0,'House-Ground Floor-Kitchen','Light',?,?)",
                                {event, daysAgo(ageDays)});
}

// The purge case passes the age as messageId too, so the message ids left in the table name the
// ages that survived.
bool addMessageRow(int messageId, int ageDays)
{
    return gl_sqlite3db.execDML("insert into tbl_message_log(message_id,message_type,message_status,panel_id,"
                                "room_id,message_log_remark,recv_time,deal_time) values(?,1,0,1,2,'',?,'')",
                                {messageId, daysAgo(ageDays)});
}

// Collects the first column only, in the order the query returns it. Callers that expect several
// rows must add "order by", since the lists are compared element by element.
QStringList column(const QString& sql)
{
    QStringList values;
    QSqlQuery query = gl_sqlite3db.execQuery(sql);
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// Gives the whole file, so a before and after comparison catches a change to any key. A file that
// can't be opened reads as an empty string.
QString iniText()
{
    QFile file(settingsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each case from the slot
// of the same name ending in _data. All cases share one project and one page, and saved values
// carry over: saveValid leaves 3, 200 and 90 for the cases after it, and the last retentionPurge
// row leaves the 365 that failedSaveSaysSo expects. Moving, removing or adding a saving case can
// therefore break later ones.
class TestDeviceAddress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void entryFillsAndLocks();
    void unlockOpensInputs_data();
    void unlockOpensInputs();
    void clampWhileTyping_data();
    void clampWhileTyping();
    void saveValid();
    void saveWithoutUnlocking();
    void saveRefused_data();
    void saveRefused();
    void lockPasswordChanged();
    void retentionPurge_data();
    void retentionPurge();
    void failedSaveSaysSo();
    void retentionKeptUnlessChanged_data();
    void retentionKeptUnlessChanged();
    // Stays last because it saves a new subnet and device, while earlier cases still compare
    // against subnet 3.
    void nextFrameCarriesNewAddress();

private:
    void enter();
    void unlock();

    SettingsTestProject* project = nullptr;
    PageSettingChangeDeviceAddress* page = nullptr;
};

void TestDeviceAddress::initTestCase()
{
    project = new SettingsTestProject();
    project->bus();
    page = new PageSettingChangeDeviceAddress("Change Device Address", "Change Device Address", nullptr);
    QCOMPARE(page->objectName(), QString("PageSettingChangeDeviceAddress"));
    QCOMPARE(page->windowTitle(), QString("Dialog"));
    QCOMPARE(page->lockPasswordEdit()->echoMode(), QLineEdit::Password);
}

// The page goes first, so the project outlives it.
void TestDeviceAddress::cleanupTestCase()
{
    delete page;
    delete project;
}

// Runs before every case and every data row, so an answer queued for one row can't unlock the page
// in the next.
void TestDeviceAddress::init()
{
    UnlockDlg::clearAnswers();
}

// Stands for a user arriving at the page. Cases call it again on a visible page as well, to check
// what a new entry shows.
void TestDeviceAddress::enter()
{
    page->show();
    emit gl_socket.signalsPageEnter("", "");
}

// The answer has to be queued before the click, because the click is what asks for the password.
// The field clicked is still disabled at that moment. Works only while the default lock password
// is in force.
void TestDeviceAddress::unlock()
{
    UnlockDlg::answerNext(QStringLiteral("kub304"));
    QTest::mouseClick(page->subnetIdEdit(), Qt::LeftButton);
    QVERIFY(page->isUnlocked());
}

// Expects the values of a fresh project, so it has to run before saveValid stores others.
void TestDeviceAddress::entryFillsAndLocks()
{
    enter();
    QCOMPARE(page->subnetIdEdit()->text(), QString("1"));
    QCOMPARE(page->deviceIdEdit()->text(), QString("254"));
    QCOMPARE(page->retainDaysEdit()->text(), QString("30"));
    // The password is never shown.
    QCOMPARE(page->lockPasswordEdit()->text(), QString());
    QVERIFY(!page->isUnlocked());
    for (QLineEdit* edit : {page->subnetIdEdit(), page->deviceIdEdit(), page->lockPasswordEdit(),
                            page->retainDaysEdit()})
        QVERIFY(!edit->isEnabled());

    // Leaving and coming back locks again.
    unlock();
    QVERIFY(page->retainDaysEdit()->isEnabled());
    page->hide();
    enter();
    QVERIFY(!page->isUnlocked());
    QVERIFY(!page->retainDaysEdit()->isEnabled());
}

// The wrong password differs from the right one only in letter case, which shows that case counts.
// An empty answer must not unlock either.
void TestDeviceAddress::unlockOpensInputs_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("unlocked");

    QTest::newRow("right password") << "kub304" << true;
    QTest::newRow("wrong password") << "KUB304" << false;
    QTest::newRow("empty") << "" << false;
}

// A click on one field decides for all four: they open together or stay disabled together.
void TestDeviceAddress::unlockOpensInputs()
{
    QFETCH(QString, answer);
    QFETCH(bool, unlocked);

    enter();
    UnlockDlg::answerNext(answer);
    QTest::mouseClick(page->retainDaysEdit(), Qt::LeftButton);
    QCOMPARE(page->isUnlocked(), unlocked);
    for (QLineEdit* edit : {page->subnetIdEdit(), page->deviceIdEdit(), page->lockPasswordEdit(),
                            page->retainDaysEdit()})
        QCOMPARE(edit->isEnabled(), unlocked);
}

// The input column picks the field: 0 is the subnet, 1 the device, 2 the retention days. Typing
// 4000 as a device passes 255 at the third digit (400), and the field must still read 255 after
// the fourth. For retention, 400 is accepted and only the fourth digit of 4000 goes over 3650. A
// minus sign leaves no trace, so -5 ends as 5.
void TestDeviceAddress::clampWhileTyping_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("subnet 300") << 0 << "300" << "255";
    QTest::newRow("subnet 255") << 0 << "255" << "255";
    QTest::newRow("subnet minus") << 0 << "-5" << "5";
    QTest::newRow("device 256") << 1 << "256" << "255";
    QTest::newRow("device 4000") << 1 << "4000" << "255";
    QTest::newRow("retention 4000") << 2 << "4000" << "3650";
    QTest::newRow("retention 400") << 2 << "400" << "400";
    QTest::newRow("retention 3650") << 2 << "3650" << "3650";
    QTest::newRow("retention minus") << 2 << "-7" << "7";
}

void TestDeviceAddress::clampWhileTyping()
{
    QFETCH(int, input);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    enter();
    unlock();
    QLineEdit* edit = input == 0 ? page->subnetIdEdit() : input == 1 ? page->deviceIdEdit() : page->retainDaysEdit();
    // Entry has already filled the field, so without this the typed digits would join the old
    // value.
    edit->clear();
    // Sends one key at a time, so the limits act on each intermediate text, which a single setText
    // would not exercise.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
}

// A save has to reach three places that must agree: the INI file, the global variables and the
// socket's own address. The values stored here are relied on by the following cases.
void TestDeviceAddress::saveValid()
{
    enter();
    unlock();
    page->subnetIdEdit()->setText("3");
    page->deviceIdEdit()->setText("200");
    page->retainDaysEdit()->setText("90");
    // The spies start after the fields are set, so they count only what the save button causes.
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy stateChanged(&gl_socket, &BroadcastSocket::signalsNetworkStateChanged);
    QSignalSpy opened(&gl_socket, &BroadcastSocket::signalsNetworkOpen);
    page->saveButton()->click();

    QCOMPARE(noticeTexts(notices), QStringList({"Change successfully"}));
    QCOMPARE(pageRequests(requests), QStringList({"Setting|"}));
    // The save reports the network state as false once and asks once for the network to be opened.
    QCOMPARE(stateChanged.size(), 1);
    QCOMPARE(stateChanged.at(0).at(0).toBool(), false);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(SettingsTestProject::iniValue("address/subId").toString(), QString("3"));
    QCOMPARE(SettingsTestProject::iniValue("address/devId").toString(), QString("200"));
    QCOMPARE(SettingsTestProject::iniValue("address/retain_days").toString(), QString("90"));
    QCOMPARE(gl_subId, QString("3"));
    QCOMPARE(gl_devId, QString("200"));
    QCOMPARE(gl_retainDays, QString("90"));
    unsigned char subnet = 0, device = 0;
    gl_socket.getId(subnet, device);
    QCOMPARE(int(subnet), 3);
    QCOMPARE(int(device), 200);
    // An empty password input keeps the password.
    QVERIFY(checkLockPassword("kub304"));
    QVERIFY(!SettingsTestProject::iniValue("address/lock_password").isValid());
}

// Saving while locked is allowed and writes back the values shown. The 3 and 90 expected here come
// from saveValid, and the password stays as it was.
void TestDeviceAddress::saveWithoutUnlocking()
{
    enter();
    QVERIFY(!page->isUnlocked());
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy opened(&gl_socket, &BroadcastSocket::signalsNetworkOpen);
    page->saveButton()->click();
    QCOMPARE(noticeTexts(notices), QStringList({"Change successfully"}));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(SettingsTestProject::iniValue("address/subId").toString(), QString("3"));
    QCOMPARE(SettingsTestProject::iniValue("address/retain_days").toString(), QString("90"));
    QVERIFY(checkLockPassword("kub304"));
}

// Each row spoils a single field and keeps the other two valid, so the notice can be traced to
// that field. An empty field gets a different notice from text that isn't an acceptable number,
// such as "2x".
void TestDeviceAddress::saveRefused_data()
{
    QTest::addColumn<QString>("subnet");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("notice");

    QTest::newRow("empty subnet") << "" << "20" << "30" << "Please input the complete content";
    QTest::newRow("empty device") << "4" << "" << "30" << "Please input the complete content";
    QTest::newRow("empty retention") << "4" << "20" << "" << "Please input the complete content";
    QTest::newRow("negative subnet") << "-4" << "20" << "30" << "Invalid input!";
    QTest::newRow("negative retention") << "4" << "20" << "-30" << "Invalid input!";
    QTest::newRow("not a number") << "4" << "2x" << "30" << "Invalid input!";
}

void TestDeviceAddress::saveRefused()
{
    QFETCH(QString, subnet);
    QFETCH(QString, device);
    QFETCH(QString, days);
    QFETCH(QString, notice);

    enter();
    unlock();
    // Taken after unlocking and before the save, so any difference later comes from the refused
    // save.
    const QString before = iniText();
    // setText passes by the validators, as a paste of any text would not.
    page->subnetIdEdit()->setText(subnet);
    page->deviceIdEdit()->setText(device);
    page->retainDaysEdit()->setText(days);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy opened(&gl_socket, &BroadcastSocket::signalsNetworkOpen);
    page->saveButton()->click();
    QCOMPARE(noticeTexts(notices), QStringList({notice}));
    QVERIFY(requests.isEmpty());
    QVERIFY(opened.isEmpty());
    QCOMPARE(iniText(), before);
    // Still the subnet from saveValid: a refused save must leave the global alone as well as the
    // file.
    QCOMPARE(gl_subId, QString("3"));
}

// Checks a password change from storage to unlocking. It must end with the default password
// restored, since unlock() answers with that one in every later case.
void TestDeviceAddress::lockPasswordChanged()
{
    enter();
    unlock();
    page->lockPasswordEdit()->setText("n3w-Secret");
    page->saveButton()->click();
    QVERIFY(checkLockPassword("n3w-Secret"));
    QVERIFY(!checkLockPassword("kub304"));
    // Neither the plain text nor the plain password key may reach the file. Only a hash is stored,
    // and just its algorithm prefix is compared.
    QVERIFY(!iniText().contains("n3w-Secret"));
    QVERIFY(!iniText().contains("lock_password="));
    QVERIFY(SettingsTestProject::iniValue("address/lock_password_hash").toString().startsWith("pbkdf2-sha256$"));

    // The next entry shows no password, and the new one unlocks.
    enter();
    QCOMPARE(page->lockPasswordEdit()->text(), QString());
    // The old password is tried first and must fail; only then is the new one queued for a second
    // click.
    UnlockDlg::answerNext("kub304");
    QTest::mouseClick(page->deviceIdEdit(), Qt::LeftButton);
    QVERIFY(!page->isUnlocked());
    UnlockDlg::answerNext("n3w-Secret");
    QTest::mouseClick(page->deviceIdEdit(), Qt::LeftButton);
    QVERIFY(page->isUnlocked());

    // Back to the default for the other cases.
    page->lockPasswordEdit()->setText("kub304");
    page->saveButton()->click();
    QVERIFY(checkLockPassword("kub304"));
}

// The rows depend on their order. A purge happens only when the retention changes, and each row
// differs from the value before it: 90 from earlier cases, then 30, 7, 1 and 365. With ages 2, 9,
// 29, 31 and 400, a limit of 30 drops 31 and 400, while 0 is stored as 7 and keeps only age 2.
void TestDeviceAddress::retentionPurge_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("logsLeft");
    QTest::addColumn<QStringList>("messagesLeft");

    QTest::newRow("30 days") << "30" << "30" << QStringList({"d2", "d9", "d29"}) << QStringList({"2", "9", "29"});
    QTest::newRow("zero means seven") << "0" << "7" << QStringList({"d2"}) << QStringList({"2"});
    QTest::newRow("one day") << "1" << "1" << QStringList() << QStringList();
    QTest::newRow("longest") << "365" << "365" << QStringList({"d2", "d9", "d29", "d31"})
                             << QStringList({"2", "9", "29", "31"});
}

void TestDeviceAddress::retentionPurge()
{
    QFETCH(QString, days);
    QFETCH(QString, stored);
    QFETCH(QStringList, logsLeft);
    QFETCH(QStringList, messagesLeft);

    QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_message_log"));
    for (int age : {2, 9, 29, 31, 400}) {
        QVERIFY(addLogRow(QString("d%1").arg(age), age));
        QVERIFY(addMessageRow(age, age));
    }

    // Holds the table's own row ids, not the message ids, because the removal signal carries the
    // former. They must be collected before the save, while the rows still exist. The inner block
    // ends the query before the page deletes from the same table.
    QList<int> purgedIds;
    {
        QSqlQuery rows = gl_sqlite3db.execQuery("select id,message_id from tbl_message_log order by id");
        while (rows.next()) {
            if (!messagesLeft.contains(rows.value(1).toString()))
                purgedIds << rows.value(0).toInt();
        }
    }

    enter();
    unlock();
    page->retainDaysEdit()->setText(days);
    QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsRemoveMessage);
    page->saveButton()->click();
    // Every view of received messages drops the purged ones.
    QList<int> removedIds;
    for (const QList<QVariant>& args : qAsConst(removed)) {
        QCOMPARE(args.at(1).toInt(), 0);
        removedIds << args.at(0).toInt();
    }
    // Compares order as well as content: one signal for each purged row, by ascending id.
    QCOMPARE(removedIds, purgedIds);
    // The field itself must show the stored value, so a typed 0 reads 7 after the save.
    QCOMPARE(page->retainDaysEdit()->text(), stored);
    QCOMPARE(SettingsTestProject::iniValue("address/retain_days").toString(), stored);
    QCOMPARE(column("select log_event from tbl_log order by id"), logsLeft);
    QCOMPARE(column("select message_id from tbl_message_log order by id"), messagesLeft);
}

// A save that can't write the file must change nothing else. The row is 400 days old and the new
// limit 5, so it would vanish if the purge ran in spite of the failure.
void TestDeviceAddress::failedSaveSaysSo()
{
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));
    QVERIFY(addLogRow("old", 400));
    enter();
    unlock();
    page->retainDaysEdit()->setText("5");

    const QString ini = settingsFilePath();
    const QString aside = ini + ".aside";
    // A directory now takes the file's name, so the settings can't be written there. The real file
    // waits under another name.
    QVERIFY(QFile::rename(ini, aside));
    QVERIFY(QDir().mkpath(ini));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy opened(&gl_socket, &BroadcastSocket::signalsNetworkOpen);
    page->saveButton()->click();
    // The file is put back before the results are compared, because a failed comparison leaves the
    // function at once and later cases need the real settings.
    QVERIFY(QDir(ini).removeRecursively());
    QVERIFY(QFile::rename(aside, ini));

    QCOMPARE(noticeTexts(notices), QStringList({"Failed to save the settings!"}));
    QVERIFY(requests.isEmpty());
    QVERIFY(opened.isEmpty());
    QCOMPARE(column("select log_event from tbl_log"), QStringList({"old"}));
    // The value left by the last row of retentionPurge, not the 5 typed here.
    QCOMPARE(gl_retainDays, QString("365"));
}

// Only a changed retention purges. Keeping 30 leaves even the 1200-day row, and so does retyping
// 1000 over 1000. Going from 30 to 1000 drops only d1200, going from 1000 to 30 drops all three,
// and 3650 is longer than any age here.
void TestDeviceAddress::retentionKeptUnlessChanged_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("unlocking");
    QTest::addColumn<QString>("typed"); // empty: the input is left as shown
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<QStringList>("logsLeft");

    const QStringList all{"d31", "d400", "d1200"};
    QTest::newRow("1000 shown, saved locked") << "1000" << false << "" << "1000" << all;
    QTest::newRow("1000 shown, saved unlocked") << "1000" << true << "" << "1000" << all;
    QTest::newRow("30 kept: no purge") << "30" << true << "" << "30" << all;
    QTest::newRow("retyped the same") << "1000" << true << "1000" << "1000" << all;
    QTest::newRow("changed to 3650") << "1000" << true << "3650" << "3650" << all;
    QTest::newRow("changed to 1000") << "30" << true << "1000" << "1000" << QStringList({"d31", "d400"});
    QTest::newRow("changed to 30") << "1000" << true << "30" << "30" << QStringList();
}

void TestDeviceAddress::retentionKeptUnlessChanged()
{
    QFETCH(QString, stored);
    QFETCH(bool, unlocking);
    QFETCH(QString, typed);
    QFETCH(QString, storedAfter);
    QFETCH(QStringList, logsLeft);

    // The file and the global are set together, so the page starts from the same stored value
    // whichever it reads.
    QVERIFY(setConfig("address", "retain_days", stored));
    gl_retainDays = stored;
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_log"));
    for (int age : {31, 400, 1200})
        QVERIFY(addLogRow(QString("d%1").arg(age), age));

    enter();
    QCOMPARE(page->retainDaysEdit()->text(), stored);
    if (unlocking)
        unlock();
    if (!typed.isEmpty()) {
        // While 1000 is retyped the field passes through 1, 10 and 100. What counts is the value
        // at the time of saving, so these must not cause a purge.
        page->retainDaysEdit()->clear();
        QTest::keyClicks(page->retainDaysEdit(), typed);
    }
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    page->saveButton()->click();
    QCOMPARE(noticeTexts(notices), QStringList({"Change successfully"}));
    QCOMPARE(SettingsTestProject::iniValue("address/retain_days").toString(), storedAfter);
    QCOMPARE(gl_retainDays, storedAfter);
    QCOMPARE(column("select log_event from tbl_log order by id"), logsLeft);
    // A second entry fills the field afresh, which shows that the saved value is what comes back.
    enter();
    QCOMPARE(page->retainDaysEdit()->text(), storedAfter);
}

// The saved address must be used by the very next frame, without a restart. 7 and 201 differ from
// the addresses used before (1 and 254, 3 and 200), so a frame with an old one can't pass.
void TestDeviceAddress::nextFrameCarriesNewAddress()
{
    BusSimulator& bus = project->bus();
    enter();
    unlock();
    page->subnetIdEdit()->setText("7");
    page->deviceIdEdit()->setText("201");
    page->saveButton()->click();

    // Nothing of earlier steps comes before the frame looked at.
    QVERIFY(waitForQuietBus(bus));
    bus.clearReceived();
    // Any command would do, as only the sender and target fields of the frame are checked.
    fn_getFirmwareVersion(TestProject::kSubnet, TestProject::kLightBase);
    QVERIFY(bus.waitForFrames(1));
    const SimFrame frame = bus.received().constFirst();
    QCOMPARE(int(frame.subnet), 7);
    QCOMPARE(int(frame.device), 201);
    QCOMPARE(int(frame.targetSubnet), TestProject::kSubnet);
    QCOMPARE(int(frame.targetDevice), TestProject::kLightBase);
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestDeviceAddress)
#include "tst_device_address.moc"
