// The message bar: rows added, replaced and removed, the sounds and the alarm pop-up.

#include "MessagesTestSupport.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialLineEdit.h"
#include "messages/AlarmDlg.h"
#include "messages/MessageBar.h"
#include "messages/MessageItem.h"

#include <QApplication>
#include <QGridLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace MessagesTest;

namespace {

// Only the id, type and status are set; message, panel and room ids stay 0. Whatever else a row
// shows for a non-zero id must therefore come from the log row that add() wrote.
universalSwitchMessage messageOf(int id, int type, int status = 0)
{
    universalSwitchMessage msg;
    // Has to come before the assignments, since it wipes the whole struct, and it is valid only
    // while the struct stays plain data.
    std::memset(&msg, 0, sizeof(msg));
    msg.id = id;
    msg.message_type = type;
    msg.message_status = status;
    return msg;
}

// Counts the pictures of a widget; with `shown`, only those that show something new (a window
// drawn again for its own sake, as a busy machine may ask, shows nothing new).
class PaintCounter : public QObject
{
public:
    // The count is held by reference, so the caller's variable must outlive the counter. Qt drops
    // the event filter by itself when the counter is destroyed.
    PaintCounter(QWidget* widget, int& count, std::function<QString()> shown = {})
        : count(count), shown(std::move(shown))
    {
        widget->installEventFilter(this);
    }
    // Returns false on each path, so the widget still gets its paint event and the counting
    // changes nothing on screen.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (shown) {
            const QString now = shown();
            // With the texts "1/1", "1/1", "1/2" the count rises by two. The last text starts out
            // null, which equals an empty one, so an empty first text is not counted.
            if (now == last)
                return false;
            last = now;
        }
        ++count;
        return false;
    }
    int& count;
    std::function<QString()> shown;
    QString last;
};

} // namespace

// Each test sends messages through the global gl_socket and checks the bar, its pop-up and the
// recorded sounds. Qt Test runs the private slots in the order they are declared and pairs a test
// with the slot of the same name ending in _data.
class TestMessageBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initResources(); }
    void init();
    void cleanup();

    void popUpBuiltAtFirstAlarm();
    void firstAlarmOpensPopUp();
    void secondAlarmJoinsOpenPopUp();
    void alarmAfterPopUpClosedStartsNewList();
    void sameIdReplacesRow();
    void handledStatusIsIgnored_data();
    void handledStatusIsIgnored();
    void missingLogRowAddsNothing();
    void newRowGoesBelowAfterRemoval();
    void newRowScrolledIntoView();
    void rowsAcrossPages();
    void oldestPageLeavesWhenFull();
    void floodIsDrawnInIntervals();
    void alarmFloodCountedInIntervals();
    void projectSwitchEmptiesBar();
    void unsavedAlarmIsShown();
    void removeByType_data();
    void removeByType();
    void removeBeforeAnyMessage();
    void rowsFollowUpdates();
    void rowTextsFollowEditsAfterPageChange();
    void defaultSoundIsHarmless();

private:
    // Writes a log row with status 0 and a fixed time and returns its id. The row has to exist
    // before the message with that id is sent, because the bar reads the details from the log.
    int add(int messageId, int type, int panelId = kPanelId, int roomId = kRoomId)
    {
        return insertLogRow(messageId, type, 0, "2026-12-14 09:00:00", panelId, roomId);
    }
    void floodDrawnInIntervals(const QList<int>& ids, int first, int type, QWidget* drawn,
                               const std::function<QString()>& shown, PacedCall& pace,
                               const std::function<void(int)>& afterEach);
    // Ids in the order of the bar's own list, so a comparison checks the order of the rows as well
    // as which ones are there.
    QList<int> shownIds() const
    {
        QList<int> ids;
        for (MessageItem* item : bar->items())
            ids << item->getMessageRecord().id;
        return ids;
    }

    // Created before the bar and deleted after it, so the bar has a database for its whole life.
    Database* db = nullptr;
    MessageBar* bar = nullptr;
    // Paths handed to the replaced sound player, in playing order. Tests clear it midway to look
    // at one message alone.
    QStringList sounds;
};

// Runs before each test and before each data row, so rows, pop-up and sounds never carry over from
// one case to the next.
void TestMessageBar::init()
{
    db = new Database();
    bar = new MessageBar(nullptr);
    bar->resize(1200, 200);
    bar->show();
    sounds.clear();
    // Replaces the real player, so the tests can check what would be played and need no audio
    // output.
    bar->setSoundPlayer([this](const QString& path) { sounds << path; });
}

void TestMessageBar::cleanup()
{
    // The bar goes first because it works on the database; the reverse order would leave it alive
    // without one.
    delete bar;
    bar = nullptr;
    delete db;
    db = nullptr;
}

void TestMessageBar::popUpBuiltAtFirstAlarm()
{
    // Looks through the windows of the whole application instead of asking the bar, because
    // alarmDialog() hands out a usable dialog even before an alarm and would itself spoil the
    // count. The cast gives null for other windows, so each pop-up adds one.
    const auto popUps = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<AlarmDlg*>(window) != nullptr;
        return count;
    };
    // Not built with the bar (at start-up), nor for a service message.
    QCOMPARE(popUps(), 0);
    emit gl_socket.signalsAppendMessage(messageOf(add(kServiceMessage, 0), 0));
    QCOMPARE(popUps(), 0);
    emit gl_socket.signalsProjectStateChanged("other");
    QCOMPARE(popUps(), 0);
    emit gl_socket.signalsAppendMessage(messageOf(add(kAlarmMessage, 1), 1));
    QCOMPARE(popUps(), 1);
    QVERIFY(bar->alarmDialog()->isVisible());
}

void TestMessageBar::firstAlarmOpensPopUp()
{
    // The height given in init() has to hold although the bar is still empty.
    QCOMPARE(bar->height(), 200);
    QVERIFY(!bar->alarmDialog()->isVisible());
    const int id = add(kAlarmMessage, 1);
    emit gl_socket.signalsAppendMessage(messageOf(id, 1));
    // No event loop runs between the signal and this check, so the row has to be added while the
    // signal is being delivered.
    QCOMPARE(shownIds(), QList<int>{id});
    const messageRecord record = bar->items().first()->getMessageRecord();
    QCOMPARE(record.message_id, kAlarmMessage);
    QCOMPARE(record.panel_id, kPanelId);
    QCOMPARE(QString(record.recv_time), QString("2026-12-14 09:00:00"));
    QVERIFY(bar->alarmDialog()->isVisible());
    // A modal pop-up would block the rest of the program until the user closes it.
    QVERIFY(!bar->alarmDialog()->isModal());
    QCOMPARE(bar->alarmDialog()->getRecords().size(), 1);
    QCOMPARE(bar->alarmDialog()->positionLabel()->text(), QString("1/1"));
    QCOMPARE(sounds, QStringList{":/myFiles/audio/alarm.wav"});
}

void TestMessageBar::secondAlarmJoinsOpenPopUp()
{
    const int first = add(kAlarmMessage, 1);
    const int second = add(kAlarmMessage, 1);
    emit gl_socket.signalsAppendMessage(messageOf(first, 1));
    AlarmDlg* popUp = bar->alarmDialog();
    // Typed before the second alarm arrives; reloading the shown record at that moment would wipe
    // it.
    popUp->remarkEdit()->setText("on my way");
    emit gl_socket.signalsAppendMessage(messageOf(second, 1));
    QCOMPARE(shownIds(), (QList<int>{first, second}));
    QCOMPARE(popUp->getRecords().size(), 2);
    // The second alarm only lengthens the list; the user stays on the first one, hence "1/2" and
    // not "2/2".
    QCOMPARE(popUp->getCurrentRecord().id, first);
    QCOMPARE(popUp->positionLabel()->text(), QString("1/2"));
    // What the user is typing for the shown alarm stays.
    QCOMPARE(popUp->remarkEdit()->text(), QString("on my way"));
    QCOMPARE(sounds, (QStringList{":/myFiles/audio/alarm.wav", ":/myFiles/audio/alarm.wav"}));
}

void TestMessageBar::alarmAfterPopUpClosedStartsNewList()
{
    const int first = add(kAlarmMessage, 1);
    const int second = add(kAlarmMessage, 1);
    emit gl_socket.signalsAppendMessage(messageOf(first, 1));
    // Closing ends the list: the next alarm opens the pop-up with one record, not two.
    bar->alarmDialog()->close();
    QVERIFY(!bar->alarmDialog()->isVisible());
    emit gl_socket.signalsAppendMessage(messageOf(second, 1));
    QVERIFY(bar->alarmDialog()->isVisible());
    QCOMPARE(bar->alarmDialog()->getRecords().size(), 1);
    QCOMPARE(bar->alarmDialog()->getCurrentRecord().id, second);
    QCOMPARE(bar->alarmDialog()->positionLabel()->text(), QString("1/1"));
}

void TestMessageBar::sameIdReplacesRow()
{
    const int alarm = add(kAlarmMessage, 1);
    const int service = add(kServiceMessage, 0);
    emit gl_socket.signalsAppendMessage(messageOf(alarm, 1));
    emit gl_socket.signalsAppendMessage(messageOf(service, 0));
    // Hidden so that a pop-up wrongly reopened by the replacement below would be noticed.
    bar->alarmDialog()->hide();
    QCOMPARE(bar->items().at(1)->getMessageRecord().message_status, 0);

    // The log is changed before the message is sent again. The message carries the new status but
    // no time, so the new time in the row proves that the log was read again.
    QVERIFY(gl_sqlite3db.execDML("update tbl_message_log set message_status=1,recv_time='2026-12-14 09:30:00' "
                                 "where id=?",
                                 {service}));
    sounds.clear();
    emit gl_socket.signalsAppendMessage(messageOf(service, 0, 1));
    QCOMPARE(shownIds(), (QList<int>{alarm, service}));
    QCOMPARE(bar->items().at(1)->getMessageRecord().message_status, 1);
    QCOMPARE(QString(bar->items().at(1)->getMessageRecord().recv_time), QString("2026-12-14 09:30:00"));
    QVERIFY(!bar->alarmDialog()->isVisible());
    // The one record is the alarm from the start; the service message never joins the pop-up.
    QCOMPARE(bar->alarmDialog()->getRecords().size(), 1);
    QCOMPARE(sounds, QStringList{":/myFiles/audio/service.wav"});

    // A replaced alarm does not reach the pop-up but plays its sound again.
    sounds.clear();
    emit gl_socket.signalsAppendMessage(messageOf(alarm, 1));
    QVERIFY(!bar->alarmDialog()->isVisible());
    QCOMPARE(bar->items().size(), 2);
    QCOMPARE(sounds, QStringList{":/myFiles/audio/alarm.wav"});
}

void TestMessageBar::handledStatusIsIgnored_data()
{
    // Statuses 0 and 1 give a row, as sameIdReplacesRow shows; these are values on either side of
    // that range.
    QTest::addColumn<int>("status");
    QTest::newRow("processing") << 2;
    QTest::newRow("processed") << 3;
    QTest::newRow("secured") << 4;
    QTest::newRow("negative") << -1;
}

void TestMessageBar::handledStatusIsIgnored()
{
    QFETCH(int, status);
    const int id = add(kAlarmMessage, 1);
    // The log row still says status 0, so it is the status in the message that keeps it out of the
    // bar.
    emit gl_socket.signalsAppendMessage(messageOf(id, 1, status));
    QCOMPARE(bar->items().size(), 0);
    QVERIFY(!bar->alarmDialog()->isVisible());
    QVERIFY(sounds.isEmpty());
}

void TestMessageBar::missingLogRowAddsNothing()
{
    // A non-zero id without a log row is dropped without row, pop-up or sound. Id 0 is treated
    // differently, see unsavedAlarmIsShown.
    emit gl_socket.signalsAppendMessage(messageOf(4711, 1));
    QCOMPARE(bar->items().size(), 0);
    QVERIFY(!bar->alarmDialog()->isVisible());
    QVERIFY(sounds.isEmpty());
}

void TestMessageBar::newRowGoesBelowAfterRemoval()
{
    const int a = add(kServiceMessage, 0);
    const int b = add(kServiceMessage, 0);
    const int c = add(kServiceMessage, 0);
    const int d = add(kServiceMessage, 0);
    for (int id : {a, b, c})
        emit gl_socket.signalsAppendMessage(messageOf(id, 0));
    // Removes the middle row, so a position worked out from the number of rows left would put the
    // next one on top of c.
    emit gl_socket.signalsRemoveMessage(b, 0);
    emit gl_socket.signalsAppendMessage(messageOf(d, 0));
    QCOMPARE(shownIds(), (QList<int>{a, c, d}));

    // Stacked top to bottom, 40 pixels each, 20 between them, nothing overlapping.
    const QList<MessageItem*> items = bar->items();
    // With 40 pixels and a gap of 20, each row starts 60 below the one before: 0, 60 and 120 from
    // the first.
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i)->height(), MessageBar::kRowHeight);
        QVERIFY(items.at(i)->width() > 0);
        if (i > 0)
            QCOMPARE(items.at(i)->mapTo(bar, QPoint(0, 0)).y(),
                     items.at(i - 1)->mapTo(bar, QPoint(0, 0)).y() + MessageBar::kRowHeight + MessageBar::kRowSpacing);
    }
    // The removed row's widget may be deleted only when the event loop runs, so this waits for it
    // instead of checking once.
    QTRY_VERIFY(bar->findChildren<MessageItem*>().size() == 3);
}

void TestMessageBar::newRowScrolledIntoView()
{
    // Twelve rows need 12 * 40 + 11 * 20 = 700 pixels while the bar is 200 high, so they can't all
    // fit.
    for (int i = 0; i < 12; ++i)
        emit gl_socket.signalsAppendMessage(messageOf(add(kServiceMessage, 0), 0));
    QWidget* viewport = bar->canvas()->viewport();
    // Maps the row into viewport coordinates and wants it wholly inside; a row that is cut off
    // counts as not visible.
    const auto visible = [viewport](MessageItem* item) {
        const QRect shown(item->mapTo(viewport, QPoint(0, 0)), item->size());
        return item->isVisible() && viewport->rect().contains(shown);
    };
    QTRY_VERIFY(visible(bar->items().last()));
    QVERIFY(bar->canvas()->verticalScrollBar()->maximum() > 0);
    QVERIFY(!visible(bar->items().first()));
}

void TestMessageBar::rowsAcrossPages()
{
    // More rows than one page holds: still one below the other, and a removal closes the gap.
    const int count = MessageBar::kRowsPerPage + 5;
    // One transaction around the inserts, so that the database does not commit each row on its
    // own.
    gl_sqlite3db.execDML("begin");
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids << add(kServiceMessage, 0);
    gl_sqlite3db.execDML("commit");
    for (int id : ids)
        emit gl_socket.signalsAppendMessage(messageOf(id, 0));
    emit gl_socket.signalsRemoveMessage(ids.at(3), 0);
    QCOMPARE(bar->items().size(), count - 1);
    const QList<MessageItem*> items = bar->items();
    for (int i = 1; i < items.size(); ++i)
        QCOMPARE(items.at(i)->mapTo(bar, QPoint(0, 0)).y(),
                 items.at(i - 1)->mapTo(bar, QPoint(0, 0)).y() + MessageBar::kRowHeight + MessageBar::kRowSpacing);
    // For 104 rows this is 104 * 60 - 20 = 6220 pixels, as the last row has no gap below it. It is
    // a lower bound because margins may add to it.
    QTRY_VERIFY(bar->canvas()->widget()->minimumHeight() >=
                (count - 1) * (MessageBar::kRowHeight + MessageBar::kRowSpacing) - MessageBar::kRowSpacing);
}

// A full bar lets its oldest page of rows go and counts the messages that left.
void TestMessageBar::oldestPageLeavesWhenFull()
{
    // One row more than the kept rows plus a page. Once the oldest page has left, kKeptRows + 1
    // rows remain.
    const int count = MessageBar::kKeptRows + MessageBar::kRowsPerPage + 1;
    gl_sqlite3db.execDML("begin");
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids << add(kServiceMessage, 0);
    gl_sqlite3db.execDML("commit");
    // Asks isHidden() because it tells whether the label itself was hidden, whatever the state of
    // its parents.
    QVERIFY(bar->droppedLabel()->isHidden());
    for (int id : ids)
        emit gl_socket.signalsAppendMessage(messageOf(id, 0));
    // Ends the running interval by hand, so the checks below don't depend on the timer.
    bar->showPace().runNow();

    QCOMPARE(shownIds(), ids.mid(MessageBar::kRowsPerPage));
    QCOMPARE(bar->droppedCount(), MessageBar::kRowsPerPage);
    QVERIFY(!bar->droppedLabel()->isHidden());
    // The number is written out, so this line has to change together with kRowsPerPage.
    QCOMPARE(bar->droppedLabel()->text(), QString("100 earlier messages are on the Message page"));
    // The rows left move up: the first at the top, the others one below the other.
    const QList<MessageItem*> items = bar->items();
    QWidget* box = bar->canvas()->widget();
    // Measured in the canvas's content widget, since positions relative to the bar would shift
    // with scrolling.
    QCOMPARE(items.first()->mapTo(box, QPoint(0, 0)).y(), box->contentsMargins().top());
    for (int i = 1; i < items.size(); ++i)
        QCOMPARE(items.at(i)->mapTo(box, QPoint(0, 0)).y(),
                 items.at(i - 1)->mapTo(box, QPoint(0, 0)).y() + MessageBar::kRowHeight + MessageBar::kRowSpacing);
    QTRY_COMPARE(bar->findChildren<MessageItem*>().size(), items.size());
    // A message that left comes again as a new row at the bottom; removals still find the rows.
    emit gl_socket.signalsAppendMessage(messageOf(ids.first(), 0));
    QCOMPARE(bar->items().last()->getMessageRecord().id, ids.first());
    emit gl_socket.signalsRemoveMessage(ids.last(), 0);
    // One row came and one went, so the number is the same as before.
    QCOMPARE(bar->items().size(), items.size());

    emit gl_socket.signalsProjectStateChanged("Office");
    QCOMPARE(bar->droppedCount(), 0);
    QVERIFY(bar->droppedLabel()->isHidden());
}

// Messages that come one by one in quick succession: every one gets its row at once, but the
// bar is drawn once per interval, not once per message, and ends with all rows shown.
// Sends the messages from index first on, one per turn of the event loop, with an interval
// that cannot end inside the case; every tenth message the interval is ended by hand (a
// tick). The widget may be drawn at once for the first message, then once per tick.
void TestMessageBar::floodDrawnInIntervals(const QList<int>& ids, int first, int type, QWidget* drawn,
                                           const std::function<QString()>& shown, PacedCall& pace,
                                           const std::function<void(int)>& afterEach)
{
    // A whole day, 86,400,000 ms, which still fits in an int.
    pace.setInterval(24 * 3600 * 1000);
    int paints = 0;
    PaintCounter counter(drawn, paints, shown);
    // Lets pictures still due from showing the widget happen now; the count is then set back so
    // they don't count against the flood.
    QApplication::processEvents();
    paints = 0;
    int ticks = 0;
    for (int i = first; i < ids.size(); ++i) {
        emit gl_socket.signalsAppendMessage(messageOf(ids.at(i), type));
        // Called before the event loop turns, so the message must be in the list at once even
        // though it is not drawn yet.
        afterEach(i);
        QApplication::processEvents();
        // With 40 messages the ticks come at indexes 9, 19, 29 and 39. The second condition adds a
        // last tick when the number is no multiple of ten, so nothing stays undrawn.
        if ((i + 1) % 10 == 0 || i + 1 == ids.size()) {
            pace.runNow();
            ++ticks;
            QApplication::processEvents();
        }
    }
    // The last tick must leave no work waiting. A failed check here leaves only this helper; the
    // calling test goes on and is still reported as failed.
    QVERIFY(!pace.isWaiting());
    // Four ticks for 40 messages allow five pictures, where drawing once per message would give
    // about 40.
    QVERIFY2(paints <= ticks + 1, qPrintable(QString("%1 pictures in %2 ticks").arg(paints).arg(ticks)));
}

void TestMessageBar::floodIsDrawnInIntervals()
{
    QList<int> ids;
    for (int i = 0; i < 40; ++i)
        ids << add(kServiceMessage, 0);
    // An empty function for the shown text makes the counter take in every paint of the viewport.
    // A failed check in the lambda ends only that call, not the loop.
    floodDrawnInIntervals(ids, 0, 0, bar->canvas()->viewport(), {}, bar->showPace(),
                          [this](int i) { QCOMPARE(bar->items().size(), i + 1); });
    QTRY_VERIFY(bar->items().last()->isVisible());
    for (MessageItem* item : bar->items())
        QVERIFY(item->isVisible());
    QScrollBar* scroll = bar->canvas()->verticalScrollBar();
    // Scrolled right to the end, so the newest row is the one in view after the flood.
    QCOMPARE(scroll->value(), scroll->maximum());
}

// The pop-up's count follows a flood of alarms in intervals too, and ends right.
void TestMessageBar::alarmFloodCountedInIntervals()
{
    QList<int> ids;
    for (int i = 0; i < 40; ++i)
        ids << add(kAlarmMessage, 1);
    AlarmDlg* popUp = bar->alarmDialog();
    // The first alarm is sent outside the flood and the window awaited, so opening the pop-up is
    // not counted as part of it.
    emit gl_socket.signalsAppendMessage(messageOf(ids.first(), 1));
    QVERIFY(QTest::qWaitForWindowExposed(popUp));
    QCOMPARE(popUp->positionLabel()->text(), QString("1/1"));
    // Counted by what the pictures show: each new count drawn is one.
    floodDrawnInIntervals(ids, 1, 1, popUp, [popUp] { return popUp->positionLabel()->text(); },
                          popUp->positionPacing(),
                          [popUp](int i) { QCOMPARE(popUp->getRecords().size(), i + 1); });
    // The label may lag behind the records during the flood but has to end on the full number,
    // still at the first alarm.
    QTRY_COMPARE(popUp->positionLabel()->text(), QString("1/40"));
    QCOMPARE(popUp->getCurrentRecord().id, ids.first());
}

void TestMessageBar::projectSwitchEmptiesBar()
{
    const int alarm = add(kAlarmMessage, 1);
    emit gl_socket.signalsAppendMessage(messageOf(alarm, 1));
    emit gl_socket.signalsAppendMessage(messageOf(add(kServiceMessage, 0), 0));
    QCOMPARE(bar->items().size(), 2);
    QVERIFY(bar->alarmDialog()->isVisible());
    // A choice the user has made but not saved; the project switch must throw it away instead of
    // writing it to the log.
    bar->alarmDialog()->statusCombo()->setCurrentText("processed");

    emit gl_socket.signalsProjectStateChanged("Office");
    QCOMPARE(bar->items().size(), 0);
    QVERIFY(!bar->alarmDialog()->isVisible());
    QVERIFY(bar->alarmDialog()->getRecords().isEmpty());
    QTRY_COMPARE(bar->findChildren<MessageItem*>().size(), 0);
    // Nothing of the pop-up was written.
    QCOMPARE(logValue(alarm, "message_status").toInt(), 0);

    // The next message starts a new list at the top.
    emit gl_socket.signalsAppendMessage(messageOf(add(kAlarmMessage, 1), 1));
    QCOMPARE(bar->items().size(), 1);
    QWidget* box = bar->canvas()->widget();
    // Right at the top margin, so no space is left over from the rows of the old project.
    QCOMPARE(bar->items().first()->mapTo(box, QPoint(0, 0)).y(), box->contentsMargins().top());
    QCOMPARE(bar->alarmDialog()->getRecords().size(), 1);
}

void TestMessageBar::unsavedAlarmIsShown()
{
    // Has to be in place before the message is sent, as a spy records only what comes after it.
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    // Id 0 stands for a message without a log row. The bar has to build the row from the message
    // itself, which is why the message, panel and room ids are filled in here.
    universalSwitchMessage msg = messageOf(0, 1);
    msg.message_id = kAlarmMessage;
    msg.panel_id = kPanelId;
    msg.room_id = kRoomId;
    emit gl_socket.signalsAppendMessage(msg);
    QCOMPARE(bar->items().size(), 1);
    QCOMPARE(bar->items().first()->getMessageRecord().message_id, kAlarmMessage);
    QVERIFY(bar->alarmDialog()->isVisible());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(sounds, QStringList{":/myFiles/audio/alarm.wav"});
}

void TestMessageBar::removeByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("left"); // indexes of the rows that stay

    // Rows: 0 room 3 panel 5 message 1; 1 room 3 panel 6 message 2; 2 room 8 panel 5 message 2.
    QTest::newRow("room") << 1 << kRoomId << QList<int>{2};
    QTest::newRow("panel") << 2 << kPanelId << QList<int>{1};
    QTest::newRow("message") << 3 << kServiceMessage << QList<int>{0};
    // Log ids exist only once the rows are inserted, so -1 is a placeholder that the test replaces
    // with the id of row 1.
    QTest::newRow("log id") << 0 << -1 << QList<int>{0, 2};
    QTest::newRow("other type means log id") << 9 << -1 << QList<int>{0, 2};
    QTest::newRow("no match") << 1 << 99 << QList<int>{0, 1, 2};
}

void TestMessageBar::removeByType()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(QList<int>, left);
    const QList<int> ids = {add(kAlarmMessage, 1, kPanelId, kRoomId), add(kServiceMessage, 0, 6, kRoomId),
                            add(kServiceMessage, 0, kPanelId, 8)};
    for (int id : ids)
        emit gl_socket.signalsAppendMessage(messageOf(id, 0));
    if (value == -1)
        value = ids.at(1);
    emit gl_socket.signalsRemoveMessage(value, type);
    QList<int> expected;
    for (int index : left)
        expected << ids.at(index);
    QCOMPARE(shownIds(), expected);
    QTRY_COMPARE(bar->findChildren<MessageItem*>().size(), left.size());
}

void TestMessageBar::removeBeforeAnyMessage()
{
    emit gl_socket.signalsRemoveMessage(0, 0);
    emit gl_socket.signalsRemoveMessage(kRoomId, 1);
    QCOMPARE(bar->items().size(), 0);
    // The grid is not there until a message needs it, and a removal on an empty bar must not
    // create it.
    QVERIFY(!bar->findChild<QGridLayout*>());
}

void TestMessageBar::rowsFollowUpdates()
{
    const int id = add(kServiceMessage, 0);
    emit gl_socket.signalsAppendMessage(messageOf(id, 0));
    // A copy of the row's record, so it keeps the id while status and time change.
    messageRecord handled = bar->items().first()->getMessageRecord();
    handled.message_status = 3;
    // Copies 19 characters and the closing zero, so the field needs room for at least 20 bytes.
    std::strcpy(handled.deal_time, "2026-12-14 11:00:00");
    emit gl_socket.signalsUpdateMessage(handled);
    QCOMPARE(bar->items().first()->getMessageRecord().message_status, 3);
    QCOMPARE(QString(bar->items().first()->getMessageRecord().deal_time), QString("2026-12-14 11:00:00"));
}

void TestMessageBar::rowTextsFollowEditsAfterPageChange()
{
    const int id = add(kServiceMessage, 0);
    emit gl_socket.signalsAppendMessage(messageOf(id, 0));
    MessageItem* row = bar->items().first();
    QString before;
    // Read from the database instead of written out here, and kept so that the name can be put
    // back at the end.
    QVERIFY(getTextFromDb("select message_remark from tbl_message where message_id=?", {kServiceMessage},
                          "message_remark", before));
    QCOMPARE(row->texts().messageName, before);
    const QString statusBefore = row->texts().statusName;

    // Saved on the message manager's page; the bar shows it once the page changes.
    QVERIFY(gl_sqlite3db.execDML("update tbl_message set message_remark='Back door' where message_id=?",
                                 {kServiceMessage}));
    emit gl_socket.signalsPageIdChanged("Message Manager", "Message Manager");
    // Checked through the pointer fetched before the edit: the row is refreshed in place, not
    // rebuilt.
    QCOMPARE(row->texts().messageName, QString("Back door"));

    // A handled record shows its new status at once.
    messageRecord handled = row->getMessageRecord();
    handled.message_status = 1;
    emit gl_socket.signalsUpdateMessage(handled);
    QVERIFY(row->texts().statusName != statusBefore);
    // Puts the old name back, so the edit does not reach tests that run later.
    QVERIFY(gl_sqlite3db.execDML("update tbl_message set message_remark=? where message_id=?",
                                 {before, kServiceMessage}));
}

void TestMessageBar::defaultSoundIsHarmless()
{
    // The real player: plays where there is an audio output, silently skips where there is none.
    MessageBar plain(nullptr);
    const int alarm = add(kAlarmMessage, 1);
    const int service = add(kServiceMessage, 0);
    emit gl_socket.signalsAppendMessage(messageOf(alarm, 1));
    emit gl_socket.signalsAppendMessage(messageOf(service, 0));
    QCOMPARE(plain.items().size(), 2);
    QVERIFY(plain.alarmDialog()->isVisible());
    // Closing the pop-up must not count as closing the last window, which could end the whole
    // program.
    QVERIFY(!plain.alarmDialog()->testAttribute(Qt::WA_QuitOnClose));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMessageBar)
#include "tst_message_bar.moc"
