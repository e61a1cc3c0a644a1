/*
 * Tests the tiles and list rows one by one, mostly without showing them: mouse events are sent
 * straight to the widget, and the outcome is read from its signals, its getters or a grabbed
 * picture. Room tiles need more setup, since they load today's unhandled messages from the
 * database when built and then follow the append, update and remove signals of the global
 * gl_socket. The database must therefore exist before the tile, and a row must be inserted before
 * its signal is emitted. The cycling of messages is stepped by invoking onPoll by hand, with the
 * timer's interval set to an hour where it would interfere.
 */
#include <QDate>
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include "TileTestDatabase.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialLineEdit.h"
#include "shell/DetailItem.h"
#include "shell/DynamicWidget.h"
#include "shell/LogItem.h"
#include "shell/ManagerItem.h"
#include "shell/ModeSpeedItem.h"
#include "shell/NetworkStyleItem.h"
#include "shell/ProjectSelectItem.h"
#include "shell/ProjectSettingItem.h"
#include "shell/SettingItem.h"
#include "shell/TimeCtrl.h"
#include "store/QueryHelpers.h"

namespace {

// sendEvent delivers before it returns and does no hit test, so the widget need not be shown and
// the position may lie outside it.
void press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void move(QWidget* w, QPoint at)
{
    // A move has no button of its own; the held left button is passed in the buttons state, as Qt
    // does during a drag.
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void release(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // The released button is no longer part of the buttons state, hence NoButton there.
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QColor centre(QWidget* w)
{
    // grab() renders the widget into a pixmap, so the colour can be read from a tile that was
    // never shown.
    return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2);
}

// Status 0 stands for an unhandled message and 1 for a handled one. The result is the id of the
// new row, which the signals use to name the message.
int insertMessage(int roomId, int status, const QString& recvTime, int messageId = 1, int panelId = 1)
{
    gl_sqlite3db.execDML("insert into tbl_message_log(message_id,message_type,message_status,panel_id,room_id,"
                         "message_log_remark,recv_time,deal_time) values(?,?,?,?,?,?,?,?)",
                         {messageId, 1, status, panelId, roomId, "remark", recvTime, ""});
    // The highest id is that of the row just inserted as long as ids grow and no one else writes
    // to the table.
    return getValueFromDb("select max(id) as id from tbl_message_log", "id");
}

} // namespace

class TestTiles : public QObject
{
    Q_OBJECT

private slots:
    void dynamicWidgetClicks_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("emitted");
        QTest::newRow("press and release inside") << "inside" << 1;
        QTest::newRow("drag out and release outside") << "out" << 0;
        // Leaving the tile cancels the press for good: coming back with the button still down does
        // not arm it again.
        QTest::newRow("drag out and back, release inside") << "outback" << 0;
        QTest::newRow("right button") << "right" << 0;
        QTest::newRow("release without press") << "release" << 0;
    }

    void dynamicWidgetClicks()
    {
        QFETCH(QString, gesture);
        QFETCH(int, emitted);
        DynamicWidget tile(QColor(31, 41, 51), nullptr);
        tile.resize(100, 100);
        QSignalSpy spy(&tile, &DynamicWidget::signalsPressed);
        const QPoint in(50, 50);
        const QPoint out(150, 50);
        if (gesture == "inside") {
            press(&tile, in);
            // The pressed colour must be there right after the press, before the release.
            QCOMPARE(centre(&tile), DynamicWidget::pressColor());
            release(&tile, in);
        } else if (gesture == "out") {
            press(&tile, in);
            move(&tile, out);
            // The colour drops back as soon as the pointer is outside, not only on the release.
            QCOMPARE(centre(&tile), QColor(31, 41, 51));
            release(&tile, out);
        } else if (gesture == "outback") {
            press(&tile, in);
            move(&tile, out);
            move(&tile, in);
            release(&tile, in);
        } else if (gesture == "right") {
            press(&tile, in, Qt::RightButton);
            QCOMPARE(centre(&tile), QColor(31, 41, 51));
            release(&tile, in, Qt::RightButton);
        } else {
            release(&tile, in);
        }
        QCOMPARE(spy.count(), emitted);
        // Whatever the gesture, the tile must not be left in its pressed colour.
        QCOMPARE(centre(&tile), QColor(31, 41, 51));
    }

    void managerItemPressEmitsEditThenIconEdit()
    {
        ManagerItem tile(4, 7, "Lamp", "light_1", false, QColor(31, 41, 51), 192, 192, nullptr);
        // Both handlers append to one list, so it records the order of the two signals, which two
        // separate spies would not show.
        QStringList order;
        connect(&tile, &ManagerItem::signalsEdit, [&](int type, int id) {
            order << QString("edit %1 %2").arg(type).arg(id);
        });
        connect(&tile, &ManagerItem::signalsIconEdit, [&](QString icon) { order << "icon " + icon; });
        QSignalSpy deletes(&tile, &ManagerItem::signalsDelete);
        press(&tile, QPoint(96, 96));
        release(&tile, QPoint(96, 96));
        // One click gives both signals, with the type and id first and the icon name second; a
        // receiver of the icon can count on having the ids already.
        QCOMPARE(order, QStringList({"edit 4 7", "icon light_1"}));
        QCOMPARE(deletes.count(), 0);
        QCOMPARE(tile.size(), QSize(192, 192));
    }

    void managerItemCloseButtonEmitsOnlyDelete()
    {
        // The true argument makes the tile deletable, which gives it the close button looked up
        // below.
        ManagerItem tile(1, 3, "Room", "room_1", true, QColor(31, 41, 51), 300, 160, nullptr);
        QSignalSpy edits(&tile, &ManagerItem::signalsEdit);
        QSignalSpy deletes(&tile, &ManagerItem::signalsDelete);
        auto* button = tile.findChild<QtMaterialIconButton*>();
        QVERIFY(button);
        // The signal is emitted directly, so this tests what the button is connected to and not
        // how it is hit.
        emit button->clicked();
        QCOMPARE(edits.count(), 0);
        QCOMPARE(deletes.count(), 1);
        QCOMPARE(deletes.at(0).at(0).toInt(), 1);
        QCOMPARE(deletes.at(0).at(1).toInt(), 3);
    }

    void roomTileCyclesTodaysUnhandledMessages()
    {
        TileTestDatabase db({"tbl_message_log", "tbl_message"});
        const QString today = QDate::currentDate().toString("yyyy-MM-dd") + " 10:00:00";
        const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd") + " 10:00:00";
        insertMessage(5, 0, today);
        insertMessage(5, 0, today);
        insertMessage(5, 0, today);
        insertMessage(5, 0, yesterday);  // another day
        insertMessage(5, 1, today);      // handled
        insertMessage(6, 0, today);      // another room

        ManagerItem tile(1, 5, "Room", "room_1", false, QColor(31, 41, 51), 300, 160, nullptr);
        QCOMPARE(tile.messages().size(), 3);
        // The messages are loaded in the constructor, but -1 means that none is on show until the
        // first tick.
        QCOMPARE(tile.currentMessage(), -1);

        // The timer advances the message on show.
        tile.setPollInterval(10);
        QTRY_VERIFY(tile.currentMessage() != -1);

        // Each tick shows the next one, wrapping after the last.
        tile.setPollInterval(60 * 60 * 1000);
        // The short interval may have left any of the three on show, so the tile is first brought
        // to the last one, index 2.
        while (tile.currentMessage() != 2)
            QMetaObject::invokeMethod(&tile, "onPoll");
        QList<int> seen;
        for (int i = 0; i < 4; ++i) {
            QMetaObject::invokeMethod(&tile, "onPoll");
            seen << tile.currentMessage();
        }
        QCOMPARE(seen, QList<int>({0, 1, 2, 0}));
        // Cycling only moves the index; it takes nothing out of the list.
        QCOMPARE(tile.messages().size(), 3);
    }

    void roomTileRepaintsOnlyWhenAnotherMessageShows_data()
    {
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("repaints");
        QTest::addColumn<bool>("rotates");
        QTest::newRow("no message") << 0 << 0 << false;
        // With one message the next one is the same again, so a tick changes nothing and must not
        // ask for a repaint.
        QTest::newRow("one message") << 1 << 0 << false;
        QTest::newRow("two messages") << 2 << 4 << true;
        QTest::newRow("three messages") << 3 << 4 << true;
    }

    // Four ticks of the cycling timer, given by hand once the first message is on show, each
    // followed by every repaint it asked for.
    void roomTileRepaintsOnlyWhenAnotherMessageShows()
    {
        QFETCH(int, messages);
        QFETCH(int, repaints);
        QFETCH(bool, rotates);
        TileTestDatabase db({"tbl_message_log", "tbl_message"});
        const QString today = QDate::currentDate().toString("yyyy-MM-dd") + " 10:00:00";
        for (int i = 0; i < messages; ++i)
            insertMessage(5, 0, today);
        ManagerItem tile(1, 5, "Room", "room_1", false, QColor(31, 41, 51), 300, 160, nullptr);
        // Set before the tile is shown, so that the tile's own timer adds no ticks or repaints to
        // the counted ones.
        tile.setPollInterval(60 * 60 * 1000);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // This tick puts the first message on show, going from -1 to 0; without messages the index
        // stays at -1.
        QVERIFY(QMetaObject::invokeMethod(&tile, "onPoll"));
        QCOMPARE(tile.currentMessage(), messages > 0 ? 0 : -1);

        // Counts the paint events passing through and returns false, so the tile still paints as
        // usual.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    ++paints;
                return false;
            }
        } counter;
        // The second round of posted events picks up what handling the first ones and the window
        // system events has posted in turn.
        const auto painted = [&tile, &counter] {
            // Every repaint asked for is done once no posted event is left.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            return counter.paints;
        };
        // Clears the repaints left from showing the tile and from the first tick before the
        // counter is installed.
        painted();
        tile.installEventFilter(&counter);
        QList<int> shown;
        for (int tick = 0; tick < 4; ++tick) {
            QVERIFY(QMetaObject::invokeMethod(&tile, "onPoll"));
            shown << tile.currentMessage();
            // Painting after each tick matters: Qt merges update requests, and four ticks in a row
            // could end in a single paint event.
            painted();
        }
        QCOMPARE(counter.paints, repaints);
        QCOMPARE(tile.rotationRuns(), rotates);
        if (messages >= 2) {
            QVERIFY(shown.at(0) != 0);
            // Counting starts at index 0, so four ticks end at 4 % 2 = 0 with two messages and at
            // 4 % 3 = 1 with three.
            QCOMPARE(shown.last(), 4 % messages);
        }
    }

    void roomTileTimerFollowsTheMessagesHeld()
    {
        // The cycling timer runs only while there is another message to show.
        TileTestDatabase db({"tbl_message_log", "tbl_message"});
        const QString today = QDate::currentDate().toString("yyyy-MM-dd") + " 10:00:00";
        ManagerItem tile(1, 5, "Room", "room_1", false, QColor(31, 41, 51), 300, 160, nullptr);
        QVERIFY(!tile.rotationRuns());
        universalSwitchMessage msg{};
        // Only the id and the room are filled in, as the tile takes the rest from the stored row.
        msg.room_id = 5;
        msg.id = insertMessage(5, 0, today);
        emit gl_socket.signalsAppendMessage(msg);
        // The first message is put on show without waiting for a tick, and a single one does not
        // start the timer.
        QCOMPARE(tile.currentMessage(), 0);
        QVERIFY(!tile.rotationRuns());
        msg.id = insertMessage(5, 0, today);
        emit gl_socket.signalsAppendMessage(msg);
        QVERIFY(tile.rotationRuns());
        messageRecord handled{};
        handled.id = msg.id;
        handled.room_id = 5;
        handled.message_status = 1;
        // The row in the table stays unhandled; it is the status in the signal that takes the
        // message off the tile. With one left, the timer stops.
        emit gl_socket.signalsUpdateMessage(handled);
        QCOMPARE(tile.messages().size(), 1);
        QVERIFY(!tile.rotationRuns());
        emit gl_socket.signalsRemoveMessage(5, 1);
        QVERIFY(tile.messages().isEmpty());
        QVERIFY(!tile.rotationRuns());

        // A stopped rotation stays stopped whatever arrives.
        tile.stopRotation();
        for (int i = 0; i < 2; ++i) {
            msg.id = insertMessage(5, 0, today);
            emit gl_socket.signalsAppendMessage(msg);
        }
        QCOMPARE(tile.messages().size(), 2);
        QVERIFY(!tile.rotationRuns());
    }

    void roomTileFollowsMessageSignals()
    {
        TileTestDatabase db({"tbl_message_log", "tbl_message"});
        const QString today = QDate::currentDate().toString("yyyy-MM-dd") + " 10:00:00";
        insertMessage(5, 0, today, 1, 9);
        ManagerItem tile(1, 5, "Room", "room_1", false, QColor(31, 41, 51), 300, 160, nullptr);
        QCOMPARE(tile.messages().size(), 1);

        // A new unhandled message of the room shows at once.
        const int id = insertMessage(5, 0, today, 2, 9);
        universalSwitchMessage msg{};
        msg.id = id;
        msg.room_id = 5;
        emit gl_socket.signalsAppendMessage(msg);
        QCOMPARE(tile.messages().size(), 2);
        // The tile jumps to the new message, index 1, instead of waiting for its turn.
        QCOMPARE(tile.currentMessage(), 1);

        // Another room's message changes nothing.
        msg.room_id = 6;
        emit gl_socket.signalsAppendMessage(msg);
        QCOMPARE(tile.messages().size(), 2);

        // Handled in a dialog: removed.
        messageRecord handled{};
        handled.id = id;
        handled.room_id = 5;
        handled.message_status = 1;
        emit gl_socket.signalsUpdateMessage(handled);
        QCOMPARE(tile.messages().size(), 1);
        // The message on show was the last in the list; the index has to move back from 1 to 0 or
        // it would point past the end.
        QCOMPARE(tile.currentMessage(), 0);

        // Deleting the room's messages empties the list.
        emit gl_socket.signalsRemoveMessage(5, 1);
        QVERIFY(tile.messages().isEmpty());
    }

    void roomTileHoldsARecordedMessageOnce()
    {
        // A service message recorded again (its switch settled on once more) updates its
        // row in place: the tile shows the newer copy once, and handling it clears it.
        TileTestDatabase db({"tbl_message_log", "tbl_message"});
        const QString day = QDate::currentDate().toString("yyyy-MM-dd");
        const int id = insertMessage(5, 0, day + " 10:00:00");
        ManagerItem tile(1, 5, "Room", "room_1", false, QColor(31, 41, 51), 300, 160, nullptr);
        // Changes the stored row behind the tile's back; the tile learns of it through the signal
        // below, which carries the same id.
        QVERIFY(gl_sqlite3db.execDML("update tbl_message_log set recv_time=? where id=?", {day + " 11:00:00", id}));
        universalSwitchMessage msg{};
        msg.id = id;
        msg.room_id = 5;
        emit gl_socket.signalsAppendMessage(msg);
        QCOMPARE(tile.messages().size(), 1);
        // The signal's own recv_time is empty, so the newer time can only come from the row read
        // again by id.
        QCOMPARE(QString::fromUtf8(tile.messages().at(0).recv_time), day + " 11:00:00");
        QCOMPARE(tile.currentMessage(), 0);

        // An appended message that is already handled takes out the copy held under its id instead
        // of being added.
        msg.message_status = 1;
        emit gl_socket.signalsAppendMessage(msg);
        QVERIFY(tile.messages().isEmpty());
    }

    void textsOverPicturesStayLegible()
    {
        // A room tile on a white picture: its name and its message line sit on a dark backing.
        TileTestDatabase db({"tbl_message_log", "tbl_message"});
        // The tile looks up its picture below this global folder, so it points at the test's own
        // folder while the test runs.
        gl_curPath = db.folder();
        QVERIFY(QDir().mkpath(db.folder() + "/database/Home"));
        // As large as the tile, so the picture covers it whole and a dark pixel can only come from
        // what is drawn on top.
        QImage white(300, 160, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(white.save(db.folder() + "/database/Home/photo_Room_1.png"));
        // Gives message type 1 the text "Fire", which the tile looks up for the row inserted next,
        // so there is a message line to draw.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_message(message_id,message_type,message_remark,icon_name,"
                                     "universal_switch_no) values(1,1,'Fire','message_03',10)"));
        insertMessage(5, 0, QDate::currentDate().toString("yyyy-MM-dd") + " 10:00:00");

        ManagerItem tile(1, 5, "Living Room", "photo_Room_1", false, QColor(31, 41, 51), 300, 160, nullptr);
        tile.setPollInterval(60 * 60 * 1000);
        // Puts the message on show; before the first tick there would be no line at the bottom to
        // measure.
        QMetaObject::invokeMethod(&tile, "onPoll");
        QCOMPARE(tile.currentMessage(), 0);
        const QImage shot = tile.grab().toImage();
        // White has a grey value of 255, so the middle must be free of any shading; the two points
        // near the left edge must be clearly darker.
        QCOMPARE(qGray(shot.pixel(150, 80)), 255);          // the picture itself
        QVERIFY(qGray(shot.pixel(7, 14)) < 160);             // beside the name, on its backing
        QVERIFY(qGray(shot.pixel(7, shot.height() - 16)) < 160);   // beside the message line
        // The folder belongs to this test's database, so later tests must not go on using it.
        gl_curPath.clear();
    }

    void deletableRoomTileIgnoresMessages()
    {
        TileTestDatabase db({"tbl_message_log", "tbl_message"});
        insertMessage(5, 0, QDate::currentDate().toString("yyyy-MM-dd") + " 10:00:00");
        // Built like the other room tiles except for the true argument: a deletable tile neither
        // loads messages when built nor takes them from the signal.
        ManagerItem tile(1, 5, "Room", "room_1", true, QColor(31, 41, 51), 300, 160, nullptr);
        QVERIFY(tile.messages().isEmpty());
        universalSwitchMessage msg{};
        msg.id = 1;
        msg.room_id = 5;
        emit gl_socket.signalsAppendMessage(msg);
        QVERIFY(tile.messages().isEmpty());
    }

    void settingItemOpensItsPage()
    {
        // The picture does not exist and the caption is wider than the tile. Neither may affect
        // the click, and the page is named by the full caption, not by a shortened one.
        SettingItem tile("A very long caption that does not fit", ":/none.png", 128, 128, 192, 192, nullptr);
        QSignalSpy spy(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        press(&tile, QPoint(10, 10));
        release(&tile, QPoint(10, 10));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("A very long caption that does not fit"));
        QCOMPARE(spy.at(0).at(1).toString(), QString("A very long caption that does not fit"));
        QCOMPARE(spy.at(0).at(2).toString(), QString(""));
    }

    void modeSpeedItem()
    {
        // The first argument selects the kind, 1 for a fan speed and 0 for a mode, and the second
        // is the value. For speeds 3 is low and 1 is high, so a larger value is not a faster fan.
        ModeSpeedItem speed(1, 3, "Low", nullptr);
        QVERIFY(speed.picturePath().endsWith("icon-fan-low.png"));
        speed.setValue(1);
        QVERIFY(speed.picturePath().endsWith("icon-fan-high.png"));
        QSignalSpy spy(&speed, &ModeSpeedItem::signalsEdit);
        press(&speed, QPoint(40, 40));
        release(&speed, QPoint(40, 40));
        // The click reports the value set last, 1, and not the 3 given to the constructor.
        QCOMPARE(spy.at(0).at(0).toInt(), 1);

        // The same class as a mode: value 7 picks the cooling picture and is reported unchanged.
        ModeSpeedItem mode(0, 7, "", nullptr);
        QVERIFY(mode.picturePath().endsWith("icon-acmode-cool.png"));
        QSignalSpy modeSpy(&mode, &ModeSpeedItem::signalsEdit);
        press(&mode, QPoint(40, 40));
        release(&mode, QPoint(40, 40));
        QCOMPARE(modeSpy.at(0).at(0).toInt(), 7);
    }

    void listRows()
    {
        NetworkStyleItem style(NetStyle(3), false, nullptr);
        QCOMPARE(NetworkStyleItem::styleText(style.style()), QString("Local Network"));
        // Without a layout the row has no useful size of its own; resizing it puts the click at
        // (10, 10) inside.
        style.resize(300, 40);
        QSignalSpy styleSpy(&style, &NetworkStyleItem::signalsNetworkChanged);
        press(&style, QPoint(10, 10));
        release(&style, QPoint(10, 10));
        QCOMPARE(styleSpy.count(), 1);
        // The style travels in a QVariant and is read back by its own type, so NetStyle has to be
        // known to Qt's meta type system.
        QCOMPARE(int(styleSpy.at(0).at(0).value<NetStyle>()), 3);

        ProjectSelectItem select("Villa", true, nullptr);
        select.resize(300, 40);
        QSignalSpy selectSpy(&select, &ProjectSelectItem::signalsProjectChanged);
        press(&select, QPoint(10, 10));
        release(&select, QPoint(10, 10));
        QCOMPARE(selectSpy.at(0).at(0).toString(), QString("Villa"));

        ProjectSettingItem current("Home", true, nullptr);
        // The row of the current project has no delete button at all, so code that uses
        // deleteButton() must expect null.
        QVERIFY(!current.deleteButton());
        ProjectSettingItem other("Villa", false, nullptr);
        QVERIFY(other.deleteButton());
        QCOMPARE(other.getProjectName(), QString("Villa"));
        QVERIFY(!other.getProjectState());
        QSignalSpy deleteSpy(&other, &ProjectSettingItem::signalsProjectDelete);
        emit other.deleteButton()->clicked();
        QCOMPARE(deleteSpy.at(0).at(0).toString(), QString("Villa"));
    }

    void timeCtrl_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "7:5" << "7:5";
        QTest::newRow("leading zeros dropped") << "07:05" << "7:5";
        // The first field is held to 59 as well, so the pair is not a clock time with hours up to
        // 23: 75 becomes 59 and 30 stays.
        QTest::newRow("minutes held to 59") << "75:30" << "59:30";
        QTest::newRow("no numbers") << "abc" << "0:0";
        // A missing second part reads as 0, and so does a part that is not a number.
        QTest::newRow("minutes only") << "12" << "12:0";
        // The whole part "-5" is turned into 0; the sign is not just dropped to leave 5.
        QTest::newRow("negative is not a time") << "-5:3" << "0:3";
    }

    void timeCtrl()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        TimeCtrl ctrl;
        ctrl.setText(in);
        QCOMPARE(ctrl.getText(), out);
    }

    void timeCtrlTyping()
    {
        TimeCtrl ctrl;
        ctrl.show();
        ctrl.rightField()->setFocus();
        // The limit applies while typing: the 7 alone is accepted, and the 5 makes 75, which turns
        // into 59 at once.
        QTest::keyClicks(ctrl.rightField(), "75");
        QCOMPARE(ctrl.rightField()->text(), QString("59"));
        ctrl.leftField()->clear();
        QTest::keyClicks(ctrl.leftField(), "-");
        QCOMPARE(ctrl.leftField()->text(), QString(""));  // no minus sign
        // An empty field counts as 0 in getText, although the field itself still shows nothing.
        QCOMPARE(ctrl.getText(), QString("0:59"));
        // Emitted by hand in place of leaving the field; only then is the empty field filled with
        // a visible 0.
        emit ctrl.leftField()->editingFinished();
        QCOMPARE(ctrl.leftField()->text(), QString("0"));
    }

    void logItemTicksOnlyInDeleteMode()
    {
        // Zeroed first, so the fields left unset are empty strings and zeros. qstrcpy does no
        // length check, so the texts must fit the record's arrays.
        logRecord record{};
        record.log_type = 1;
        qstrcpy(record.log_device, "Lamp");
        qstrcpy(record.log_event, "On");
        LogItem row(record, nullptr);
        row.resize(400, 40);
        QCOMPARE(row.toolTip(), QString("Lamp On"));
        press(&row, QPoint(10, 10));
        release(&row, QPoint(10, 10));
        // Outside delete mode a click leaves the tick alone; slotsLogsVisible(true) switches that
        // mode on for the clicks below.
        QVERIFY(!row.isChecked());
        row.slotsLogsVisible(true);
        press(&row, QPoint(10, 10));
        release(&row, QPoint(10, 10));
        QVERIFY(row.isChecked());
        press(&row, QPoint(10, 10));
        release(&row, QPoint(10, 10));
        QVERIFY(!row.isChecked());
        row.slotsLogsVisible(false);
        // Ticking by the slot works without delete mode, which limits clicks only.
        row.slotsLogsChecked(true);
        QVERIFY(row.isChecked());
    }

    void detailItemReportsItsDevice()
    {
        DetailItem row("Energy Consumption", "Meter", 1, 2, 3, nullptr);
        QSignalSpy spy(&row, &DetailItem::signalsItemChanged);
        emit row.flatButton()->clicked();
        emit row.flatButton()->clicked();
        // Each click reports anew, even though nothing about the row has changed.
        QCOMPARE(spy.count(), 2);
        // The second report carries the device text and the three numbers from the constructor in
        // the same order; the caption is not part of it.
        QCOMPARE(spy.at(1), QList<QVariant>({"Meter", 1, 2, 3}));
        QCOMPARE(row.height(), 80);
    }
};

QTEST_MAIN(TestTiles)
#include "tst_tiles.moc"
