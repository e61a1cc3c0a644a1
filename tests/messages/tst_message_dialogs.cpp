// The message row, the alarm pop-up and the message editor.

#include "MessagesTestSupport.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "messages/AlarmDlg.h"
#include "messages/MessageDlg.h"
#include "messages/MessageItem.h"
#include "messages/MessageLookups.h"
#include "store/ProjectList.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using namespace MessagesTest;

namespace {

// Mixes quote characters, an apostrophe with a closing bracket, an SQL statement, an SQL comment
// mark and characters of two and three UTF-8 bytes. Text spliced into a statement, or cut or
// decoded as single bytes, would come back changed.
const QString kTricky = QString::fromUtf8("It's \"urgent\"'); drop table tbl_message_log; -- Küche 火災 ✓");

// Reads the log row back through the same loader as the program, so a test sees the stored texts
// as they fit into the record's character arrays.
messageRecord recordOf(int id)
{
    messageRecord record;
    // A failed load gives an all-zero record with id 0 and empty texts, so later comparisons fail
    // plainly and do not read leftover bytes.
    if (!loadMessageRecord(id, record))
        std::memset(&record, 0, sizeof(record));
    return record;
}

// A label without a picture gives a null image, which the picture tests use to tell "no picture"
// from a wrong one.
QImage imageOf(const QLabel* label)
{
    return label->pixmap(Qt::ReturnByValue).toImage();
}

// Runs fn on the next modal dialog that opens.
void onModal(std::function<void(QWidget*)> fn)
{
    // The zero timer fires when an event loop next runs, which is the nested loop of the dialog's
    // exec(). Call this before the blocking click or exec(), since afterwards nothing would be
    // left to close the dialog. If no modal dialog is open by then, fn is skipped silently, so
    // callers must check its effects.
    QTimer::singleShot(0, [fn] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal)
            fn(modal);
    });
}

} // namespace

// Each test function, and each data row of one, runs between init() and cleanup() on its own
// Database. The global gl_socket outlives them all, so rows, dialogs and spies are locals that end
// with their test and do not hear the signals of the next one.
class TestMessageDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at separate locations, so a run does not touch the
        // settings and data of the user who starts it.
        QStandardPaths::setTestModeEnabled(true);
        initResources();
    }
    // A fresh database per test lets the tests state absolute row counts, such as exactly 2 rows
    // after two calls of add().
    void init() { db = new Database(); }
    void cleanup()
    {
        // Qt Test calls cleanup() after a failed test too, so a test may leave early through
        // QVERIFY without leaking the database into the next one.
        delete db;
        db = nullptr;
    }

    // A slot ending in _data supplies the rows for the slot of the same name. Qt Test pairs them
    // by name, so rename both together.
    void itemColours_data();
    void itemColours();
    void pictureNames_data();
    void pictureNames();
    void recordTextsCutAtCharacters();
    void itemUpdatesOnlyItsOwnId();
    void itemPressOpensEditor();
    void itemPressInSelectionModeToggles();
    void itemPaintsWithAndWithoutDefinition();

    void editorShowsRecord();
    void editorOkStoresAndEmits();
    void editorStoresRemarkExactly();
    void editorCancelStoresNothing();
    void editorMissingDefinition();
    void editorUserPicture();

    void popUpShowsTheFirstAlarmAndKeepsItOnClear();
    void popUpEndsAtBothEnds();
    void popUpPagingStampsLeftRecord();
    void popUpOkStoresAll();
    void popUpOkStampsSeenAlarms();
    void popUpFloodKeepsShownAndEditedAlarms();
    void popUpFitsTheScreen_data();
    void popUpFitsTheScreen();
    void popUpKeptOnScreen_data();
    void popUpKeptOnScreen();
    void popUpKeepsWhatTheEditorStored();
    void popUpCloseDiscards();
    void popUpReturnPressesNoButton_data();
    void popUpReturnPressesNoButton();
    void popUpMissingDefinitionKeepsControls();
    void popUpDropsRemovedMessages_data();
    void popUpDropsRemovedMessages();
    void failedStoreClaimsNoSuccess();
    void unsavedMessageCannotBeStored();

private:
    // Inserts a log row and returns its id. The defaults give a suspended alarm, and the fixed
    // receiving time lets tests compare the shown and stored text literally.
    int add(int messageId = kAlarmMessage, int type = 1, int status = 0)
    {
        return insertLogRow(messageId, type, status, "2026-12-14 09:00:00");
    }

    // Owned by the test object between init() and cleanup(), and null outside them.
    Database* db = nullptr;
};

// The type decides the colour only while the status is 0. With a status of 1, 3 or the unknown 9
// the row is orange, whether it is an alarm or a service message.
void TestMessageDialogs::itemColours_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("alarm suspended") << 1 << 0 << QColor(227, 81, 81);
    QTest::newRow("service suspended") << 0 << 0 << QColor(171, 210, 101);
    QTest::newRow("alarm processed") << 1 << 3 << QColor(255, 165, 0);
    QTest::newRow("service cancelled") << 0 << 1 << QColor(255, 165, 0);
    QTest::newRow("unexpected status") << 1 << 9 << QColor(255, 165, 0);
}

void TestMessageDialogs::itemColours()
{
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(QColor, colour);
    // Type and status are changed in the loaded copy, not in the log, so the colour has to follow
    // the record handed to the row.
    messageRecord record = recordOf(add());
    record.message_type = type;
    record.message_status = status;
    MessageItem item(record, nullptr);
    QCOMPARE(item.height(), 40);
    QCOMPARE(item.textColor(), colour);
}

// A stored icon name may carry its extension or not. Both forms must lead to one path, without a
// doubled ".png".
void TestMessageDialogs::pictureNames_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("path");
    QTest::newRow("no extension") << "message_03" << ":/myImages/png/message/message_03.png";
    QTest::newRow("extension") << "message_03.png" << ":/myImages/png/message/message_03.png";
}

void TestMessageDialogs::pictureNames()
{
    QFETCH(QString, icon);
    QFETCH(QString, path);
    QCOMPARE(builtInMessagePicture(icon), path);
    // Also proves that the picture is really in the resources, as a well-formed path to a missing
    // file would give a null image.
    QVERIFY(!QImage(path).isNull());
}

void TestMessageDialogs::recordTextsCutAtCharacters()
{
    messageRecord record;
    // 300 one-byte characters are cut to 255 bytes, and the terminator comes after them.
    copyRecordText(record.message_log_remark, QString(300, QChar('a')));
    QCOMPARE(int(std::strlen(record.message_log_remark)), 255);
    // 254 ASCII bytes and a two-byte character: the character does not fit whole.
    copyRecordText(record.message_log_remark, QString(254, QChar('b')) + QString::fromUtf8("ü"));
    // 254 + 2 = 256 bytes is one more than the 255 that fit. Cutting at 255 would keep half of the
    // last character and leave invalid UTF-8, so the text ends at 254.
    QCOMPARE(int(std::strlen(record.message_log_remark)), 254);
    // The array still holds 254 bytes of the previous text. The shorter one reads back exactly
    // only if its own terminator is written.
    copyRecordText(record.message_log_remark, kTricky);
    QCOMPARE(QString::fromUtf8(record.message_log_remark), kTricky);
}

void TestMessageDialogs::itemUpdatesOnlyItsOwnId()
{
    // Rows listen to the shared socket signal and must pick out their own record by id. A missing
    // id check would turn each visible row into the last message updated.
    const int id = add();
    MessageItem item(recordOf(id), nullptr);
    messageRecord other = recordOf(add());
    other.message_status = 3;
    emit gl_socket.signalsUpdateMessage(other);
    QCOMPARE(item.getMessageRecord().message_status, 0);

    messageRecord same = recordOf(id);
    same.message_status = 2;
    // The receiving time is changed as well, to show that the whole record is taken over and not
    // just the status.
    std::strcpy(same.recv_time, "2026-01-01 00:00:00");
    emit gl_socket.signalsUpdateMessage(same);
    QCOMPARE(item.getMessageRecord().message_status, 2);
    QCOMPARE(QString(item.getMessageRecord().recv_time), QString("2026-01-01 00:00:00"));

    // setMessageRecord takes any record.
    item.setMessageRecord(other);
    // Unlike the signal, this setter makes no id check: the row becomes another message.
    QCOMPARE(item.getMessageRecord().id, other.id);
}

void TestMessageDialogs::itemPressOpensEditor()
{
    const int id = add();
    MessageItem item(recordOf(id), nullptr);
    item.resize(1200, 40);
    item.show();

    // Cancelled: nothing changes.
    onModal([](QWidget* modal) {
        MessageDlg* dlg = qobject_cast<MessageDlg*>(modal);
        QVERIFY(dlg);
        dlg->statusCombo()->setCurrentText("processed");
        dlg->cancelButton()->click();
    });
    QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    // The status was changed in the editor's controls before Cancel, so a 0 here shows that
    // neither the row nor the log takes values from a cancelled editor.
    QCOMPARE(item.getMessageRecord().message_status, 0);
    QCOMPARE(logValue(id, "message_status").toInt(), 0);

    // Accepted: the row takes the stored record back.
    onModal([](QWidget* modal) {
        MessageDlg* dlg = qobject_cast<MessageDlg*>(modal);
        QVERIFY(dlg);
        // Checks that the row passed its record to the editor and had the controls filled before
        // opening it.
        QCOMPARE(dlg->recvTimeEdit()->text(), QString("2026-12-14 09:00:00"));
        dlg->statusCombo()->setCurrentText("processed");
        dlg->remarkEdit()->setText("done");
        dlg->okButton()->click();
    });
    QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    // The row and the log are compared separately: the row must show 3 without being loaded again
    // by the test.
    QCOMPARE(item.getMessageRecord().message_status, 3);
    QCOMPARE(QString(item.getMessageRecord().message_log_remark), QString("done"));
    QCOMPARE(logValue(id, "message_status").toInt(), 3);
}

void TestMessageDialogs::itemPressInSelectionModeToggles()
{
    MessageItem item(recordOf(add()), nullptr);
    item.resize(1200, 40);
    item.show();
    // In selection mode a press means "tick", so the same click that opens the editor in the test
    // before must now only toggle the row.
    item.slotsMessageVisible(true);
    QVERIFY(!item.isChecked());
    QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    QVERIFY(item.isChecked());
    // No handler is queued for a dialog here. An editor opened by the click would be modal and
    // hold up the test.
    QVERIFY(!QApplication::activeModalWidget());
    QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    QVERIFY(!item.isChecked());
    // Sets the tick from outside without a click, as opposed to the toggling above.
    item.slotsMessageChecked(true);
    QVERIFY(item.isChecked());
    // Leaving selection mode keeps the tick.
    item.slotsMessageVisible(false);
    QVERIFY(item.isChecked());
}

void TestMessageDialogs::itemPaintsWithAndWithoutDefinition()
{
    messageRecord record = recordOf(add());
    MessageItem item(record, nullptr);
    item.resize(1200, 40);
    // grab() renders the row without showing it, so the test needs no exposed window.
    const QImage shown = item.grab().toImage();
    // The alarm red appears in the receiving-time column.
    bool red = false;
    // Scans the columns 80 to 329 and stops at the first exact match. Antialiased glyph edges are
    // blends of two colours, so one pixel of the pure colour has to be enough.
    for (int x = 80; x < 330 && !red; ++x) {
        for (int y = 0; y < 40 && !red; ++y)
            red = shown.pixelColor(x, y) == QColor(227, 81, 81);
    }
    QVERIFY(red);

    // The log row and its texts stay as they were. Only the message id is changed, to one without
    // a definition, which must leave the time column free of the alarm colour.
    record.message_id = 77;
    item.setMessageRecord(record);
    const QImage bare = item.grab().toImage();
    // Rows 38 and 39 are left out because the bottom line is drawn there.
    for (int x = 80; x < 330; ++x) {
        for (int y = 0; y < 38; ++y)
            QVERIFY(bare.pixelColor(x, y) != QColor(227, 81, 81));
    }
    // The grey bottom line, blended over the row colour by antialiasing.
    QVERIFY(bare.pixelColor(600, 39).red() > 100);
    // The plain row colour has a red value of 61. That is why a value above 100 at y 39 shows that
    // the line is painted even without a definition.
    QCOMPARE(bare.pixelColor(600, 20), QColor(61, 83, 102));
}

void TestMessageDialogs::editorShowsRecord()
{
    // Only the id comes from the log. Status and remark are then set in memory, so the controls
    // must show the record given to the dialog and not a fresh read of the row, whose status is
    // still 0.
    const int id = add();
    MessageDlg dlg(nullptr);
    QCOMPARE(dlg.minimumSize(), QSize(800, 600));
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dlg.statusCombo()->count(), 5);
    QCOMPARE(dlg.statusCombo()->itemText(0), QString("suspend"));
    QCOMPARE(dlg.okButton()->text(), QString("Ok"));
    QCOMPARE(dlg.cancelButton()->text(), QString("Cancel"));
    QStringList labels;
    // The captions have no accessors of their own, so they are looked up by text among all labels
    // of the dialog.
    for (QLabel* label : dlg.findChildren<QLabel*>())
        labels << label->text();
    for (const QString& text : {"Edit Message", "Recv Time:", "Room Name:", "Panel Name:", "Message Name:",
                                "Message Status:", "Message Remark:"})
        QVERIFY2(labels.contains(text), qPrintable(text));

    // The order matters: the record is assigned first, then initDlgCtrl() copies it into the
    // controls. Changes made to the record after that call would not be seen.
    dlg.record = recordOf(id);
    dlg.record.message_status = 2;
    std::strcpy(dlg.record.message_log_remark, "first look");
    dlg.initDlgCtrl();
    QCOMPARE(dlg.recvTimeEdit()->text(), QString("2026-12-14 09:00:00"));
    // The room text is put together from three names joined by hyphens, while the log row refers
    // to the room by id.
    QCOMPARE(dlg.roomEdit()->text(), QString("North Wing-Ground-Kitchen"));
    QCOMPARE(dlg.panelEdit()->text(), QString("Hall panel"));
    QCOMPARE(dlg.messageEdit()->text(), QString("Fire"));
    QCOMPARE(dlg.statusCombo()->currentText(), QString("processing"));
    QCOMPARE(dlg.remarkEdit()->text(), QString("first look"));
    // Room details are for display, the remark is for input. A disabled remark field would leave
    // the user unable to answer.
    QVERIFY(!dlg.roomEdit()->isEnabled());
    QVERIFY(dlg.remarkEdit()->isEnabled());
    QCOMPARE(imageOf(dlg.pictureLabel()), QPixmap(":/myImages/png/message/message_03.png").toImage());
}

void TestMessageDialogs::editorOkStoresAndEmits()
{
    const int id = add();
    const int other = add();
    // Both rows stay alive while the editor stores, so they show that the broadcast reaches the
    // row with the stored id and leaves the other alone.
    MessageItem row(recordOf(id), nullptr);
    MessageItem otherRow(recordOf(other), nullptr);
    QSignalSpy updated(&gl_socket, &BroadcastSocket::signalsUpdateMessage);
    MessageDlg dlg(nullptr);
    dlg.record = recordOf(id);
    dlg.initDlgCtrl();
    dlg.statusCombo()->setCurrentText("processed");
    dlg.remarkEdit()->setText("checked the kitchen");
    // The stamp is taken inside the click, so the test brackets it between two readings. In this
    // format, with the largest unit first and fixed widths, comparing the texts also compares the
    // times.
    const QString before = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
    // The dialog is not run with exec(). Clicking Ok directly still sets its result, which keeps
    // the test free of a nested event loop.
    dlg.okButton()->click();
    const QString after = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");

    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(updated.size(), 1);
    const messageRecord sent = updated.first().at(0).value<messageRecord>();
    QCOMPARE(sent.id, id);
    QCOMPARE(sent.message_status, 3);
    QCOMPARE(QString(sent.message_log_remark), QString("checked the kitchen"));
    QVERIFY(QString(sent.deal_time) >= before && QString(sent.deal_time) <= after);
    QCOMPARE(logValue(id, "message_status").toInt(), 3);
    QCOMPARE(logValue(id, "message_log_remark").toString(), QString("checked the kitchen"));
    QCOMPARE(logValue(id, "deal_time").toString(), QString(sent.deal_time));
    // Handling a message must change the status, remark and handling time but not when it was
    // received, and it must not touch the neighbouring row.
    QCOMPARE(logValue(id, "recv_time").toString(), QString("2026-12-14 09:00:00"));
    QCOMPARE(logValue(other, "message_status").toInt(), 0);
    QCOMPARE(row.getMessageRecord().message_status, 3);
    QCOMPARE(otherRow.getMessageRecord().message_status, 0);
    // The dialog's own record is updated too, so whoever opened it can read the stored values from
    // there.
    QCOMPARE(dlg.record.message_status, 3);

    // Ok without a change still stamps the time and emits.
    MessageDlg again(nullptr);
    again.record = recordOf(other);
    again.initDlgCtrl();
    // Pressing Ok counts as handling the message, so even unchanged values are written and
    // broadcast. The spy goes from 1 to 2.
    again.okButton()->click();
    QCOMPARE(updated.size(), 2);
    QVERIFY(!logValue(other, "deal_time").toString().isEmpty());
}

void TestMessageDialogs::editorStoresRemarkExactly()
{
    const int id = add();
    const int other = add();
    MessageDlg dlg(nullptr);
    dlg.record = recordOf(id);
    dlg.initDlgCtrl();
    dlg.remarkEdit()->setText(kTricky);
    dlg.okButton()->click();
    // Checked along three ways: the raw column, the record with its fixed arrays, and further down
    // a reopened editor. Each could damage the text on its own.
    QCOMPARE(logValue(id, "message_log_remark").toString(), kTricky);
    QCOMPARE(QString::fromUtf8(recordOf(id).message_log_remark), kTricky);
    // Still two rows: the SQL inside the remark was stored as text and not run.
    QCOMPARE(logRowCount(), 2);
    QCOMPARE(logValue(other, "message_log_remark").toString(), QString(""));

    MessageDlg reopened(nullptr);
    reopened.record = recordOf(id);
    reopened.initDlgCtrl();
    QCOMPARE(reopened.remarkEdit()->text(), kTricky);
}

void TestMessageDialogs::editorCancelStoresNothing()
{
    const int id = add();
    QSignalSpy updated(&gl_socket, &BroadcastSocket::signalsUpdateMessage);
    // The first pass uses Cancel, the second the close button. Both must end as Rejected.
    for (int way = 0; way < 2; ++way) {
        MessageDlg dlg(nullptr);
        dlg.record = recordOf(id);
        dlg.initDlgCtrl();
        dlg.statusCombo()->setCurrentText("secured");
        dlg.remarkEdit()->setText("never stored");
        // The handler runs inside exec() below, while dlg is still alive, so holding it by
        // reference is enough.
        onModal([&dlg, way](QWidget*) {
            if (way == 0)
                dlg.cancelButton()->click();
            else
                dlg.closeButton()->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        // The controls were changed but the record was not: they are copied over on Ok, not while
        // the user types.
        QCOMPARE(dlg.record.message_status, 0);
    }
    QCOMPARE(updated.size(), 0);
    QCOMPARE(logValue(id, "message_status").toInt(), 0);
    QCOMPARE(logValue(id, "message_log_remark").toString(), QString(""));
    QCOMPARE(logValue(id, "deal_time").toString(), QString(""));
}

void TestMessageDialogs::editorMissingDefinition()
{
    // No definition exists for message id 77. Status 3 is chosen because it differs from the first
    // entry of the status box, which shows whether the box was set.
    const int id = insertLogRow(77, 1, 3, "2026-12-14 09:00:00");
    gl_sqlite3db.execDML("update tbl_message_log set message_log_remark='kept' where id=?", {id});
    MessageDlg dlg(nullptr);
    // Taken before initDlgCtrl(), so that the later comparison proves the picture was left as it
    // was built.
    const QImage initial = imageOf(dlg.pictureLabel());
    dlg.record = recordOf(id);
    dlg.initDlgCtrl();
    // Time and remark come from the log record and are shown. Room, panel, name, status and
    // picture are filled only when the definition is found, so they keep their initial state.
    QCOMPARE(dlg.recvTimeEdit()->text(), QString("2026-12-14 09:00:00"));
    QCOMPARE(dlg.remarkEdit()->text(), QString("kept"));
    QCOMPARE(dlg.roomEdit()->text(), QString());
    QCOMPARE(dlg.panelEdit()->text(), QString());
    QCOMPARE(dlg.messageEdit()->text(), QString());
    QCOMPARE(dlg.statusCombo()->currentText(), QString("suspend"));
    QCOMPARE(imageOf(dlg.pictureLabel()), initial);
    dlg.okButton()->click();
    QCOMPARE(logValue(id, "message_status").toInt(), 0);
}

void TestMessageDialogs::editorUserPicture()
{
    QTemporaryDir app;
    // gl_curPath is global and decides where user pictures are looked up. It is pointed at a
    // temporary folder and put back at the end, since later tests share it.
    const QString savedPath = gl_curPath;
    gl_curPath = app.path();
    QVERIFY(QDir().mkpath(app.path() + "/database"));
    QVERIFY(init_projectConfig());
    QString project;
    QVERIFY(getCurrentProject(project));
    QCOMPARE(project, QString("Home"));
    // The definition now names a picture that the user added. It is looked up as a file in the
    // folder of the current project and not in the built-in resources.
    QVERIFY(gl_sqlite3db.execDML("update tbl_message set icon_name='photo_Message_7' where message_id=1"));
    const int id = add();

    // No project folder: no picture.
    {
        // Each step builds a new dialog, so a picture loaded in one step cannot pass for the
        // result of the next.
        MessageDlg dlg(nullptr);
        dlg.record = recordOf(id);
        dlg.initDlgCtrl();
        QVERIFY(imageOf(dlg.pictureLabel()).isNull());
    }
    // PNG keeps colours exactly and the picture has a single colour, so one pixel is enough to
    // recognise it.
    QImage photo(16, 16, QImage::Format_RGB32);
    photo.fill(QColor(10, 200, 30));
    const QString folder = app.path() + "/database/" + project;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(photo.save(folder + "/photo_Message_7.png"));
    {
        MessageDlg dlg(nullptr);
        dlg.record = recordOf(id);
        dlg.initDlgCtrl();
        QCOMPARE(imageOf(dlg.pictureLabel()).pixelColor(5, 5), QColor(10, 200, 30));
    }
    // A stored name that is not a plain file name never reaches outside the project folder.
    QVERIFY(photo.save(app.path() + "/photo_outside.png"));
    // From database/Home, "../../photo_outside" leads to the file just saved in the application
    // folder. Because that file exists, an empty picture shows that the name was refused and not
    // that nothing was found.
    QVERIFY(gl_sqlite3db.execDML("update tbl_message set icon_name=? where message_id=1",
                                 {QString("../../photo_outside")}));
    {
        MessageDlg dlg(nullptr);
        dlg.record = recordOf(id);
        dlg.initDlgCtrl();
        QVERIFY(imageOf(dlg.pictureLabel()).isNull());
        // A refused picture name must not cost the rest of the definition: the texts are still
        // shown.
        QCOMPARE(dlg.messageEdit()->text(), QString("Fire"));
    }
    gl_curPath = savedPath;
}

void TestMessageDialogs::popUpShowsTheFirstAlarmAndKeepsItOnClear()
{
    AlarmDlg popUp(nullptr);
    QCOMPARE(popUp.windowTitle(), QString("Alarm Message"));
    QCOMPARE(popUp.minimumSize(), QSize(800, 600));
    QVERIFY(popUp.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(popUp.testAttribute(Qt::WA_TranslucentBackground));
    // Index -1 goes with the empty list and is shown as position 0/0. Positions on the label count
    // from 1, indexes from 0.
    QCOMPARE(popUp.getCurrentIndex(), -1);
    QCOMPARE(popUp.positionLabel()->text(), QString("0/0"));
    QCOMPARE(popUp.prevButton()->text(), QString("Prev"));
    QCOMPARE(popUp.okButton()->text(), QString("Ok"));
    QCOMPARE(popUp.nextButton()->text(), QString("Next"));
    QCOMPARE(popUp.statusCombo()->count(), 5);
    QCOMPARE(popUp.pictureLabel()->size(), QSize(48, 48));
    QStringList labels;
    for (QLabel* label : popUp.findChildren<QLabel*>())
        labels << label->text();
    for (const QString& text : {"Alarm Message", "Recv Time:", "Room Name:", "Panel Name:", "Message Name:",
                                "Message Status:", "Message Remark:", "Message Pos:"})
        QVERIFY2(labels.contains(text), qPrintable(text));

    // The first alarm is shown at once, without any paging. Later ones are added behind it and do
    // not take its place.
    popUp.append(recordOf(add()));
    QCOMPARE(popUp.getCurrentIndex(), 0);
    QCOMPARE(popUp.positionLabel()->text(), QString("1/1"));
    QCOMPARE(popUp.roomEdit()->text(), QString("North Wing-Ground-Kitchen"));
    QCOMPARE(popUp.panelEdit()->text(), QString("Hall panel"));
    QCOMPARE(popUp.messageEdit()->text(), QString("Fire"));
    QCOMPARE(popUp.statusCombo()->currentText(), QString("suspend"));
    QCOMPARE(imageOf(popUp.pictureLabel()), QPixmap(":/myImages/png/message/message_03.png").toImage());

    // clear() keeps what is shown.
    popUp.clear();
    // Only the list and the index are reset. The controls are left alone, so the last alarm stays
    // readable until another one is appended.
    QCOMPARE(popUp.getCurrentIndex(), -1);
    QCOMPARE(popUp.getRecords().size(), 0);
    QCOMPARE(popUp.messageEdit()->text(), QString("Fire"));
}

void TestMessageDialogs::popUpEndsAtBothEnds()
{
    AlarmDlg popUp(nullptr);
    popUp.show();
    // Notices are caught as signals, so the test does not depend on how the dialog displays them.
    QSignalSpy notices(&popUp, &MyDialog::signalsInformation);
    popUp.append(recordOf(add()));
    popUp.append(recordOf(add()));
    // At index 0 there is nothing before the alarm. The user gets a notice, stays on it, and it is
    // not stamped, since it was not left.
    popUp.prevButton()->click();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().at(0).toString(), QString("End!"));
    QCOMPARE(popUp.getCurrentIndex(), 0);
    QCOMPARE(QString(popUp.getRecords().at(0).deal_time), QString(""));
    QCOMPARE(QString(popUp.getCurrentRecord().deal_time), QString(""));

    popUp.nextButton()->click();
    QCOMPARE(popUp.getCurrentIndex(), 1);
    QCOMPARE(popUp.positionLabel()->text(), QString("2/2"));
    // A successful step gives no notice, so the count stays at 1 until Next is pressed again on
    // the last alarm.
    QCOMPARE(notices.size(), 1);
    popUp.nextButton()->click();
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.last().at(0).toString(), QString("End!"));
    QCOMPARE(popUp.getCurrentIndex(), 1);
    QCOMPARE(QString(popUp.getCurrentRecord().deal_time), QString(""));
    // Running off the end must not close the pop-up, as its edits are not stored yet.
    QVERIFY(popUp.isVisible());
}

void TestMessageDialogs::popUpPagingStampsLeftRecord()
{
    const int first = add();
    const int second = add();
    AlarmDlg popUp(nullptr);
    popUp.show();
    popUp.append(recordOf(first));
    popUp.append(recordOf(second));
    popUp.statusCombo()->setCurrentText("processing");
    popUp.remarkEdit()->setText("first handled");
    // Paging copies the controls into the alarm being left, stamps its handling time, and then
    // fills the controls from the next one. Filling them first would lose what the user typed.
    popUp.nextButton()->click();
    QCOMPARE(popUp.getCurrentRecord().id, second);
    QCOMPARE(popUp.remarkEdit()->text(), QString(""));
    QCOMPARE(popUp.statusCombo()->currentText(), QString("suspend"));
    const messageRecord left = popUp.getRecords().at(0);
    QCOMPARE(left.message_status, 2);
    QCOMPARE(QString(left.message_log_remark), QString("first handled"));
    QVERIFY(!QString(left.deal_time).isEmpty());
    // The alarm just reached has no stamp yet. It gets one when it is left, as the step back below
    // shows.
    QCOMPARE(popUp.getRecords().at(1).deal_time[0], '\0');

    popUp.prevButton()->click();
    QCOMPARE(popUp.getCurrentRecord().id, first);
    QCOMPARE(popUp.remarkEdit()->text(), QString("first handled"));
    QCOMPARE(popUp.statusCombo()->currentText(), QString("processing"));
    // The second alarm was left without any change and is stamped all the same: seeing it counts
    // as handling it.
    QVERIFY(!QString(popUp.getRecords().at(1).deal_time).isEmpty());
    // Nothing reaches the database before Ok.
    QCOMPARE(logValue(first, "message_status").toInt(), 0);
    QCOMPARE(logValue(first, "deal_time").toString(), QString(""));
}

void TestMessageDialogs::popUpOkStoresAll()
{
    const int a = add();
    const int b = add();
    const int c = add();
    // This row is never handed to the pop-up. It would show an update that reaches more rows than
    // the one meant.
    const int untouched = add();
    AlarmDlg popUp(nullptr);
    popUp.show();
    for (int id : {a, b, c})
        popUp.append(recordOf(id));
    // The position label is refreshed at a limited pace while alarms arrive, so its text may lag
    // behind the list and is waited for.
    QTRY_COMPARE(popUp.positionLabel()->text(), QString("1/3"));
    popUp.statusCombo()->setCurrentText("processed");
    popUp.remarkEdit()->setText(kTricky);
    popUp.nextButton()->click();
    popUp.statusCombo()->setCurrentText("secured");
    QSignalSpy updated(&gl_socket, &BroadcastSocket::signalsUpdateMessage);
    popUp.okButton()->click();

    // What the user changed is stored; the third alarm was not touched and is not written.
    QCOMPARE(updated.size(), 2);
    // Two signals for three alarms, sent in list order: the one that was paged past and the one on
    // display.
    QCOMPARE(updated.at(0).at(0).value<messageRecord>().id, a);
    QCOMPARE(updated.at(1).at(0).value<messageRecord>().id, b);
    QCOMPARE(logValue(a, "message_status").toInt(), 3);
    QCOMPARE(logValue(a, "message_log_remark").toString(), kTricky);
    QVERIFY(!logValue(a, "deal_time").toString().isEmpty());
    QCOMPARE(logValue(b, "message_status").toInt(), 4);
    // The second alarm was never paged away from. Ok itself takes over the controls and stamps the
    // alarm on display.
    QVERIFY(!logValue(b, "deal_time").toString().isEmpty());
    // Never shown: written back as it arrived.
    QCOMPARE(logValue(c, "message_status").toInt(), 0);
    QCOMPARE(logValue(c, "deal_time").toString(), QString(""));
    QCOMPARE(logValue(untouched, "message_log_remark").toString(), QString(""));
    QCOMPARE(logRowCount(), 4);

    QVERIFY(!popUp.isVisible());
    QCOMPARE(popUp.result(), int(QDialog::Accepted));
    // Ok closes the pop-up but leaves its list as it is. Emptying it is a separate call to
    // clear().
    QCOMPARE(popUp.getRecords().size(), 3);
}

// Ok stamps the time of handling on every alarm the user saw, also on one answered unchanged,
// and keeps what the message editor stored meanwhile; an alarm never shown is not written.
void TestMessageDialogs::popUpOkStampsSeenAlarms()
{
    const int left = add();
    const int shown = add();
    const int unseen = add();
    AlarmDlg popUp(nullptr);
    popUp.show();
    for (int id : {left, shown, unseen})
        popUp.append(recordOf(id));
    // This leaves and stamps the first alarm, puts the second on display and leaves the third
    // unseen, so Ok meets all three cases.
    popUp.nextButton()->click();
    // The editor works on its own copy loaded from the log. The pop-up learns of its result
    // through the update signal.
    MessageDlg editor(nullptr);
    editor.record = recordOf(shown);
    editor.initDlgCtrl();
    editor.statusCombo()->setCurrentText("processing");
    editor.remarkEdit()->setText("editor");
    editor.okButton()->click();

    // Created after the editor has stored, so its signal is not counted among the two expected
    // from the pop-up.
    QSignalSpy updated(&gl_socket, &BroadcastSocket::signalsUpdateMessage);
    // Read after the editor's Ok, so the stored time must be that of the pop-up's Ok.
    const QString before = currentDealTime();
    popUp.okButton()->click();
    const QString after = currentDealTime();
    QVERIFY(!popUp.isVisible());

    QCOMPARE(updated.size(), 2);
    const messageRecord sentLeft = updated.at(0).at(0).value<messageRecord>();
    const messageRecord sentShown = updated.at(1).at(0).value<messageRecord>();
    QCOMPARE(sentLeft.id, left);
    QCOMPARE(sentShown.id, shown);
    QVERIFY(!QString(sentLeft.deal_time).isEmpty());
    QCOMPARE(logValue(left, "deal_time").toString(), QString(sentLeft.deal_time));
    QCOMPARE(logValue(left, "message_status").toInt(), 0);
    QCOMPARE(logValue(left, "message_log_remark").toString(), QString(""));
    const QString dealt = logValue(shown, "deal_time").toString();
    QVERIFY2(dealt >= before && dealt <= after, qPrintable(dealt));
    // The pop-up refreshes the time but keeps the status and remark written by the editor, as the
    // user changed neither in the pop-up.
    QCOMPARE(logValue(shown, "message_status").toInt(), 2);
    QCOMPARE(logValue(shown, "message_log_remark").toString(), QString("editor"));
    QCOMPARE(sentShown.message_status, 2);
    QCOMPARE(QString(sentShown.message_log_remark), QString("editor"));
    QCOMPARE(QString(sentShown.deal_time), dealt);
    QCOMPARE(logValue(unseen, "deal_time").toString(), QString(""));
}

// Past its limit the pop-up lets go of the oldest alarms it neither shows nor holds edits of,
// and counts them; Ok still stores every edit.
void TestMessageDialogs::popUpFloodKeepsShownAndEditedAlarms()
{
    const int edited = add();
    const int shown = add();
    AlarmDlg popUp(nullptr);
    popUp.show();
    popUp.append(recordOf(edited));
    popUp.append(recordOf(shown));
    popUp.remarkEdit()->setText("on my way");
    popUp.nextButton()->click();
    // One transaction for all inserts. Without it SQLite would commit each row by itself, which
    // makes a loop of this length slow.
    gl_sqlite3db.execDML("begin");
    QList<int> flood;
    for (int i = 0; i < AlarmDlg::kMaxRecords + 5; ++i)
        flood << add();
    gl_sqlite3db.execDML("commit");
    for (int id : flood)
        popUp.append(recordOf(id));
    // Runs the delayed refresh of the position at once, so the label can be compared without
    // waiting.
    popUp.positionPacing().runNow();

    const QList<messageRecord> records = popUp.getRecords();
    QCOMPARE(records.size(), AlarmDlg::kMaxRecords);
    QCOMPARE(records.at(0).id, edited);
    QCOMPARE(records.at(1).id, shown);
    // The list was offered 2 + kMaxRecords + 5 alarms, 7 too many. The first two are protected,
    // one by its edit and one by being shown, so flood entries 0 to 6 go and entry 7 moves up to
    // index 2.
    QCOMPARE(records.at(2).id, flood.at(7));
    QCOMPARE(records.last().id, flood.last());
    QCOMPARE(popUp.getCurrentIndex(), 1);
    QCOMPARE(popUp.getCurrentRecord().id, shown);
    QCOMPARE(popUp.positionLabel()->text(), QString("2/%1").arg(AlarmDlg::kMaxRecords));
    QCOMPARE(popUp.droppedCount(), 7);
    QVERIFY(popUp.droppedLabel()->isVisible());
    QCOMPARE(popUp.droppedLabel()->text(), QString("7 more alarms are on the Message page"));

    popUp.okButton()->click();
    QCOMPARE(logValue(edited, "message_log_remark").toString(), QString("on my way"));
    // The limit applies to the list in the pop-up. All kMaxRecords + 7 rows are still in the log,
    // which is what the label tells the user.
    QCOMPARE(logRowCount(), AlarmDlg::kMaxRecords + 7);
    // A new list starts with no count.
    popUp.clear();
    popUp.append(recordOf(flood.first()));
    QCOMPARE(popUp.droppedCount(), 0);
    QVERIFY(!popUp.droppedLabel()->isVisible());
}

void TestMessageDialogs::popUpFitsTheScreen_data()
{
    QTest::addColumn<QRect>("area"); // empty: the available geometry of the screen itself
    QTest::newRow("1024 x 600") << QRect(0, 0, 1024, 600);
    QTest::newRow("1024 x 600 less a 40 px panel") << QRect(0, 40, 1024, 560);
    QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080);
    // This area does not start at 0, so a pop-up placed by size alone, without adding the offset,
    // would land on the first screen.
    QTest::newRow("a second screen beside the first") << QRect(1024, 0, 1024, 600);
    QTest::newRow("this screen") << QRect();
}

// The pop-up lies within the screen, its buttons in sight; the form scrolls where it must.
void TestMessageDialogs::popUpFitsTheScreen()
{
    // A fixed area stands in for the screen through setScreenArea(), so small and large screens
    // are checked on any machine. The empty one uses the real screen.
    QFETCH(QRect, area);
    AlarmDlg popUp(nullptr);
    if (area.isEmpty())
        area = popUp.screen()->availableGeometry();
    else
        popUp.setScreenArea(area);
    popUp.append(recordOf(add()));
    popUp.show();
    // Frame, button positions and visible regions are settled only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&popUp));

    const QRect frame = popUp.frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QString("%1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                                  .arg(frame.width()).arg(frame.height())));
    QCOMPARE(frame.center(), area.center());
    for (QWidget* button : QList<QWidget*>{popUp.prevButton(), popUp.okButton(), popUp.nextButton(),
                                           popUp.closeButton()}) {
        QVERIFY(button->isVisible());
        // Whole, not cut by the dialog's edge or a scrolling area.
        QCOMPARE(button->visibleRegion().intersected(button->rect()), QRegion(button->rect()));
        QVERIFY(frame.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
    }
    // Every field can be scrolled into view; a screen that has the room shows the form whole.
    QtMaterialCanvas* canvas = popUp.formCanvas();
    // Scrolls to the lower end of the form. The position label must then lie whole inside the
    // viewport, or its field could not be reached.
    canvas->ensureWidgetVisible(popUp.droppedLabel()->parentWidget());
    const QWidget* last = popUp.positionLabel();
    QVERIFY(canvas->viewport()->rect().contains(QRect(last->mapTo(canvas->viewport(), QPoint(0, 0)), last->size())));
    if (area.height() >= 1000)
        QCOMPARE(canvas->verticalScrollBar()->maximum(), 0);
    // Below the form's minimum height a scroll range must exist, and from 1000 pixels on it must
    // be 0. Heights in between are left open, since fonts and margins decide there.
    if (area.height() < MessageFormDlg::kMinimumHeight)
        QVERIFY(canvas->verticalScrollBar()->maximum() > 0);
}

void TestMessageDialogs::popUpKeptOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("kept");
    // Two screens side by side; the main window's is the left one.
    const QPoint left(100, 50);
    QTest::newRow("whole on the main window's screen") << QRect(left, QSize(800, 500)) << left;
    QTest::newRow("whole on the other screen") << QRect(QPoint(1100, 40), QSize(800, 500)) << QPoint(1100, 40);
    // The frame spans x 700 to 1500 and so crosses the border at 1024. It is brought back to 1024
    // - 800 = 224, while y already fits and stays at 50.
    QTest::newRow("on both screens, whole on neither") << QRect(QPoint(700, 50), QSize(800, 500)) << QPoint(224, 50);
    // 300 + 500 = 800 is beyond the height of 768. The pop-up goes to the main window's screen, to
    // x 1024 - 800 = 224 and y 600 - 500 = 100.
    QTest::newRow("partly below the other screen") << QRect(QPoint(1100, 300), QSize(800, 500)) << QPoint(224, 100);
    QTest::newRow("partly above the main window's screen") << QRect(QPoint(100, -30), QSize(800, 500)) << QPoint(100, 0);
    // 1200 x 700 cannot fit into 1024 x 600. The top left corner wins, which keeps the start of
    // the window in sight.
    QTest::newRow("larger than the screen") << QRect(QPoint(300, 200), QSize(1200, 700)) << QPoint(0, 0);
}

// A pop-up the user put wholly on a screen stays there; one partly off every screen is moved
// as little as it takes onto the main window's screen.
void TestMessageDialogs::popUpKeptOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, kept);
    const QRect home(0, 0, 1024, 600);
    const QList<QRect> screens{home, QRect(1024, 0, 1024, 768)};
    // The screens are passed in as plain rectangles, so the placement rule is checked without a
    // second monitor.
    QCOMPARE(AlarmDlg::keptOnScreen(frame, screens, home), kept);
}

void TestMessageDialogs::popUpKeepsWhatTheEditorStored()
{
    const int a = add();
    const int b = add();
    AlarmDlg popUp(nullptr);
    popUp.show();
    popUp.append(recordOf(a));
    popUp.append(recordOf(b));

    // Meanwhile the message editor stores both alarms.
    for (int id : {a, b}) {
        MessageDlg editor(nullptr);
        editor.record = recordOf(id);
        editor.initDlgCtrl();
        editor.statusCombo()->setCurrentText("processing");
        editor.remarkEdit()->setText(QString("editor %1").arg(id));
        editor.okButton()->click();
    }
    // The shown alarm follows what was stored: its controls show it.
    QCOMPARE(popUp.statusCombo()->currentText(), QString("processing"));
    QCOMPARE(popUp.remarkEdit()->text(), QString("editor %1").arg(a));
    QCOMPARE(popUp.getRecords().at(1).message_status, 2);

    // The user changes only the remark of the first one.
    popUp.remarkEdit()->setText("pop-up remark");
    QSignalSpy updated(&gl_socket, &BroadcastSocket::signalsUpdateMessage);
    popUp.okButton()->click();
    // The second alarm was never shown in the pop-up, so Ok sends nothing for it and its editor
    // values stand.
    QCOMPARE(updated.size(), 1);
    QCOMPARE(logValue(a, "message_log_remark").toString(), QString("pop-up remark"));
    // Only the remark was edited here, so the editor's status 2 survives beside the new remark.
    QCOMPARE(logValue(a, "message_status").toInt(), 2);
    QCOMPARE(logValue(b, "message_log_remark").toString(), QString("editor %1").arg(b));
    QCOMPARE(logValue(b, "message_status").toInt(), 2);
    QVERIFY(!popUp.isVisible());
}

void TestMessageDialogs::popUpCloseDiscards()
{
    const int id = add();
    AlarmDlg popUp(nullptr);
    popUp.show();
    popUp.append(recordOf(id));
    popUp.statusCombo()->setCurrentText("processed");
    QSignalSpy updated(&gl_socket, &BroadcastSocket::signalsUpdateMessage);
    // Closing drops the pending edits: no signal is sent and the row keeps status 0.
    popUp.closeButton()->click();
    QVERIFY(!popUp.isVisible());
    QCOMPARE(updated.size(), 0);
    QCOMPARE(logValue(id, "message_status").toInt(), 0);
}

void TestMessageDialogs::popUpReturnPressesNoButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("remark") << "remark";
    QTest::newRow("status") << "status";
    QTest::newRow("the pop-up itself") << "";
}

// A Return typed into the pop-up, wherever its focus is, answers nothing: the user taps a button.
void TestMessageDialogs::popUpReturnPressesNoButton()
{
    QFETCH(QString, focus);
    AlarmDlg popUp(nullptr);
    popUp.append(recordOf(add()));
    popUp.append(recordOf(add()));
    popUp.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popUp));
    // A QDialog passes Return on to its default button, and push buttons in a dialog can become
    // that by themselves. The spies would catch such a click even if it had no visible effect.
    QSignalSpy prev(popUp.prevButton(), &QPushButton::clicked);
    QSignalSpy ok(popUp.okButton(), &QPushButton::clicked);
    QSignalSpy next(popUp.nextButton(), &QPushButton::clicked);
    QWidget* target = &popUp;
    if (focus == "remark")
        target = popUp.remarkEdit();
    else if (focus == "status")
        target = popUp.statusCombo();
    target->setFocus();
    // Return and the Enter key of the number pad are separate key codes, and QDialog reacts to
    // both.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(target, key);
    QCOMPARE(prev.size() + ok.size() + next.size(), 0);
    QVERIFY(popUp.isVisible());
    QCOMPARE(popUp.getCurrentIndex(), 0);
}

void TestMessageDialogs::popUpMissingDefinitionKeepsControls()
{
    // The first alarm has a definition and fills all controls. The second has none, so its time
    // and remark come from its own record while name, panel and room stay as they were.
    const int known = add();
    const int orphan = insertLogRow(77, 1, 0, "2026-12-14 09:30:00");
    gl_sqlite3db.execDML("update tbl_message_log set message_log_remark='orphan' where id=?", {orphan});
    AlarmDlg popUp(nullptr);
    popUp.show();
    popUp.append(recordOf(known));
    popUp.append(recordOf(orphan));
    popUp.nextButton()->click();
    QCOMPARE(popUp.recvTimeEdit()->text(), QString("2026-12-14 09:30:00"));
    QCOMPARE(popUp.remarkEdit()->text(), QString("orphan"));
    QCOMPARE(popUp.messageEdit()->text(), QString("Fire"));
    QCOMPARE(popUp.panelEdit()->text(), QString("Hall panel"));
    QCOMPARE(popUp.roomEdit()->text(), QString("North Wing-Ground-Kitchen"));
}

void TestMessageDialogs::popUpDropsRemovedMessages_data()
{
    QTest::addColumn<int>("type");
    // The type tells what the value in the signal refers to: 0 a log row, 1 a room, 2 a panel, 3 a
    // message definition. The log id is known only at run time, hence the 0 in the first row.
    QTest::addColumn<int>("value"); // 0: the alarm's own log id
    QTest::newRow("log row") << 0 << 0;
    QTest::newRow("room") << 1 << kRoomId;
    QTest::newRow("panel") << 2 << kPanelId;
    QTest::newRow("message") << 3 << kAlarmMessage;
}

void TestMessageDialogs::popUpDropsRemovedMessages()
{
    QFETCH(int, type);
    QFETCH(int, value);
    // The alarm to be kept differs in message, room and panel, so none of the four removals
    // matches it and exactly one alarm may disappear.
    const int kept = add(kServiceMessage, 1, 0);
    gl_sqlite3db.execDML("update tbl_message_log set room_id=9,panel_id=8 where id=?", {kept});
    const int gone = add();
    AlarmDlg popUp(nullptr);
    popUp.show();
    popUp.append(recordOf(kept));
    popUp.append(recordOf(gone));
    // The alarm about to be removed is put on display with unsaved edits, the case in which they
    // could slip into another alarm.
    popUp.nextButton()->click();
    popUp.statusCombo()->setCurrentText("processed");
    popUp.remarkEdit()->setText("handled");

    // The message page deletes the shown alarm; the next alarm gets its id.
    gl_sqlite3db.execDML("delete from tbl_message_log where id=?", {gone});
    emit gl_socket.signalsRemoveMessage(value == 0 ? gone : value, type);
    QCOMPARE(popUp.getRecords().size(), 1);
    QCOMPARE(popUp.getCurrentRecord().id, kept);
    QCOMPARE(popUp.positionLabel()->text(), QString("1/1"));
    const int next = add();
    // SQLite hands out the id of a deleted last row again unless the table forbids it. The test
    // depends on this reuse, so it is checked first: edits kept by id would now hit the wrong
    // alarm.
    QCOMPARE(next, gone);
    popUp.append(recordOf(next));

    // What was chosen for the deleted alarm is not written into the new one.
    popUp.okButton()->click();
    QCOMPARE(logValue(next, "message_status").toInt(), 0);
    QCOMPARE(logValue(next, "message_log_remark").toString(), QString(""));
    QCOMPARE(logValue(next, "deal_time").toString(), QString(""));

    // With its last alarm gone the pop-up closes.
    popUp.show();
    popUp.clear();
    popUp.append(recordOf(next));
    emit gl_socket.signalsRemoveMessage(next, 0);
    QVERIFY(popUp.getRecords().isEmpty());
    QVERIFY(!popUp.isVisible());
}

void TestMessageDialogs::failedStoreClaimsNoSuccess()
{
    // The record is loaded before the table is renamed, as it could not be read afterwards.
    const messageRecord record = recordOf(add());
    QSignalSpy updated(&gl_socket, &BroadcastSocket::signalsUpdateMessage);
    // Renaming the table makes each write to it fail while the connection and the definitions stay
    // usable.
    QVERIFY(gl_sqlite3db.execDML("alter table tbl_message_log rename to tbl_message_log_away"));

    MessageDlg dlg(nullptr);
    dlg.show();
    QSignalSpy editorNotices(&dlg, &MyDialog::signalsInformation);
    dlg.record = record;
    dlg.initDlgCtrl();
    dlg.statusCombo()->setCurrentText("processed");
    dlg.okButton()->click();
    QCOMPARE(editorNotices.size(), 1);
    QCOMPARE(editorNotices.first().at(0).toString(), QString("Failed to save the message!"));
    // The editor stays open so the user's input is not lost, and its record keeps status 0 because
    // nothing was stored.
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.record.message_status, 0);

    AlarmDlg popUp(nullptr);
    popUp.show();
    QSignalSpy popUpNotices(&popUp, &MyDialog::signalsInformation);
    popUp.append(record);
    popUp.statusCombo()->setCurrentText("processed");
    popUp.okButton()->click();
    // The pop-up reports the failure once and stays open. No update may be broadcast, or rows
    // would show a status that the log does not hold.
    QCOMPARE(popUpNotices.size(), 1);
    QVERIFY(popUp.isVisible());
    QCOMPARE(updated.size(), 0);

    // Once the table is back, Ok stores the edits kept in the pop-up.
    QVERIFY(gl_sqlite3db.execDML("alter table tbl_message_log_away rename to tbl_message_log"));
    // The status is not chosen again here. That one signal is sent now shows that the failed
    // attempt left the edit marked as unsaved.
    popUp.okButton()->click();
    QCOMPARE(updated.size(), 1);
    QVERIFY(!popUp.isVisible());
}

void TestMessageDialogs::unsavedMessageCannotBeStored()
{
    // A message shown without a log row (the database could not be written).
    messageRecord unsaved = recordOf(add());
    // Id 0 matches no log row. Ok must report this to the user and not pass off an update that
    // changed nothing as a success.
    unsaved.id = 0;
    QSignalSpy updated(&gl_socket, &BroadcastSocket::signalsUpdateMessage);
    MessageDlg dlg(nullptr);
    dlg.show();
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    dlg.record = unsaved;
    dlg.initDlgCtrl();
    dlg.okButton()->click();
    QCOMPARE(notices.size(), 1);
    QVERIFY(dlg.isVisible());
    QCOMPARE(updated.size(), 0);
}

// Supplies main() with an application object and runs the slots of the class. The moc file is
// included below because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestMessageDialogs)
#include "tst_message_dialogs.moc"
