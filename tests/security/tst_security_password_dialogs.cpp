// The area password dialogs against the test project's database.

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "security/SecurityPasswordDlg.h"
#include "security/SecurityRegistration.h"
#include "security/SecurityUnlockDlg.h"
#include "setup/SecurityAreaDialogs.h"
#include "store/CppSQLite3DB.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"
#include "support/TestProject.h"

// Drives the unlock dialog and the password-change dialog as a user would, typing into their edits
// and confirming, then checks the dialog result, the notice shown and the stored row. Tests share
// one project and its database, so each seeds the room's row in tbl_security with setRow before a
// dialog reads it, and rowOf reads back what a change left there. The table-driven tests get their
// cases from data functions, while the others cover key filtering, a configured default, the
// registered hooks and the Return key. A dialog's room and mode are set after construction and
// before anything is typed.
static const int kRoom = TestProject::kLivingRoom;

// Sends real key events after clearing, so whatever filter the edit applies is exercised; setText
// would bypass a validator. An empty text just leaves the edit empty.
static void typeInto(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Puts the room into a known state by deleting its rows first, so nothing from an earlier test
// survives. A null unlock value means no row at all, whatever security holds. The fixed 1,70,1
// lets later checks tell this row from one created by a dialog, which starts 0,0,0.
static void setRow(const QVariant& unlock, const QVariant& security)
{
    gl_sqlite3db.execDML("delete from tbl_security where room_id=?", {kRoom});
    if (!unlock.isNull())
        gl_sqlite3db.execDML("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
                             "values(1,70,1,?,?,?)",
                             {unlock, security, kRoom});
}

// Gives one comma-joined string per row, such as "1,70,1,1111,2222", so a duplicate row shows up
// as an extra entry and a missing one as an empty list.
static QStringList rowOf(int roomId)
{
    QSqlQuery q = gl_sqlite3db.execQuery(
        "select subnet_id,device_id,area_no,unlock_pwd,security_pwd from tbl_security where room_id=?", {roomId});
    QStringList out;
    // The numbers are filled in first and both passwords go in through one two-argument arg()
    // call, so a percent sign in a password could not be taken for a placeholder.
    while (q.next())
        out << QString("%1,%2,%3,%4,%5").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt())
                   .arg(q.value(3).toString(), q.value(4).toString());
    return out;
}

// Qt Test runs the private slots in declaration order and pairs each test with the slot of the
// same name plus _data, so renaming one of a pair means renaming both.
class TestSecurityPasswordDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Created once for the whole run, so database rows and settings carry over from one test to
    // the next unless a test resets them.
    void initTestCase() { m_project.reset(new TestProject); }
    void cleanupTestCase() { m_project.reset(); }

    void unlock_data();
    void unlock();
    void unlockTakesDigitsOnly();
    void change_data();
    void change();
    void changeUsesConfiguredDefault();
    void hooksRunTheDialogs();
    void returnConfirms();

private:
    QScopedPointer<TestProject> m_project;
};

void TestSecurityPasswordDialogs::unlock_data()
{
    QTest::addColumn<QVariant>("unlockPwd");
    QTest::addColumn<QVariant>("securityPwd");
    QTest::addColumn<bool>("eitherPassword");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("securityMatched");
    QTest::addColumn<QString>("notice");

    // An invalid QVariant is null, which makes setRow leave the room without a row.
    const QVariant none;
    // Without a row the default 5281 unlocks the room; with a row, as the cases below show, only
    // the stored passwords count.
    QTest::newRow("no row, unlock only, default") << none << none << false << "5281" << true << false << "";
    QTest::newRow("no row, unlock only, other") << none << none << false << "5173" << false << false << "Password error";
    // The same 5281 that passes in unlock-only mode is refused once either password is allowed and
    // no row exists.
    QTest::newRow("no row, either, default refused") << none << none << true << "5281" << false << false
                                                     << "Password error";
    QTest::newRow("empty") << none << none << false << "" << false << false << "Please input the unlock password!";
    QTest::newRow("row, unlock only, unlock") << QVariant("1111") << QVariant("2222") << false << "1111" << true
                                              << false << "";
    // The stored security password is valid for the room but must not open it in unlock-only mode.
    QTest::newRow("row, unlock only, security refused") << QVariant("1111") << QVariant("2222") << false << "2222"
                                                        << false << false << "Password error";
    QTest::newRow("row, unlock only, default refused") << QVariant("1111") << QVariant("2222") << false << "5281"
                                                       << false << false << "Password error";
    QTest::newRow("row, either, unlock") << QVariant("1111") << QVariant("2222") << true << "1111" << true << false
                                         << "";
    QTest::newRow("row, either, security") << QVariant("1111") << QVariant("2222") << true << "2222" << true << true
                                           << "";
    // When both stored passwords are 3333, the input matches either one, and the security match is
    // the one that must be reported.
    QTest::newRow("row, either, equal passwords") << QVariant("3333") << QVariant("3333") << true << "3333" << true
                                                  << true << "";
    QTest::newRow("row, either, wrong") << QVariant("1111") << QVariant("2222") << true << "9999" << false << false
                                        << "Password error";
}

void TestSecurityPasswordDialogs::unlock()
{
    QFETCH(QVariant, unlockPwd);
    QFETCH(QVariant, securityPwd);
    QFETCH(bool, eitherPassword);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(bool, securityMatched);
    QFETCH(QString, notice);
    setRow(unlockPwd, securityPwd);

    SecurityUnlockDlg dlg(nullptr);
    // Checks the defaults before overwriting them: no room, and unlock password only.
    QCOMPARE(dlg.roomId, 0);
    QVERIFY(!dlg.acceptSecurityPassword);
    dlg.roomId = kRoom;
    dlg.acceptSecurityPassword = eitherPassword;
    // The spy has to be connected before the click, since it records only signals emitted after
    // that.
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    typeInto(dlg.passwordEdit(), typed);
    dlg.confirmButton()->click();
    // A QDialog's result starts at 0, the same value as Rejected, so the test compares against
    // Accepted alone.
    QCOMPARE(dlg.result() == QDialog::Accepted, accepted);
    QCOMPARE(dlg.securityPasswordMatched, securityMatched);
    if (notice.isEmpty()) {
        QCOMPARE(notices.count(), 0);
    } else {
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), notice);
        // A refused password stays in the edit instead of being cleared.
        QCOMPARE(dlg.passwordEdit()->text(), typed);
    }
}

void TestSecurityPasswordDialogs::unlockTakesDigitsOnly()
{
    setRow(QVariant(), QVariant());
    SecurityUnlockDlg dlg(nullptr);
    dlg.roomId = kRoom;
    // The dash, quote and space are dropped and the digits keep their order, which leaves 5281.
    QTest::keyClicks(dlg.passwordEdit(), "-52'8 1");
    QCOMPARE(dlg.passwordEdit()->text(), QString("5281"));
    QCOMPARE(dlg.passwordEdit()->echoMode(), QLineEdit::Password);

    SecurityPasswordDlg change(nullptr);
    // initDlgCtrl is not called here, so the filter and hidden echo must already be in place after
    // construction.
    for (QLineEdit* edit : {change.oldEdit(), change.newEdit(), change.confirmEdit()}) {
        QTest::keyClicks(edit, "+1a2'3");
        QCOMPARE(edit->text(), QString("123"));
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }
}

void TestSecurityPasswordDialogs::change_data()
{
    QTest::addColumn<QVariant>("unlockPwd");
    QTest::addColumn<QVariant>("securityPwd");
    QTest::addColumn<bool>("securityPassword");
    QTest::addColumn<QStringList>("typed"); // old, new, confirm
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QStringList>("rowAfter");

    const QVariant none;
    const QStringList noRow;
    // The row exactly as setRow wrote it, expected wherever a change is refused.
    const QStringList keep{"1,70,1,1111,2222"};
    QTest::newRow("old empty") << QVariant("1111") << QVariant("2222") << false << QStringList{"", "1", "1"}
                               << "Please input the old password!" << keep;
    // The empty new password also differs from the confirmation "1"; the notice shows that the
    // empty check comes before the comparison.
    QTest::newRow("new empty") << QVariant("1111") << QVariant("2222") << false << QStringList{"1111", "", "1"}
                               << "Please input the new password!" << keep;
    QTest::newRow("confirm empty") << QVariant("1111") << QVariant("2222") << false << QStringList{"1111", "1", ""}
                                   << "Please input the confirm password!" << keep;
    // Both faults are present, old 9 against 1111 and 12 against 13, and the mismatch is reported
    // first.
    QTest::newRow("mismatch before old") << QVariant("1111") << QVariant("2222") << false
                                         << QStringList{"9", "12", "13"} << "The confirm password error!" << keep;
    // 2222 is the room's security password, so it does not count as the old password when the
    // unlock password is being changed.
    QTest::newRow("row, wrong old") << QVariant("1111") << QVariant("2222") << false
                                    << QStringList{"2222", "4444", "4444"} << "The old password error" << keep;
    QTest::newRow("row, unlock changed") << QVariant("1111") << QVariant("2222") << false
                                         << QStringList{"1111", "4444", "4444"} << ""
                                         << QStringList{"1,70,1,4444,2222"};
    // Only the chosen password changes; the unlock password and the three area numbers stay as
    // they were.
    QTest::newRow("row, security changed") << QVariant("1111") << QVariant("2222") << true
                                           << QStringList{"2222", "4444", "4444"} << ""
                                           << QStringList{"1,70,1,1111,4444"};
    QTest::newRow("row, same password again") << QVariant("1111") << QVariant("2222") << false
                                              << QStringList{"1111", "1111", "1111"} << "" << keep;
    // With no row, the old password is checked against the default, and the new row takes the
    // other password from its default: 6666 is stored beside 5173.
    QTest::newRow("no row, unlock created") << none << none << false << QStringList{"5281", "6666", "6666"} << ""
                                            << QStringList{"0,0,0,6666,5173"};
    QTest::newRow("no row, security created") << none << none << true << QStringList{"5173", "7777", "7777"} << ""
                                              << QStringList{"0,0,0,5281,7777"};
    // 5281 is the default for unlocking, not for security, so the change is refused and no row is
    // created.
    QTest::newRow("no row, wrong default") << none << none << true << QStringList{"5281", "7777", "7777"}
                                           << "The old password error" << noRow;
}

void TestSecurityPasswordDialogs::change()
{
    QFETCH(QVariant, unlockPwd);
    QFETCH(QVariant, securityPwd);
    QFETCH(bool, securityPassword);
    QFETCH(QStringList, typed);
    QFETCH(QString, notice);
    QFETCH(QStringList, rowAfter);
    setRow(unlockPwd, securityPwd);

    SecurityPasswordDlg dlg(nullptr);
    // Until initDlgCtrl runs, the prompt has the unlock wording.
    QCOMPARE(dlg.promptLabel()->text(), QString("Please input the old unlock password and new unlock password"));
    dlg.roomId = kRoom;
    dlg.securityPassword = securityPassword;
    // Called after securityPassword is set, because the prompt it writes depends on that flag.
    dlg.initDlgCtrl();
    QCOMPARE(dlg.promptLabel()->text(),
             securityPassword ? QString("Please input the old security password and new security password")
                              : QString("Please input the old unlock password and new unlock password"));
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    typeInto(dlg.oldEdit(), typed[0]);
    typeInto(dlg.newEdit(), typed[1]);
    typeInto(dlg.confirmEdit(), typed[2]);
    dlg.confirmButton()->click();
    QCOMPARE(dlg.result() == QDialog::Accepted, notice.isEmpty());
    if (!notice.isEmpty()) {
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), notice);
    }
    // Compared after refusals too, so a dialog that reports an error but still writes would fail
    // here.
    QCOMPARE(rowOf(kRoom), rowAfter);
}

void TestSecurityPasswordDialogs::changeUsesConfiguredDefault()
{
    setRow(QVariant(), QVariant());
    QVERIFY(setConfig("security", "unlock_password", "9090"));
    // With 9090 configured, the built-in 5281 no longer opens a room that has no row.
    SecurityUnlockDlg refused(nullptr);
    refused.roomId = kRoom;
    typeInto(refused.passwordEdit(), "5281");
    refused.confirmButton()->click();
    QVERIFY(refused.result() != QDialog::Accepted);

    SecurityUnlockDlg dlg(nullptr);
    dlg.roomId = kRoom;
    typeInto(dlg.passwordEdit(), "9090");
    dlg.confirmButton()->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    SecurityPasswordDlg change(nullptr);
    change.roomId = kRoom;
    change.securityPassword = true;
    change.initDlgCtrl();
    // Only the unlock default was configured, so the old security password is still 5173.
    typeInto(change.oldEdit(), "5173");
    typeInto(change.newEdit(), "12");
    typeInto(change.confirmEdit(), "12");
    change.confirmButton()->click();
    // The created row takes its untouched unlock password from the setting, 9090, rather than from
    // the built-in 5281.
    QCOMPARE(rowOf(kRoom), QStringList{"0,0,0,9090,12"});
    // Later tests use the same project, so 9090 must not stay configured.
    QVERIFY(setConfig("security", "unlock_password", ""));
}

void TestSecurityPasswordDialogs::hooksRunTheDialogs()
{
    setRow(QVariant("1111"), QVariant("2222"));
    // With no dialogs installed, the unlock request must return false rather than let the user in.
    setSecurityAreaDialogs(nullptr, nullptr);
    QVERIFY(!runSecurityUnlockDialog(kRoom));
    registerSecurityDialogs();
    // The answer is queued before the dialog runs. 2222 is the stored security password, and its
    // refusal shows that the hook asks for the unlock password only.
    SecurityUnlockDlg::answerNext("2222");
    QVERIFY(!runSecurityUnlockDialog(kRoom));
    SecurityUnlockDlg::answerNext("1111");
    QVERIFY(runSecurityUnlockDialog(kRoom));
}

void TestSecurityPasswordDialogs::returnConfirms()
{
    // Return in the last field confirms what was typed; it never cancels it unseen.
    setRow(QVariant("1111"), QVariant("2222"));
    SecurityPasswordDlg change(nullptr);
    change.roomId = kRoom;
    change.initDlgCtrl();
    // show() returns at once, so the test can keep typing. QDialog also passes Return to its
    // default button only while that button is visible.
    change.show();
    typeInto(change.oldEdit(), "1111");
    typeInto(change.newEdit(), "3333");
    typeInto(change.confirmEdit(), "3333");
    QTest::keyClick(change.confirmEdit(), Qt::Key_Return);
    QCOMPARE(change.result(), int(QDialog::Accepted));
    QCOMPARE(rowOf(kRoom), QStringList{"1,70,1,3333,2222"});

    SecurityUnlockDlg unlock(nullptr);
    unlock.roomId = kRoom;
    unlock.show();
    // 3333 is the password stored by the change above, so this half relies on the first and shows
    // that the unlock dialog reads the new value.
    typeInto(unlock.passwordEdit(), "3333");
    QTest::keyClick(unlock.passwordEdit(), Qt::Key_Return);
    QCOMPARE(unlock.result(), int(QDialog::Accepted));
}

// Supplies main() with an application object, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestSecurityPasswordDialogs)
#include "tst_security_password_dialogs.moc"
