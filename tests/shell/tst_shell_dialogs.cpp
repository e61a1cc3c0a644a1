// Dialog and page bases, the shared message box and the application lock dialog.

#include "ShellTestHome.h"

#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "material/QtMaterialSnackbar.h"
#include "shell/MyDialog.h"
#include "shell/MyWidget.h"
#include "shell/OVUMessageBox.h"
#include "shell/UnlockDlg.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

// Drives the real dialogs and checks their results, notices and layout. Modal dialogs go through
// runWith(), which queues the user's action and then enters exec(), so the action runs inside the
// dialog's own event loop. The message box can also be answered in advance, without any clicks.
// All tests share the temporary settings folder made in initTestCase(), including the stored lock
// password, so a test that changes the password has to put it back for those that follow.
class TestShellDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Deleting the home removes its temporary folder with the settings in it.
    void cleanupTestCase() { delete home; }
    void dialogBase();
    void widgetBase();
    void pageKeepsEscAndEnter();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void messageBoxLayout_data();
    void messageBoxLayout();
    void messageBoxSeam();
    void unlock_data();
    void unlock();
    void unlockAfterPasswordChange();
    void unlockByKeyboard_data();
    void unlockByKeyboard();
    void placeholderIsNotTypedText();

private:
    // Runs the dialog modally and does what `act` says once it is shown.
    static int runWith(QDialog& dialog, std::function<void()> act)
    {
        // The timer is queued before exec() starts and fires once its event loop runs. `act` has
        // to end the dialog, or exec() never returns and the test hangs. With the dialog as
        // context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, &dialog, act);
        return dialog.exec();
    }

    ShellTestHome* home = nullptr;
};

void TestShellDialogs::initTestCase()
{
    // The home redirects the settings and application folders, so it has to exist before
    // initConfig() runs; otherwise the configuration would not use the temporary folders.
    home = new ShellTestHome();
    initConfig();
}

void TestShellDialogs::dialogBase()
{
    MyDialog plain(nullptr);
    QCOMPARE(plain.getId(), QString());
    QCOMPARE(plain.getName(), QString());
    QCOMPARE(plain.initializing, false);
    QCOMPARE(plain.palette().color(QPalette::Window), QColor(38, 52, 64));
    QVERIFY(plain.autoFillBackground());
    QCOMPARE(plain.notices()->parent(), &plain);

    MyDialog page("Operate Room", "A-B-C", nullptr);
    QCOMPARE(page.getId(), QString("Operate Room"));
    QCOMPARE(page.getName(), QString("A-B-C"));
    page.setName("D-E-F");
    QCOMPARE(page.getName(), QString("D-E-F"));
    QCOMPARE(page.getId(), QString("Operate Room"));
    page.startRefresh(); // does nothing

    // A notice sent while the page is hidden is dropped, not kept for later: the list is still
    // empty after show(). Once the page is visible, notices are listed in the order they were
    // sent.
    emit page.signalsInformation("hidden");
    QCOMPARE(page.notices()->messages(), QStringList());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.notices()->messages(), QStringList());
    emit page.signalsInformation("one");
    emit page.signalsInformation("two");
    QCOMPARE(page.notices()->messages(), (QStringList{"one", "two"}));
}

void TestShellDialogs::widgetBase()
{
    QWidget room;
    MyWidget tab(&room);
    QVERIFY(tab.autoFillBackground());
    QCOMPARE(tab.palette().color(QPalette::Window), QColor(38, 52, 64));
    // With a parent the tab must be an ordinary child widget; a window type would make it float
    // outside the room.
    QCOMPARE(tab.windowType(), Qt::Widget);
    tab.startRefresh();
}

void TestShellDialogs::pageKeepsEscAndEnter()
{
    QWidget area;
    QVBoxLayout layout(&area);
    MyDialog* page = new MyDialog("Rooms", "Rooms", nullptr);
    QPushButton* button = new QPushButton("Save", page);
    // QDialog clicks its default button on Enter, so without the page's own key handling `pressed`
    // would count the two keys below.
    button->setDefault(true);
    QSignalSpy pressed(button, &QPushButton::clicked);
    // Adding the page to the layout makes `area` its parent, which embeds it and also deletes it
    // at the end. The isWindow() check below confirms that it is no longer a window of its own.
    layout.addWidget(page);
    area.show();
    page->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QVERIFY(!page->isWindow());

    QTest::keyClick(page, Qt::Key_Escape);
    QVERIFY(page->isVisible());
    QTest::keyClick(page, Qt::Key_Return);
    QTest::keyClick(page, Qt::Key_Enter);
    // One check covers both Return and the keypad's Enter, which Qt reports as different keys.
    QCOMPARE(pressed.size(), 0);
    QVERIFY(page->isVisible());

    // A dialog of its own still closes on Esc.
    MyDialog dialog(nullptr);
    QCOMPARE(runWith(dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); }), int(QDialog::Rejected));
}

void TestShellDialogs::messageBoxButtons_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    const int ok = OVUMessageBox::AnswerOk, cancel = OVUMessageBox::AnswerCancel, close = OVUMessageBox::AnswerClose;
    // Ok accepts and close rejects for each of the four types. Only types 1 and 2 have a Cancel
    // button, so only they get a third row, which makes ten rows in all.
    for (int type : {0, 1, 2, 5}) {
        const QByteArray t = QByteArray::number(type);
        QTest::newRow("type " + t + " ok") << type << ok << int(QDialog::Accepted);
        QTest::newRow("type " + t + " close") << type << close << int(QDialog::Rejected);
        if (type == 1 || type == 2)
            QTest::newRow("type " + t + " cancel") << type << cancel << int(QDialog::Rejected);
    }
}

void TestShellDialogs::messageBoxButtons()
{
    QFETCH(int, type);
    QFETCH(int, answer);
    QFETCH(int, result);
    OVUMessageBox box("%d logs will be deleted.", 450, 160, ovuMessageBoxType(type), nullptr);
    // The casts give the three branches one common pointer type, which the conditional operator
    // needs when the button classes differ.
    QAbstractButton* button = answer == OVUMessageBox::AnswerOk       ? static_cast<QAbstractButton*>(box.okButton())
                              : answer == OVUMessageBox::AnswerCancel ? static_cast<QAbstractButton*>(box.cancelButton())
                                                                       : static_cast<QAbstractButton*>(box.closeButton());
    // Checked before the dialog runs, as the lambda below uses the pointer without a test of its
    // own.
    QVERIFY(button);
    QCOMPARE(runWith(box, [button] { button->click(); }), result);
}

void TestShellDialogs::messageBoxLayout_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("5") << 5;
}

void TestShellDialogs::messageBoxLayout()
{
    QFETCH(int, type);
    const QString text = "The universal switch no will be changed,the associated message records will be "
                         "deleted,are you sure?";
    OVUMessageBox box(text, 500, 160, ovuMessageBoxType(type), nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.width(), 500);
    // The width is fixed at the given 500, while the given height of 160 is only a minimum.
    QVERIFY(box.height() >= 160);
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(box.textLabel()->text(), text);
    QVERIFY(box.textLabel()->wordWrap());
    QCOMPARE(box.okButton()->text(), QString("Ok"));
    if (type == 1 || type == 2) {
        QVERIFY(box.cancelButton());
        QCOMPARE(box.cancelButton()->text(), QString("Cancel"));
        // The two types differ in button order: type 1 has Ok on the left, type 2 has Cancel on
        // the left.
        const bool okFirst = box.okButton()->x() < box.cancelButton()->x();
        QCOMPARE(okFirst, type == 1);
    } else {
        QVERIFY(!box.cancelButton());
        // A single Ok button is 100 wide and reaches past the middle of the box.
        QCOMPARE(box.okButton()->width(), 100);
        QVERIFY(box.okButton()->geometry().right() > box.width() / 2);
    }
    // A text longer than the given size holds grows the box as far as its lines need.
    QVERIFY(box.height() > 160);
    // heightForWidth() gives the height the wrapped text needs at the label's present width; a
    // smaller label would cut off lines.
    QVERIFY(box.textLabel()->height() >= box.textLabel()->heightForWidth(box.textLabel()->width()));
}

void TestShellDialogs::messageBoxSeam()
{
    // The answers form a queue and each exec() takes the oldest one: Ok accepts the first box,
    // Cancel rejects the second and the third. There are as many answers as boxes, so none is left
    // for a later test.
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    {
        OVUMessageBox box("Illegally formatted databases,the database will be formatted!", 450, 160, ovuMessageBoxOk);
        QCOMPARE(box.exec(), int(QDialog::Accepted));
    }
    {
        OVUMessageBox box("x", 450, 160, ovuMessageBoxCancelOk);
        QCOMPARE(box.exec(), int(QDialog::Rejected));
    }
    {
        OVUMessageBox box("x", 450, 160, ovuMessageBoxOk); // no Cancel: closed
        QCOMPARE(box.exec(), int(QDialog::Rejected));
    }
}

void TestShellDialogs::unlock_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("notice");
    // Relies on the default password being in force; unlockAfterPasswordChange() runs later and
    // restores it.
    QTest::newRow("default") << "kub304" << int(QDialog::Accepted) << "";
    QTest::newRow("empty") << "" << int(QDialog::Rejected) << "Please input the unlock password!";
    QTest::newRow("wrong") << "kub305" << int(QDialog::Rejected) << "Password error!";
    // The comparison is exact: neither a change of case nor an added space is tolerated.
    QTest::newRow("case") << "KUB304" << int(QDialog::Rejected) << "Password error!";
    QTest::newRow("trailing space") << "kub304 " << int(QDialog::Rejected) << "Password error!";
}

void TestShellDialogs::unlock()
{
    QFETCH(QString, typed);
    QFETCH(int, result);
    QFETCH(QString, notice);
    UnlockDlg dlg(nullptr);
    QCOMPARE(dlg.width(), 400);
    QCOMPARE(dlg.height(), 210);
    QCOMPARE(dlg.passwordEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(dlg.passwordEdit()->placeholderText(), QString("Unlock password"));
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    bool stayedOpen = false;
    QString left;
    // The lambda only records what it sees, and the checks follow after exec(). A failing QCOMPARE
    // inside it would return from the lambda alone and leave the dialog open for good.
    const int r = runWith(dlg, [&] {
        dlg.passwordEdit()->setText(typed);
        dlg.confirmButton()->click();
        stayedOpen = dlg.isVisible();
        left = dlg.passwordEdit()->text();
        // A correct password has already closed the dialog. After a wrong one it stays open, so
        // the Rejected result comes from this click and not from the password check.
        if (stayedOpen)
            dlg.closeButton()->click();
    });
    QCOMPARE(r, result);
    if (notice.isEmpty()) {
        QCOMPARE(notices.size(), 0);
    } else {
        QVERIFY(stayedOpen);
        // A refused password stays in the field and is not cleared.
        QCOMPARE(left, typed);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), notice);
    }
}

void TestShellDialogs::unlockAfterPasswordChange()
{
    QVERIFY(setLockPassword("n3w-Secret"));
    // Each attempt builds a new dialog, so nothing typed earlier carries over and the password in
    // force at that moment is the one compared.
    auto attempt = [](const QString& password) {
        UnlockDlg dlg;
        return runWith(dlg, [&dlg, password] {
            dlg.passwordEdit()->setText(password);
            dlg.confirmButton()->click();
            if (dlg.isVisible())
                dlg.cancelButton()->click();
        });
    };
    QCOMPARE(attempt("kub304"), int(QDialog::Rejected));
    QCOMPARE(attempt("n3w-Secret"), int(QDialog::Accepted));

    // Reads the settings file itself to see what is on disk: the hash entry must be there, and
    // neither the new nor the old password may appear as plain text. The "=" in the last check
    // matters, as the hash entry's name begins with the same words.
    QFile ini(settingsFilePath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray content = ini.readAll();
    QVERIFY(content.contains("lock_password_hash"));
    QVERIFY(!content.contains("n3w-Secret"));
    QVERIFY(!content.contains("kub304"));
    QVERIFY(!content.contains("lock_password="));

    // Puts the default back, which unlockByKeyboard() depends on.
    QVERIFY(setLockPassword("kub304"));
    QCOMPARE(attempt("kub304"), int(QDialog::Accepted));
}

void TestShellDialogs::unlockByKeyboard_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::newRow("typed and Enter") << "kub304" << int(QDialog::Accepted);
    QTest::newRow("Enter on an empty field") << "" << int(QDialog::Rejected);
}

void TestShellDialogs::unlockByKeyboard()
{
    QFETCH(QString, typed);
    QFETCH(int, result);
    UnlockDlg dlg(nullptr);
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    QWidget* focused = nullptr;
    bool stayedOpen = false;
    const int r = runWith(dlg, [&] {
        // The field has the focus: what is typed goes there, Enter confirms it.
        focused = dlg.focusWidget();
        // An empty text sends no keys, so in that row Return reaches an untouched field.
        QTest::keyClicks(focused, typed);
        QTest::keyClick(focused, Qt::Key_Return);
        stayedOpen = dlg.isVisible();
        if (stayedOpen)
            dlg.closeButton()->click();
    });
    // The cast is needed because QCOMPARE wants both sides to have the same type.
    QCOMPARE(focused, static_cast<QWidget*>(dlg.passwordEdit()));
    QCOMPARE(r, result);
    if (result == int(QDialog::Rejected)) {
        QVERIFY(stayedOpen);
        // Exactly one notice shows that Return confirms once, not through both the field and a
        // default button.
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Please input the unlock password!"));
    }
}

void TestShellDialogs::placeholderIsNotTypedText()
{
    // The brightest pixel of the placeholder is clearly dimmer than that of typed text.
    QtMaterialLineEdit edit;
    edit.resize(300, 40);
    edit.setPlaceholderText("Unlock password");
    // Returns the highest gray value, from 0 to 255, found inside the widget. A margin of 4 pixels
    // is skipped so that a bright frame cannot hide the difference in the text.
    const auto brightest = [&edit] {
        // Inside the frame: the text only.
        const QImage image = edit.grab().toImage();
        int best = 0;
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                best = qMax(best, qGray(image.pixel(x, y)));
        return best;
    };
    edit.show();
    // Measured while the field is empty, so the placeholder is what gets drawn. The same words are
    // then set as text, so the shapes match and only the colour can differ.
    const int hint = brightest();
    edit.setText("Unlock password");
    const int typed = brightest();
    // Typed text must be more than 60 gray levels brighter: 150 against 220 passes with 70, 170
    // against 220 fails with 50.
    QVERIFY2(typed - hint > 60, qPrintable(QString("%1 vs %2").arg(hint).arg(typed)));
}

QTEST_MAIN(TestShellDialogs)
#include "tst_shell_dialogs.moc"
