// The "Security" tab of the room editor: the locked address, the password button and the
// sensor tiles.

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "security/SecurityRegistration.h"
#include "security/SecurityUnlockDlg.h"
#include "setup/PageSettingRoomManagerSecurity.h"
#include "setup/RoomDeviceListTab.h"
#include "setup/SecurityAreaDialogs.h"
#include "shell/ManagerItem.h"
#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"
#include "support/TestProject.h"

namespace {

const int kRoom = TestProject::kLivingRoom;

// The tab gets its dialogs as plain function pointers, which cannot carry a test object along. The
// recorders therefore keep their calls in these globals, and init() resets them before each test.
QList<int> unlockCalls;
bool unlockAnswer = true;
// One entry for each opened change dialog: false for the unlock password, true for the security
// password.
QList<bool> changeCalls;

bool recordUnlock(int roomId)
{
    unlockCalls << roomId;
    return unlockAnswer;
}

bool recordChange(int, bool securityPassword)
{
    changeCalls << securityPassword;
    return true;
}

// Gives the room's rows as "subnet,device,area,unlock password,security password". The query sets
// no order, which does not matter while a test keeps at most one row for the room.
QStringList securityRows()
{
    QSqlQuery q = gl_sqlite3db.execQuery(
        "select subnet_id,device_id,area_no,unlock_pwd,security_pwd from tbl_security where room_id=?", {kRoom});
    QStringList out;
    while (q.next())
        out << QString("%1,%2,%3,%4,%5").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt())
                   .arg(q.value(3).toString(), q.value(4).toString());
    return out;
}

// Sends a press without a release. The tests aim it at locked, disabled edits, where the press
// alone has to bring up the unlock dialog.
void pressOn(QWidget* w)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
}

// Types key by key, so the edit's input limits apply as they do for a user. Empty text just clears
// the edit.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Leaving this page is what makes the tab store the address. Leaving a page with another name does
// not.
void leave()
{
    emit gl_socket.signalsPageLeave("Edit Room");
}

} // namespace

// Builds a fresh tab in each test and drives it through its edits, its button signals and the page
// signals. The results are read from the database and from the recorders, which replace the
// password dialogs except in realUnlockDialog().
class TestSecurityTab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_project.reset(new TestProject);
        screen_cx = 1920;
    }
    void cleanupTestCase() { m_project.reset(); }

    void init()
    {
        unlockCalls.clear();
        changeCalls.clear();
        unlockAnswer = true;
        // Set again before each test because realUnlockDialog() registers the real dialogs, which
        // would otherwise stay in place for the tests after it.
        setSecurityAreaDialogs(&recordUnlock, &recordChange);
        for (const char* table : {"tbl_security", "tbl_sensor", "tbl_3d_view_sensor"})
            QVERIFY(gl_sqlite3db.execDML(QString("delete from %1").arg(table)));
    }

    // The address counts as complete only when all three numbers are there and nonzero. If one is
    // missing or 0, an existing row gets 0,0,0 and keeps its passwords: 4, 5 and an empty zone
    // give "0,0,0,11,22". Without a row, an incomplete address creates none, while a complete one
    // creates a row with default passwords. Stored zeros are shown as empty edits.
    void addressIsStoredOnLeave_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("no row, complete") << QStringList() << QStringList{"", "", ""} << QStringList{"1", "2", "3"}
                                          << QStringList{"1,2,3,5281,5173"};
        QTest::newRow("row, changed") << QStringList{"1", "2", "3", "11", "22"} << QStringList{"1", "2", "3"}
                                      << QStringList{"4", "5", "6"} << QStringList{"4,5,6,11,22"};
        QTest::newRow("row, zone cleared keeps the passwords")
            << QStringList{"1", "2", "3", "11", "22"} << QStringList{"1", "2", "3"} << QStringList{"4", "5", ""}
            << QStringList{"0,0,0,11,22"};
        QTest::newRow("row, zero typed") << QStringList{"1", "2", "3", "11", "22"} << QStringList{"1", "2", "3"}
                                         << QStringList{"0", "5", "6"} << QStringList{"0,0,0,11,22"};
        QTest::newRow("row without module stays") << QStringList{"0", "0", "0", "11", "22"}
                                                  << QStringList{"", "", ""} << QStringList{"", "", ""}
                                                  << QStringList{"0,0,0,11,22"};
        QTest::newRow("row without module gets one") << QStringList{"0", "0", "0", "11", "22"}
                                                     << QStringList{"", "", ""} << QStringList{"7", "8", "9"}
                                                     << QStringList{"7,8,9,11,22"};
        QTest::newRow("no row, incomplete") << QStringList() << QStringList{"", "", ""} << QStringList{"1", "2", ""}
                                            << QStringList();
    }

    void addressIsStoredOnLeave()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, after);
        if (!before.isEmpty())
            QVERIFY(gl_sqlite3db.execDML("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,"
                                         "security_pwd,room_id) values(?,?,?,?,?,?)",
                                         {before[0].toInt(), before[1].toInt(), before[2].toInt(), before[3],
                                          before[4], kRoom}));
        PageSettingRoomManagerSecurity tab(nullptr);
        tab.initDlgCtrl(kRoom);
        // Entering keeps every row.
        QCOMPARE(securityRows().size(), before.isEmpty() ? 0 : 1);
        // The order must match the columns of the data rows: subnet, device, zone.
        QList<QtMaterialLineEdit*> edits{tab.subnetEdit(), tab.deviceEdit(), tab.zoneEdit()};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(edits[i]->text(), shown[i]);
            QVERIFY(!edits[i]->isEnabled());
        }
        // One press on any single edit asks once, with the room's id, and a granted unlock opens
        // all three edits.
        pressOn(tab.zoneEdit());
        QCOMPARE(unlockCalls, QList<int>{kRoom});
        for (int i = 0; i < 3; ++i) {
            QVERIFY(edits[i]->isEnabled());
            typeInto(edits[i], typed[i]);
        }
        // Another page's leave must not store the typed address. In the row that starts empty, an
        // early save would show as a new row here.
        emit gl_socket.signalsPageLeave("Home");
        QCOMPARE(securityRows().size(), before.isEmpty() ? 0 : 1);
        leave();
        QCOMPARE(securityRows(), after);
        // Id 0 marks that the tab no longer holds a room, so a further leave signal has nothing to
        // store.
        QCOMPARE(tab.roomId(), 0);
        // A second leave writes nothing.
        QVERIFY(gl_sqlite3db.execDML("delete from tbl_security"));
        leave();
        QCOMPARE(securityRows(), QStringList());
    }

    // An address that cannot be written is reported; the stored row stays.
    void failedSaveSaysSo()
    {
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,"
                                     "room_id) values(1,2,3,'11','22',?)",
                                     {kRoom}));
        PageSettingRoomManagerSecurity tab(nullptr);
        tab.initDlgCtrl(kRoom);
        pressOn(tab.zoneEdit());
        typeInto(tab.zoneEdit(), "4");
        // The trigger aborts updates on the table while reading still works, so the save fails and
        // the old row can be checked afterwards.
        QVERIFY(gl_sqlite3db.execDML("create trigger fail_security before update on tbl_security "
                                     "begin select raise(abort,'forced failure'); end"));
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        leave();
        // Dropped before the checks, because a failed check returns at once and the trigger would
        // then break the saves of later tests.
        QVERIFY(gl_sqlite3db.execDML("drop trigger fail_security"));
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Failed to save the security module!"));
        QCOMPARE(securityRows(), QStringList{"1,2,3,11,22"});
        // The room is given up even though the save failed, so a later leave does not try again.
        QCOMPARE(tab.roomId(), 0);
    }

    // The edits are enabled directly, as the lock plays no part here. Typing 300 ends at the upper
    // limit of 255, and the minus sign of -7 is not accepted, which leaves 7.
    void addressTakesBusNumbersOnly()
    {
        PageSettingRoomManagerSecurity tab(nullptr);
        tab.initDlgCtrl(kRoom);
        tab.subnetEdit()->setEnabled(true);
        tab.deviceEdit()->setEnabled(true);
        typeInto(tab.subnetEdit(), "300");
        QCOMPARE(tab.subnetEdit()->text(), QString("255"));
        typeInto(tab.deviceEdit(), "-7");
        QCOMPARE(tab.deviceEdit()->text(), QString("7"));
    }

    // Follows the lock through a refused unlock, a granted one and a new entry into the room.
    void refusedUnlockKeepsTheLock()
    {
        unlockAnswer = false;
        PageSettingRoomManagerSecurity tab(nullptr);
        tab.initDlgCtrl(kRoom);
        pressOn(tab.subnetEdit());
        QCOMPARE(unlockCalls.size(), 1);
        QVERIFY(!tab.subnetEdit()->isEnabled());
        // Locked: the button starts no timer and its click asks for the unlock password.
        emit tab.changePasswordButton()->pressed();
        QVERIFY(!tab.holdTimer()->isActive());
        emit tab.changePasswordButton()->released();
        emit tab.changePasswordButton()->clicked();
        QCOMPARE(unlockCalls.size(), 2);
        QVERIFY(changeCalls.isEmpty());
        unlockAnswer = true;
        // The same click that was refused before now unlocks, since the recorder's answer has
        // changed.
        emit tab.changePasswordButton()->clicked();
        QVERIFY(tab.isUnlocked());
        QVERIFY(tab.zoneEdit()->isEnabled());
        // Entering again locks.
        tab.initDlgCtrl(kRoom);
        QVERIFY(!tab.isUnlocked());
        QVERIFY(!tab.zoneEdit()->isEnabled());
    }

    // The first click on a locked tab just unlocks. The list holding a single false at the end
    // shows that this click opened no change dialog, and that the short click after it did.
    void clickChangesTheUnlockPassword()
    {
        PageSettingRoomManagerSecurity tab(nullptr);
        tab.initDlgCtrl(kRoom);
        emit tab.changePasswordButton()->clicked();
        QVERIFY(tab.isUnlocked());
        emit tab.changePasswordButton()->pressed();
        QVERIFY(tab.holdTimer()->isActive());
        // The interval is in milliseconds, so the button has to be held for ten seconds to reach
        // the security password.
        QCOMPARE(tab.holdTimer()->interval(), 10000);
        emit tab.changePasswordButton()->released();
        QVERIFY(!tab.holdTimer()->isActive());
        emit tab.changePasswordButton()->clicked();
        QCOMPARE(changeCalls, QList<bool>{false});
    }

    void holdChangesTheSecurityPasswordOnce()
    {
        PageSettingRoomManagerSecurity tab(nullptr);
        tab.initDlgCtrl(kRoom);
        emit tab.changePasswordButton()->clicked();
        // Shortened to 20 ms so that the test does not have to hold for the full ten seconds. It
        // must be set before the press, which starts the timer.
        tab.setHoldInterval(20);
        emit tab.changePasswordButton()->pressed();
        QTRY_COMPARE(changeCalls, QList<bool>{true});
        // Still held: no second dialog.
        QTest::qWait(100);
        QCOMPARE(changeCalls, QList<bool>{true});
        // The click that ends the hold opens nothing.
        emit tab.changePasswordButton()->released();
        emit tab.changePasswordButton()->clicked();
        QCOMPARE(changeCalls, QList<bool>{true});
        // A later short click does.
        emit tab.changePasswordButton()->pressed();
        emit tab.changePasswordButton()->released();
        emit tab.changePasswordButton()->clicked();
        QCOMPARE(changeCalls, (QList<bool>{true, false}));
    }

    // Uses the real dialog in place of the recorder. The table is empty, so the default passwords
    // apply: the default security password must not unlock, while the default unlock password
    // does.
    void realUnlockDialog()
    {
        registerSecurityDialogs();
        PageSettingRoomManagerSecurity tab(nullptr);
        tab.initDlgCtrl(kRoom);
        // The answer has to be given before the press, because the press opens the dialog. It is
        // set anew for the second try.
        SecurityUnlockDlg::answerNext("5173");
        pressOn(tab.deviceEdit());
        QVERIFY(!tab.isUnlocked());
        SecurityUnlockDlg::answerNext("5281");
        pressOn(tab.deviceEdit());
        QVERIFY(tab.isUnlocked());
        QVERIFY(tab.deviceEdit()->isEnabled());
    }

    void sensorTiles()
    {
        // Sensors 1 and 2 are in this room and 4 is in the kitchen, which leaves 3 as the gap in
        // the numbering.
        for (int id : {1, 2, 4})
            QVERIFY(gl_sqlite3db.execDML("insert into tbl_sensor(sensor_id,sensor_remark,icon_name,room_id) "
                                         "values(?,?,'sensor_01',?)",
                                         {id, QString("Sensor %1").arg(id), id == 4 ? TestProject::kKitchen : kRoom}));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_sensor(sensor_id,xp1,yp1,room_id) values(2,1,1,?)",
                                     {kRoom}));
        PageSettingRoomManagerSecurity tab(nullptr);
        tab.initDlgCtrl(kRoom);
        QList<ManagerItem*> tiles = tab.sensorList()->tiles();
        // Two sensors of the room plus a last tile for adding a new one. The kitchen's sensor is
        // not listed.
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles.at(1)->getId(), 2);
        QCOMPARE(tiles.at(1)->getIconName(), QString("sensor_01"));

        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        // The page opens with the tile's sensor id, 2. The last tile has no sensor, so it opens
        // the page with the free number 3.
        emit tiles.at(1)->signalsEdit(7, 2);
        emit tiles.last()->signalsEdit(0, 0);
        QCOMPARE(pages.count(), 2);
        QCOMPARE(pages.at(0), (QVariantList{"Sensor Information", "Sensor Information", "2", "1"}));
        QCOMPARE(pages.at(1), (QVariantList{"Sensor Information", "Sensor Information", "3", "1"}));

        // Deleting a sensor must also remove its place on the room picture, or a marker row
        // without a sensor would remain.
        emit tiles.at(1)->signalsDelete(7, 2);
        QSqlQuery left = gl_sqlite3db.execQuery("select count(*) from tbl_sensor where sensor_id=2", {});
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toInt(), 0);
        QSqlQuery placed = gl_sqlite3db.execQuery("select count(*) from tbl_3d_view_sensor", {});
        QVERIFY(placed.next());
        QCOMPARE(placed.value(0).toInt(), 0);
        // The list is fetched again instead of using the tiles from before the delete. Sensor 1
        // and the adding tile are left.
        QCOMPARE(tab.sensorList()->tiles().size(), 2);
    }

private:
    // Holds the database the tests work on. It is made in initTestCase() and released in
    // cleanupTestCase(), so it outlives each test's tab.
    QScopedPointer<TestProject> m_project;
};

QTEST_MAIN(TestSecurityTab)
#include "tst_security_tab.moc"
