/*
 * Drives the log and message pages through their own widgets and checks the result in the listed
 * rows, the database and the exported workbook. Each test gets a fresh project with six log and
 * six message rows, of which five lie in the default range of seven days. enter() shows a page and
 * then emits the page entry signal, which makes a visible page fill its list. Question boxes and
 * the save dialog are modal, so their answers are set up before the click that opens them.
 */
#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialDateTimeEdit.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLabel.h"
#include "messages/LogListView.h"
#include "messages/MessageItem.h"
#include "messages/MessageListView.h"
#include "messages/MessagePages.h"
#include "messages/PageLog.h"
#include "messages/PageMessage.h"
#include "messages/SpreadsheetExport.h"
#include "shell/LogItem.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/OVUMessageBox.h"
#include "shell/PageFactory.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"
#include "support/PlainPages.h"
#include "support/SentClicks.h"
#include "support/TestProject.h"
#include "support/TestProjectLogs.h"
#include "support/XlsxReader.h"

namespace {

// A press and release inside a row once it is shown and laid out.
void click(QWidget* w)
{
    // Rows get their size from the event loop, so this waits for the layout. A failure here
    // returns from this helper, not from the test, so callers check the effect of the click
    // themselves.
    QTRY_VERIFY(w->isVisible() && w->width() > 100);
    sendClick(w);
}

// The ids keep the order of the rows on the page, so comparing the list checks the sorting as well
// as the selection.
QList<int> logIds(const PageLog& page)
{
    QList<int> ids;
    for (LogItem* item : page.rows())
        ids << item->getLogRecord().id;
    return ids;
}

QList<int> messageIds(const PageMessage& page)
{
    QList<int> ids;
    for (MessageItem* item : page.rows())
        ids << item->getMessageRecord().id;
    return ids;
}

int rowCount(const char* table)
{
    // A table name cannot be a bound value, so it is put into the text. The count covers the whole
    // table, including rows outside the page's range.
    return getValueFromDb(QString("select count(*) as n from %1").arg(table), "n");
}

// The text of the next question box, read while it is open.
class QuestionReader
{
public:
    QuestionReader()
    {
        // The zero timer fires in the event loop that the open box runs, so the reader is created
        // just before the click that opens the box. It fires once, so each question needs a new
        // reader, and the reader has to live until then. With no box open the text stays empty.
        QTimer::singleShot(0, [this] {
            if (auto* box = qobject_cast<OVUMessageBox*>(QApplication::activeModalWidget()))
                text = box->textLabel()->text();
        });
    }
    QString text;
};

} // namespace

class TestLogPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void logPageListsTheLastSevenDays();
    void logRange_data();
    void logRange();
    void logDeleteTicked();
    void logDeleteAllTickedKeepsUnlistedRows();
    void logDeleteOverEmptyList();
    void logCancelClearsTicks();

    void messageFilters_data();
    void messageFilters();
    void messageFiltersResetOnEntry();
    void messageRoomsRefilledOnEntry();
    void messageDeleteAnnouncesRemovals();

    void logExportReadBack();
    void messageExportReadBack();
    void exportWithNothingListed();
    void exportCancelled();
    void exportFailureIsReported();
    void exportReplacesFileWithoutOpeningIt();

    void pagesOpenFromTheMenuBar();

    void typedDigitsChangeTheRange();
    void bigLogKeepsItsWidgets();
    void longRoomNameKeepsThePageOnScreen();

private:
    template <class Page>
    std::unique_ptr<Page> enter(const QString& id)
    {
        // The caller owns the page. It is destroyed when the test function returns, before
        // cleanup() takes the project away.
        auto page = std::make_unique<Page>(id, id, nullptr);
        page->resize(1280, 800);
        page->show();
        // QVERIFY returns without a value and cannot be used in a function that returns something,
        // so a page that is not exposed gives a warning instead.
        if (!QTest::qWaitForWindowExposed(page.get()))
            qWarning("page not exposed");
        // The page must be visible by now, since a hidden page ignores this signal. It goes to
        // whatever pages are alive, so entering a second page also resets a first one that is
        // still shown.
        emit gl_socket.signalsPageEnter("", "");
        return page;
    }
    // The save dialog answers with this path and records what it was asked.
    void answerSaveDialog(const QString& path);

    std::unique_ptr<TestProject> project;
    // The reference time for the fixture rows, taken once per test. The page reads its own clock
    // slightly later, so comparisons with page times need some slack.
    QDateTime now;
    // Newest first: logs[0] is the latest, and logs[5], eight days old, lies outside the default
    // range.
    QList<TestLogRow> logs;
    // Not in time order: the page lists 5, 0, 1, 2, 3, and messages[4] is the one eight days old.
    QList<TestMessageRow> messages;
    // Shared by the whole run, unlike the project, so files of earlier tests are still there. Two
    // tests write message.xlsx, and the later export replaces the earlier file.
    QTemporaryDir exports;
    int dialogRuns = 0;
    QString proposed, caption, filter;
};

void TestLogPages::init()
{
    // The project comes first, because the fixture rows are written into it.
    project = std::make_unique<TestProject>();
    now = QDateTime::currentDateTime();
    logs = addTestLogs(*project, now);
    messages = addTestMessages(*project, now);
    // Drops answers that a test which stopped early left unused; the next question box would take
    // them otherwise.
    OVUMessageBox::clearAnswers();
    dialogRuns = 0;
    setSaveFileDialog({});
}

void TestLogPages::cleanup()
{
    // The installed function captures this object, so it is removed after each test, failed ones
    // included.
    setSaveFileDialog({});
    project.reset();
}

void TestLogPages::answerSaveDialog(const QString& path)
{
    // The returned path counts as the user's choice; an empty one stands for a cancelled dialog.
    setSaveFileDialog([this, path](QWidget*, const QString& c, const QString& p, const QString& f) {
        ++dialogRuns;
        caption = c;
        proposed = p;
        filter = f;
        return path;
    });
}

void TestLogPages::logPageListsTheLastSevenDays()
{
    // This page is built but not shown, which is what sets it apart from the one that enter()
    // returns.
    PageLog built("Log", "Log", nullptr);
    QCOMPARE(built.objectName(), QString("PageLog"));
    QCOMPARE(built.windowTitle(), QString("Dialog"));
    // Building the page lists nothing; a hidden page ignores page entry.
    emit gl_socket.signalsPageEnter("", "");
    QVERIFY(built.rows().isEmpty());

    auto page = enter<PageLog>("Log");
    QCOMPARE(logIds(*page), (QList<int>{logs[0].id, logs[1].id, logs[2].id, logs[3].id, logs[4].id}));
    const logRecord first = page->rows().first()->getLogRecord();
    QCOMPARE(QString(first.log_time), logs[0].time);
    QCOMPARE(QString(first.log_address), logs[0].address);
    QCOMPARE(QString(first.log_device), logs[0].device);
    QCOMPARE(QString(first.log_event), logs[0].event);
    QCOMPARE(first.log_type, 0);
    QCOMPARE(page->rows().at(1)->getLogRecord().log_type, 1);
    QVERIFY(!page->cancelButton()->isVisible());
    QVERIFY(!page->selectAllButton()->isVisible());

    // Moving the range rebuilds; entering again resets it to the last 7 days.
    page->startEdit()->setDateTime(now.addDays(-10));
    // Ten days back takes in logs[5] as well, so all six rows are listed.
    QCOMPARE(page->rows().size(), 6);
    emit gl_socket.signalsPageEnter("", "");
    QCOMPARE(page->rows().size(), 5);
    // The page counts seven days back from its own, later clock, so the new start cannot lie much
    // before this value; 5 seconds are allowed for rounding.
    QVERIFY(page->startEdit()->dateTime() > now.addDays(-7).addSecs(-5));
}

void TestLogPages::logRange_data()
{
    QTest::addColumn<int>("startRow");   // the range runs from this fixture row's time...
    QTest::addColumn<int>("endRow");     // ...to this one's (both included)
    QTest::addColumn<QList<int>>("listed");
    // Row numbers grow with age, so the start has the higher number: from 3 to 2 lists rows 2 and
    // 3. Equal ends still list their row, and a start later than the end lists nothing.
    QTest::newRow("one second") << 2 << 2 << QList<int>{2};
    QTest::newRow("two rows") << 3 << 2 << QList<int>{2, 3};
    QTest::newRow("all") << 5 << 0 << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("reversed") << 0 << 5 << QList<int>{};
}

void TestLogPages::logRange()
{
    QFETCH(int, startRow);
    QFETCH(int, endRow);
    QFETCH(QList<int>, listed);
    auto page = enter<PageLog>("Log");
    const QString format = "yyyy-MM-dd HH:mm:ss";
    // The stored times are text with whole seconds, so parsing them puts the range exactly on a
    // row. Each of the two edits lists anew, and the result is checked after the second.
    page->endEdit()->setDateTime(QDateTime::fromString(logs[endRow].time, format));
    page->startEdit()->setDateTime(QDateTime::fromString(logs[startRow].time, format));
    QList<int> expected;
    for (int row : listed)
        expected << logs[row].id;
    QCOMPARE(logIds(*page), expected);
    // The rows of the range listed before are gone from the screen.
    int visible = 0;
    // The search goes through the list's viewport instead of rows(), so it would also find widgets
    // left over from the earlier range if they were still visible.
    for (const LogItem* item : page->list()->viewport()->findChildren<LogItem*>())
        visible += item->isVisible() ? 1 : 0;
    QCOMPARE(visible, expected.size());
}

void TestLogPages::logDeleteTicked()
{
    auto page = enter<PageLog>("Log");
    // First press: selection mode only.
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    QVERIFY(page->cancelButton()->isVisible());
    QVERIFY(page->selectAllButton()->isVisible());
    for (LogItem* item : page->rows())
        QVERIFY(item->isBoxVisible());
    QCOMPARE(rowCount("tbl_log"), 6);

    // The canvas's kinetic scrolling may hold a press back for a moment.
    click(page->rows().at(1));
    QTRY_VERIFY(page->rows().at(1)->isChecked());
    click(page->rows().at(3));
    QTRY_VERIFY(page->rows().at(3)->isChecked());
    QVERIFY(!page->rows().at(2)->isChecked());

    // Not confirmed: nothing deleted, selection and ticks stay.
    {
        // Reader and answer are both in place before the click, because mouseClick() does not
        // return until the box has closed.
        QuestionReader question;
        OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
        QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
        QCOMPARE(question.text, QString("2 logs will be deleted."));
    }
    QCOMPARE(rowCount("tbl_log"), 6);
    QVERIFY(page->cancelButton()->isVisible());
    QVERIFY(page->rows().at(1)->isChecked());

    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    // Six rows less the two ticked. The four left are the three listed below and logs[5], which is
    // outside the range.
    QCOMPARE(rowCount("tbl_log"), 4);
    QCOMPARE(logIds(*page), (QList<int>{logs[0].id, logs[2].id, logs[4].id}));
    QVERIFY(!page->cancelButton()->isVisible());
    QVERIFY(!page->rows().first()->isBoxVisible());
}

void TestLogPages::logDeleteAllTickedKeepsUnlistedRows()
{
    auto page = enter<PageLog>("Log");
    // Written into the range after the list was built: never listed.
    const int late = insertTestLog(0, logs[0].address, "Late light", "status is on",
                                   now.addSecs(-30).toString("yyyy-MM-dd HH:mm:ss"));
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    QTest::mouseClick(page->selectAllButton(), Qt::LeftButton);
    for (LogItem* item : page->rows())
        QVERIFY(item->isChecked());
    QuestionReader question;
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    // Five and not six: the deletion goes by the rows that were listed, not by what the range
    // holds at the moment of the click.
    QCOMPARE(question.text, QString("5 logs will be deleted."));
    // The list is read again after the deletion, so the late row appears now.
    QCOMPARE(logIds(*page), QList<int>{late});
    // The unlisted row and the one outside the range are kept.
    QCOMPARE(rowCount("tbl_log"), 2);
}

void TestLogPages::logDeleteOverEmptyList()
{
    auto page = enter<PageLog>("Log");
    // The newest fixture row is older than 20 seconds, so this start leaves the list empty. The
    // row added next falls into the range but is not on the list.
    page->startEdit()->setDateTime(now.addSecs(-20));
    QVERIFY(page->rows().isEmpty());
    insertTestLog(0, logs[0].address, "Late light", "status is on", now.addSecs(-10).toString("yyyy-MM-dd HH:mm:ss"));
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    QVERIFY(page->cancelButton()->isVisible());
    QuestionReader question;
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    QCOMPARE(question.text, QString("0 logs will be deleted."));
    // Nothing was deleted: the six fixture rows and the late one are still there. Zero listed rows
    // must not turn into a deletion of the whole range.
    QCOMPARE(rowCount("tbl_log"), 7);
    QCOMPARE(page->rows().size(), 1);
}

void TestLogPages::logCancelClearsTicks()
{
    auto page = enter<PageLog>("Log");
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    QTest::mouseClick(page->selectAllButton(), Qt::LeftButton);
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    QVERIFY(!page->cancelButton()->isVisible());
    QVERIFY(!page->selectAllButton()->isVisible());
    for (LogItem* item : page->rows()) {
        QVERIFY(!item->isChecked());
        QVERIFY(!item->isBoxVisible());
    }
    // A press outside selection mode ticks nothing.
    QSignalSpy pressed(page->rows().first(), &DynamicWidget::signalsPressed);
    click(page->rows().first());
    QTRY_COMPARE(pressed.size(), 1);
    QVERIFY(!page->rows().first()->isChecked());
    // Selection mode is entered a second time, to see that the ticks of the cancelled round do not
    // come back.
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    for (LogItem* item : page->rows())
        QVERIFY(!item->isChecked());
}

void TestLogPages::messageFilters_data()
{
    // List positions: type 0 all, 1 "service message", 2 "alarm message"; status 0 all,
    // 1 "suspend" .. 5 "secured"; room 0 all, 1 living room, 2 kitchen, 3 bedroom.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("room");
    QTest::addColumn<QList<int>>("listed");   // fixture rows, newest first
    // Row 4 is missing even without a filter because it is eight days old; the widened range at
    // the end of the test brings it in.
    QTest::newRow("any any any") << 0 << 0 << 0 << QList<int>{5, 0, 1, 2, 3};
    QTest::newRow("any any kitchen") << 0 << 0 << 2 << QList<int>{1, 2};
    QTest::newRow("any processed any") << 0 << 4 << 0 << QList<int>{1, 2};
    QTest::newRow("any suspend bedroom") << 0 << 1 << 3 << QList<int>{3};
    QTest::newRow("alarm any any") << 2 << 0 << 0 << QList<int>{5, 0, 2};
    QTest::newRow("service any any") << 1 << 0 << 0 << QList<int>{1, 3};
    QTest::newRow("alarm any kitchen") << 2 << 0 << 2 << QList<int>{2};
    QTest::newRow("alarm processed any") << 2 << 4 << 0 << QList<int>{2};
    QTest::newRow("service suspend bedroom") << 1 << 1 << 3 << QList<int>{3};
    QTest::newRow("alarm secured living room") << 2 << 5 << 1 << QList<int>{};
}

void TestLogPages::messageFilters()
{
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(int, room);
    QFETCH(QList<int>, listed);
    auto page = enter<PageMessage>("Message");
    QCOMPARE(page->typeList()->count(), 3);
    QCOMPARE(page->typeList()->itemText(0), QString("All Types"));
    // The position in the list is not the stored type: position 2, the alarm, carries the value 1.
    QCOMPARE(page->typeList()->itemData(2).toInt(), 1);
    QCOMPARE(page->statusList()->count(), 6);
    QCOMPARE(page->statusList()->itemText(4), QString("processed"));
    QCOMPARE(page->roomList()->itemText(2), QString("House-Ground Floor-Kitchen"));
    // A room entry carries its room_id, so the filter does not depend on the text shown.
    QCOMPARE(page->roomList()->itemData(2).toInt(), TestProject::kKitchen);

    // The three filters work together: alarm alone lists 5, 0 and 2, and adding the kitchen leaves
    // 2.
    page->typeList()->setCurrentIndex(type);
    page->statusList()->setCurrentIndex(status);
    page->roomList()->setCurrentIndex(room);
    QList<int> expected;
    for (int row : listed)
        expected << messages[row].id;
    QCOMPARE(messageIds(*page), expected);

    // Widening the range takes in the row 8 days back when the filters let it through.
    page->startEdit()->setDateTime(now.addDays(-9));
    // Row 4 is a service message in the living room with the status at position 2. For "service
    // any any" it passes, and 2 listed rows become 3; for "alarm any any" it does not, and the
    // count stays 3.
    const bool oldRowPasses = (type == 0 || type == 1) && (status == 0 || status == 2) && (room == 0 || room == 1);
    QCOMPARE(page->rows().size(), expected.size() + (oldRowPasses ? 1 : 0));
}

void TestLogPages::messageFiltersResetOnEntry()
{
    auto page = enter<PageMessage>("Message");
    page->typeList()->setCurrentIndex(2);
    page->roomList()->setCurrentIndex(2);
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    click(page->rows().first());
    QTRY_VERIFY(page->rows().first()->isChecked());
    // A filter change rebuilds the list and ends selection mode.
    page->statusList()->setCurrentIndex(4);
    QVERIFY(!page->cancelButton()->isVisible());
    QVERIFY(!page->rows().first()->isChecked());

    // The same page is entered again without being rebuilt, so the positions checked below were
    // reset by the signal.
    emit gl_socket.signalsPageEnter("", "");
    QCOMPARE(page->typeList()->currentIndex(), 0);
    QCOMPARE(page->statusList()->currentIndex(), 0);
    QCOMPARE(page->roomList()->currentIndex(), 0);
    QCOMPARE(page->rows().size(), 5);
}

void TestLogPages::messageRoomsRefilledOnEntry()
{
    auto page = enter<PageMessage>("Message");
    QCOMPARE(page->roomList()->count(), 4);
    // As after a project switch: other rooms.
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_room where room_id=?", {TestProject::kBedroom}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                 "values('Cellar','room_1',7,1,1)"));
    emit gl_socket.signalsPageEnter("", "");
    QStringList rooms;
    for (int i = 0; i < page->roomList()->count(); ++i)
        rooms << page->roomList()->itemText(i);
    // An entry is made of the region, floor and room names. The new room is on floor 1 of region
    // 1, hence the same beginning as the others.
    QCOMPARE(rooms, (QStringList{"All Rooms", "House-Ground Floor-Living Room", "House-Ground Floor-Kitchen",
                                 "House-Ground Floor-Cellar"}));
    QCOMPARE(page->roomList()->itemData(3).toInt(), 7);
}

void TestLogPages::messageDeleteAnnouncesRemovals()
{
    auto page = enter<PageMessage>("Message");
    // Other parts of the program learn of a removal through this signal, sent once per deleted
    // message with its log id and 0.
    QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsRemoveMessage);
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    click(page->rows().at(0));
    QTRY_VERIFY(page->rows().at(0)->isChecked());
    click(page->rows().at(2));
    QTRY_VERIFY(page->rows().at(2)->isChecked());
    QuestionReader question;
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    QCOMPARE(question.text, QString("2 msgs will be deleted."));
    QCOMPARE(removed.size(), 2);
    // The list order is 5, 0, 1, 2, 3, so the ticked positions 0 and 2 are messages[5] and
    // messages[1]. The signals follow the list order.
    QCOMPARE(removed.at(0), (QList<QVariant>{messages[5].id, 0}));
    QCOMPARE(removed.at(1), (QList<QVariant>{messages[1].id, 0}));
    QCOMPARE(messageIds(*page), (QList<int>{messages[0].id, messages[2].id, messages[3].id}));
    QCOMPARE(rowCount("tbl_message_log"), 4);

    // Every row ticked: the listed rows go, the one outside the range stays.
    removed.clear();
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    QTest::mouseClick(page->selectAllButton(), Qt::LeftButton);
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    QCOMPARE(removed.size(), 3);
    QVERIFY(page->rows().isEmpty());
    // Four rows were left and three of them were listed, so messages[4] remains.
    QCOMPARE(rowCount("tbl_message_log"), 1);

    // An empty list: the question says 0 and nothing is deleted.
    removed.clear();
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    // A reader reads one box, so this question gets its own.
    QuestionReader empty;
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    QCOMPARE(empty.text, QString("0 msgs will be deleted."));
    QCOMPARE(removed.size(), 0);
    QCOMPARE(rowCount("tbl_message_log"), 1);
}

void TestLogPages::logExportReadBack()
{
    auto page = enter<PageLog>("Log");
    // Written into the range after the list was built: exported, as the export reads again.
    const QString lateTime = now.addSecs(-1).toString("yyyy-MM-dd HH:mm:ss");
    // One second old, so it is newer than the fixture rows and comes first in the sheet, right
    // under the titles.
    insertTestLog(1, logs[1].address, "Late sensor", "tripped", lateTime);

    const QString path = exports.filePath("log.xlsx");
    answerSaveDialog(path);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QTest::mouseClick(page->exportLabel(), Qt::LeftButton);
    QCOMPARE(dialogRuns, 1);
    QCOMPARE(caption, QString("Save As"));
    QCOMPARE(filter, QString("Excel Files(*.xlsx *.xls)"));
    // The project is new and no export folder is stored yet, so the proposal is a bare file name:
    // 14 digits, then the page's name.
    QVERIFY2(QRegularExpression("^\\d{14}_log\\.xlsx$").match(proposed).hasMatch(), qPrintable(proposed));
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QString("Exprot successfully"));
    QString folder;
    // A finished export stores the folder of the chosen file in the settings, where the next save
    // dialog finds it.
    getConfig("getOpenFileName", "exprotExcel", folder);
    QCOMPARE(folder, QFileInfo(path).absolutePath());

    const XlsxWorkbook book = readXlsx(path);
    QVERIFY2(book.ok, qPrintable(book.error));
    QCOMPARE(book.sheetNames, QStringList{"log"});
    const QStringList titles{"Time", "Address", "Device", "Event", "Type"};
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(book.value("log", 1, c + 1).toString(), titles.at(c));
    // One title row, the late row and the five listed ones.
    QCOMPARE(book.lastRow("log"), 7);
    QCOMPARE(book.value("log", 2, 1).toString(), lateTime);
    QCOMPARE(book.value("log", 2, 3).toString(), QString("Late sensor"));
    QCOMPARE(book.value("log", 2, 5).toString(), QString("device alert"));
    for (int i = 0; i < 5; ++i) {
        const TestLogRow& row = logs[i];
        // Sheet rows count from 1. Titles take row 1 and the late row takes row 2, so logs[0] is
        // in row 3.
        const int r = i + 3;
        QCOMPARE(book.value("log", r, 1).toString(), row.time);
        QCOMPARE(book.value("log", r, 2).toString(), row.address);
        QCOMPARE(book.value("log", r, 3).toString(), row.device);
        QCOMPARE(book.value("log", r, 4).toString(), row.event);
        QCOMPARE(book.value("log", r, 5).toString(), QString(row.type ? "device alert" : "device status"));
    }
    // "s" marks a shared string in the xlsx format: times are written as text too, not as date
    // numbers.
    for (const XlsxCell& cell : book.cells.value("log"))
        QCOMPARE(cell.dataType, QString("s"));

    // The folder is remembered for the message export too.
    auto messagePage = enter<PageMessage>("Message");
    answerSaveDialog(exports.filePath("message.xlsx"));
    QTest::mouseClick(messagePage->exportLabel(), Qt::LeftButton);
    // The proposal now starts with the stored folder. The path is escaped because a directory name
    // may contain characters that mean something in a regular expression.
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(exports.path()) + "/\\d{14}_message\\.xlsx$")
                 .match(proposed)
                 .hasMatch(),
             qPrintable(proposed));
}

void TestLogPages::messageExportReadBack()
{
    auto page = enter<PageMessage>("Message");
    // Deleted elsewhere after the list was built, and a room that no longer exists.
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_message_log where id=?", {messages[1].id}));
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_room where room_id=?", {TestProject::kBedroom}));

    const QString path = exports.filePath("message.xlsx");
    answerSaveDialog(path);
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QTest::mouseClick(page->exportLabel(), Qt::LeftButton);
    QVERIFY2(QRegularExpression("^\\d{14}_message\\.xlsx$").match(proposed).hasMatch(), qPrintable(proposed));

    const XlsxWorkbook book = readXlsx(path);
    QVERIFY2(book.ok, qPrintable(book.error));
    QCOMPARE(book.sheetNames, QStringList{"message"});
    const QStringList titles{"Receiving Time", "Room Name",      "Panel Name",     "Message Name",
                             "Message Type",   "Message Status", "Message Remark", "Deal Time"};
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(book.value("message", 1, c + 1).toString(), titles.at(c));
    // A title row and the five rows of the list; the deleted message still counts.
    QCOMPARE(book.lastRow("message"), 6);

    // Listed order: rows 5, 0, 1, 2, 3 of the fixture.
    auto text = [&](int row, int column) { return book.value("message", row, column).toString(); };
    // Listed position p is in sheet row p + 2, so row 2 is messages[5], row 3 is messages[0] and
    // row 4 is the deleted messages[1].
    QCOMPARE(text(2, 1), messages[5].recvTime);
    QCOMPARE(text(2, 2), QString("--"));
    QCOMPARE(text(2, 3), QString("Hall panel"));
    QCOMPARE(text(2, 4), QString("Fire"));
    QCOMPARE(text(2, 5), QString("alarm message"));
    QCOMPARE(text(2, 6), QString("secured"));
    QCOMPARE(text(3, 2), QString("House-Ground Floor-Living Room"));
    QCOMPARE(text(3, 6), QString("suspend"));
    QVERIFY(!book.cell("message", 3, 7));      // no remark: an empty cell
    // The deleted row keeps its line, without its times and remark.
    QVERIFY(!book.cell("message", 4, 1));
    // Room, name, type and status are still known for the deleted row, while what went with the
    // database row is left as empty cells.
    QCOMPARE(text(4, 2), QString("House-Ground Floor-Kitchen"));
    QCOMPARE(text(4, 4), QString("Room service"));
    QCOMPARE(text(4, 5), QString("service message"));
    QCOMPARE(text(4, 6), QString("processed"));
    QVERIFY(!book.cell("message", 4, 7));
    QVERIFY(!book.cell("message", 4, 8));
    QCOMPARE(text(5, 7), QString("false alarm"));
    QCOMPARE(text(5, 8), messages[2].dealTime);
    for (const XlsxCell& cell : book.cells.value("message"))
        QCOMPARE(cell.dataType, QString("s"));
}

void TestLogPages::exportWithNothingListed()
{
    answerSaveDialog(exports.filePath("never.xlsx"));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    auto logPage = enter<PageLog>("Log");
    // The range starts a minute from now, so no row can be in it.
    logPage->startEdit()->setDateTime(now.addSecs(60));
    QTest::mouseClick(logPage->exportLabel(), Qt::LeftButton);
    auto messagePage = enter<PageMessage>("Message");
    // Alarm, living room and secured together match no fixture row, as the last filter case shows.
    // Each list has entries of its own, so only the combination is empty.
    messagePage->typeList()->setCurrentIndex(2);
    messagePage->roomList()->setCurrentIndex(1);
    messagePage->statusList()->setCurrentIndex(5);
    QVERIFY(messagePage->rows().isEmpty());
    QTest::mouseClick(messagePage->exportLabel(), Qt::LeftButton);
    // The check for an empty list comes before the dialog: the user gets a notice and is not asked
    // for a file name.
    QCOMPARE(dialogRuns, 0);
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0).at(0).toString(), QString("No logs"));
    QCOMPARE(notices.at(1).at(0).toString(), QString("No messages"));
    QVERIFY(!QFileInfo::exists(exports.filePath("never.xlsx")));
}

void TestLogPages::exportCancelled()
{
    QTemporaryDir folder;
    // A folder is stored beforehand, so the test can tell whether cancelling changes it. The
    // dialog must still propose a name inside it.
    QVERIFY(setConfig("getOpenFileName", "exprotExcel", folder.path()));
    answerSaveDialog(QString());
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    auto page = enter<PageLog>("Log");
    QTest::mouseClick(page->exportLabel(), Qt::LeftButton);
    QCOMPARE(dialogRuns, 1);
    QVERIFY(proposed.startsWith(folder.path() + "/"));
    // Cancelling is no failure, so there is no notice. The stored folder stays and no file is left
    // in it.
    QCOMPARE(notices.size(), 0);
    QString remembered;
    getConfig("getOpenFileName", "exprotExcel", remembered);
    QCOMPARE(remembered, folder.path());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{});
}

void TestLogPages::exportFailureIsReported()
{
    // The parent folder does not exist, so the file cannot be created there. One notice has to
    // report that, with no success message beside it.
    answerSaveDialog(exports.filePath("missing-folder/log.xlsx"));
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    auto page = enter<PageLog>("Log");
    QTest::mouseClick(page->exportLabel(), Qt::LeftButton);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QString("Export failed"));
}

void TestLogPages::exportReplacesFileWithoutOpeningIt()
{
    const QString path = exports.filePath("again.xlsx");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is no workbook, so an export that tried to open the file and add to it
        // could not give the result read back below.
        old.write("old export");
    }
    // Readable by the group but not by others, which differs from the usual mode of a new file and
    // shows whether the export keeps the permissions.
    const QFileDevice::Permissions before = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    // On Unix, permissions() also reports what the current user may do. Those flags were not set
    // here, so they are masked out before comparing.
    const QFileDevice::Permissions userFlags = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    QVERIFY(QFile::setPermissions(path, before));
    answerSaveDialog(path);
    auto page = enter<PageLog>("Log");
    QTest::mouseClick(page->exportLabel(), Qt::LeftButton);
    QCOMPARE(QFile::permissions(path) & ~userFlags, before);
    const XlsxWorkbook book = readXlsx(path);
    QVERIFY2(book.ok, qPrintable(book.error));
    QCOMPARE(book.lastRow("log"), 6);
}

void TestLogPages::pagesOpenFromTheMenuBar()
{
    // The factory has to know the page classes before the window asks for a page by its id.
    registerMessagePages();
    registerPlainPages();
    QCOMPARE(PageFactory::className("Log"), QString("PageLog"));
    project->bus();
    MainWindow window(nullptr);
    for (const QString& id : {QString("Log"), QString("Message")}) {
        QtMaterialLabel* label = nullptr;
        for (QtMaterialLabel* l : window.getMenuBar()->findChildren<QtMaterialLabel*>())
            if (l->toolTip() == id)
                label = l;
        // The label is found by its tool tip, which equals the page id; it stays null if the menu
        // bar has no such label.
        QVERIFY(label);
        QVERIFY(label->isVisible());
        QTest::mouseClick(label, Qt::LeftButton);
        // findPage() is tested for null first, because the page may not exist until the click has
        // been handled.
        QTRY_VERIFY(window.findPage(id) && window.findPage(id)->isVisible());
        // Back home, where the menu bar shows both labels again.
        emit gl_socket.signalsPageIdChanged("Home", "Home", "", "");
    }
    auto* logPage = qobject_cast<PageLog*>(window.findPage("Log"));
    auto* messagePage = qobject_cast<PageMessage*>(window.findPage("Message"));
    QVERIFY(logPage);
    QVERIFY(messagePage);
    // No entry signal is sent by this test: opening a page from the menu must fill its list by
    // itself.
    QCOMPARE(logPage->list()->loadedCount(), 5);
    QCOMPARE(messagePage->list()->loadedCount(), 5);
}

void TestLogPages::typedDigitsChangeTheRange()
{
    // Typed field by field from the first, as a user types a date: every field is full, so
    // each digit must replace what the field holds.
    auto page = enter<PageLog>("Log");
    QCOMPARE(page->list()->loadedCount(), 5);
    QtMaterialDateTimeEdit* start = page->startEdit();
    start->setFocus();
    const QDateTime before = start->dateTime();
    // Nine days back leaves a full day of margin before the row that is eight days old.
    const QDate target = now.date().addDays(-9);
    start->setCurrentSection(QDateTimeEdit::YearSection);
    // Eight digits without separators: four for the year, two for the month and two for the day.
    // The edit has to move on to the next field when one is full.
    QTest::keyClicks(start, target.toString("yyyyMMdd"));
    QCOMPARE(start->date(), target);
    // Typing the date must leave the time of day as it was.
    QCOMPARE(start->time().hour(), before.time().hour());
    // The list followed: the row 8 days back is listed now.
    QCOMPARE(page->list()->loadedCount(), 6);
}

void TestLogPages::bigLogKeepsItsWidgets()
{
    // 100,000 more rows, all in the page's default range.
    const int big = 100000;
    {
        QSqlDatabase db = QSqlDatabase::database(gl_sqlite3db.connectionName());
        // A single transaction around the inserts makes SQLite write to the file once at the
        // commit, not after every row.
        QVERIFY(db.transaction());
        QSqlQuery insert(db);
        QVERIFY(insert.prepare(
            "insert into tbl_log(log_type,log_address,log_device,log_event,log_time) values(0,?,?,?,?)"));
        const QDateTime newest = now.addSecs(-30);
        // Counting down inserts the oldest row first, so ids grow with time and the newest row has
        // the highest id. The oldest is 99,999 * 5 seconds back, a little under six days, and so
        // within the seven.
        for (int i = big - 1; i >= 0; --i) {
            insert.addBindValue(logs[0].address);
            insert.addBindValue(QString("light_%1").arg(i % 100));
            insert.addBindValue(QString("status is on"));
            insert.addBindValue(newest.addSecs(-i * 5).toString("yyyy-MM-dd HH:mm:ss"));
            QVERIFY(insert.exec());
        }
        QVERIFY(db.commit());
    }
    const int newestId = getValueFromDb("select max(id) as n from tbl_log", "n");

    auto page = enter<PageLog>("Log");
    QApplication::processEvents();
    const int widgets = page->findChildren<QWidget*>().size();
    // More than 100,000 rows are in the range, so this limit holds only if the list reuses a few
    // row widgets instead of making one per record.
    QVERIFY2(widgets < 200, qPrintable(QString::number(widgets)));
    QVERIFY(!page->rows().isEmpty());
    QCOMPARE(page->rows().first()->getLogRecord().id, newestId);
    // The records are read in portions too: far fewer than the range holds are loaded at first.
    QVERIFY(page->list()->loadedCount() < 1000);

    // A step of the start date lists the range anew with the same widgets. An hour, not a day:
    // a day back from the page's own clock would put the start on the row eight days old,
    // listed or not by the second the page was opened in.
    page->startEdit()->setCurrentSection(QDateTimeEdit::HourSection);
    page->startEdit()->stepBy(-1);
    QApplication::processEvents();
    QCOMPARE(page->findChildren<QWidget*>().size(), widgets);
    QCOMPARE(page->rows().first()->getLogRecord().id, newestId);

    // Scrolling on reads further rows into the same widgets, in order.
    QScrollBar* bar = page->list()->verticalScrollBar();
    const int loaded = page->list()->loadedCount();
    // Reading on makes the list longer and raises the maximum, so it is asked for again in every
    // pass.
    for (int i = 0; i < 5; ++i)
        bar->setValue(bar->maximum());
    QApplication::processEvents();
    QVERIFY(page->list()->loadedCount() > loaded);
    QCOMPARE(page->findChildren<QWidget*>().size(), widgets);
    const QList<LogItem*> shown = page->rows();
    // Newest first means falling ids, so a gap in the order or a row shown twice would fail here.
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY(shown.at(i - 1)->getLogRecord().id > shown.at(i)->getLogRecord().id);

    // "Select All" ticks the rows not read yet too.
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    QTest::mouseClick(page->selectAllButton(), Qt::LeftButton);
    for (LogItem* item : page->rows())
        QVERIFY(item->isChecked());
    QuestionReader question;
    OVUMessageBox::answerNext(OVUMessageBox::AnswerCancel);
    QTest::mouseClick(page->deleteLabel(), Qt::LeftButton);
    // The 100,000 added rows and the five fixture rows in the range. One more is outside it, which
    // gives the 100,006 in the table; the question was cancelled, so none is gone.
    QCOMPARE(question.text, QString("%1 logs will be deleted.").arg(big + 5));
    QCOMPARE(rowCount("tbl_log"), big + 6);
}

void TestLogPages::longRoomNameKeepsThePageOnScreen()
{
    // 205 characters, far wider than the page, so an uncut name would push the widgets beside the
    // room list off the screen.
    const QString longName = QString("Room ") + QString(200, QChar('W'));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                 "values(?,'room_1',9,1,1)",
                                 {longName}));
    QVERIFY(gl_sqlite3db.execDML("update tbl_message_log set room_id=9 where id=?", {messages[0].id}));
    // Built by hand because enter() uses a size of 1280 by 800, and this test needs the narrower
    // 1024 by 600.
    auto page = std::make_unique<PageMessage>("Message", "Message", nullptr);
    page->resize(1024, 600);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    emit gl_socket.signalsPageEnter("", "");

    // A layout does not let a window get smaller than its minimum, so a wide minimum would make
    // the page grow past 1024.
    QVERIFY2(page->minimumSizeHint().width() <= 1024, qPrintable(QString::number(page->minimumSizeHint().width())));
    QTRY_COMPARE(page->width(), 1024);
    QVERIFY(page->exportLabel()->geometry().right() < page->width());
    QVERIFY(page->endEdit()->geometry().right() < page->width());
    const int index = page->roomList()->findData(9);
    // Position 0 is the entry for all rooms, and findData() gives -1 when nothing matches, so a
    // real room is above 0.
    QVERIFY(index > 0);
    const QString shown = page->roomList()->itemText(index);
    QVERIFY(shown.startsWith("House-"));
    // The ellipsis replaces the middle of the name: the beginning and the end both stay readable,
    // and the tool tip holds the full text.
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY(shown.endsWith("WWW"));
    QVERIFY(shown.size() < longName.size());
    QCOMPARE(page->roomList()->itemData(index, Qt::ToolTipRole).toString(), "House-Ground Floor-" + longName);
    page->roomList()->setCurrentIndex(index);
    // Filtering by the shortened entry still finds the message, because the room id decides and
    // not the text.
    QCOMPARE(messageIds(*page), QList<int>{messages[0].id});

    // With the room gone, the list fits its short names again.
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_room where room_id=9"));
    // Measured before the page is entered again, while the list still holds the long entry; the
    // room is gone from the table by now.
    const int wide = page->roomList()->sizeHint().width();
    emit gl_socket.signalsPageEnter("", "");
    QVERIFY(page->roomList()->sizeHint().width() < wide);
}

QTEST_MAIN(TestLogPages)
#include "tst_log_pages.moc"
