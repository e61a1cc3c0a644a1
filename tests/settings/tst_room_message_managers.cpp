/*
 * Exercises the room and message manager pages, the add-room dialog and the message editing page
 * against a live SQLite database, gl_sqlite3db. init() puts the tables back to one region, one
 * floor, three rooms and no messages, so the tests can name ids and row counts outright. A test
 * presses tiles and buttons or emits their signals, then checks the rows left in the database and
 * the signals that passed through gl_socket. Dialogs that would block are given their answers
 * beforehand through answerNext(), or are driven by a timer that fires while they are open.
 */
#include "SettingsTestSupport.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialLineEdit.h"
#include "settings/PageSettingMessageManager.h"
#include "settings/PageSettingMessageManagerMessageInformation.h"
#include "settings/PageSettingRoomManager.h"
#include "settings/RoomAddDlg.h"
#include "settings/SettingPages.h"
#include "setup/IconSelectDlg.h"
#include "setup/IconStyleDlg.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/UserPicture.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/PageFactory.h"
#include "shell/ManagerItem.h"
#include "shell/OVUMessageBox.h"
#include "shell/UnlockDlg.h"
#include "store/QueryHelpers.h"
#include "store/RoomRemoval.h"
#include "store/StoreGlobals.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

namespace {

// Wraps the given select as a subquery, so any complete select can be counted with its own
// conditions and bound values. The text must not end in a semicolon, since a closing bracket
// follows it.
int count(const QString& sql, const QVariantList& values = {})
{
    return getValueFromDb("select count(*) as n from (" + sql + ")", values, "n");
}

// Turns tiles into "id:icon" strings in list order, so one comparison checks order, ids and icons
// together. The add tile at the end has id 0 and no icon and therefore reads "0:".
QStringList captions(const QList<ManagerItem*>& tiles)
{
    QStringList out;
    for (ManagerItem* tile : tiles)
        out << QString::number(tile->getId()) + ":" + tile->getIconName();
    return out;
}

// Stores a message row with the fixed icon message_02, which the tests later expect on tiles and
// on the editing page. A failing QVERIFY in here returns from this helper alone: the test is
// marked as failed, but the caller carries on.
void addMessage(int messageId, int number, const QString& name, int type = 0)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_message(message_id,message_type,message_remark,icon_name,"
                                 "universal_switch_no) values(?,?,?,?,?)",
                                 {messageId, type, name, QString("message_02"), number}));
}

// Stores one log row whose message and room ids are the parts that matter; the tests look at
// whether it survives a delete or a save. No message row is needed: roomDelete logs message 1
// while tbl_message is empty.
void addMessageLog(int messageId, int roomId)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_message_log(message_id,message_type,message_status,panel_id,"
                                 "room_id,message_log_remark,recv_time,deal_time) values(?,0,0,1,?,'',?,'')",
                                 {messageId, roomId, QString("2026-12-14 10:00:00")}));
}

// Runs a region/floor/room add through the dialog; true when it accepted.
bool runAdd(RoomAddDlg& dlg, const QString& region, const QString& floor, const QString& room)
{
    // The region goes in first because choosing a region refills the floor list and its text, as
    // roomAddChoosesFloors shows. A floor entered earlier could be replaced.
    dlg.regionCombo()->setEditText(region);
    dlg.floorCombo()->setEditText(floor);
    dlg.roomNameEdit()->setText(room);
    dlg.addButton()->click();
    // A QDialog's result is Rejected until it is accepted, so a dialog that refused the input and
    // stayed open also returns false here.
    return dlg.result() == QDialog::Accepted;
}

} // namespace

// Qt Test runs the private slots in the order of declaration. init() goes before every test
// function and, where a function has a _data partner, before every one of its rows. No test may
// therefore rely on rows left by another.
class TestRoomMessageManagers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void roomTilesInOrder();
    void roomGridOn1920();
    void roomEditOpensEditor();
    void roomAddChoosesFloors();
    void roomAdd_data();
    void roomAdd();
    void roomAddIncomplete();
    void roomAddFailureLeavesNothing();
    void roomAddEnterKeepsTheDialog_data();
    void roomAddEnterKeepsTheDialog();
    void roomAddFromAddTile();
    void roomDelete_data();
    void roomDelete();

    void messageTilesAndAdd();
    void messageDelete();
    void messageNumberCapped_data();
    void messageNumberCapped();
    void messageNew();
    void messageDuplicateRefused();
    void messageRenameKeepsLogs();
    void messageSharingItsNumber_data();
    void messageSharingItsNumber();
    void messageNumberChange_data();
    void messageNumberChange();
    void messageNumberChangeFailureKeepsLogs();
    void messageOwnPicture();

    void reachableFromMenu();

private:
    // Owned by this class: created in initTestCase() and deleted in cleanupTestCase(), so one
    // project with its database serves the whole run.
    SettingsTestProject* project = nullptr;
};

void TestRoomMessageManagers::initTestCase()
{
    project = new SettingsTestProject();
    // The expected tile sizes, spacings and column positions in the tests below belong to this
    // width, so it has to be set before any page is built.
    screen_cx = 1920;
    // As start-up does: a removed room is announced on the link.
    setRoomRemovedHandler([](int roomId, int type) { emit gl_socket.signalsRemoveMessage(roomId, type); });
}

void TestRoomMessageManagers::cleanupTestCase()
{
    delete project;
}

void TestRoomMessageManagers::init()
{
    // Answers that a test queued but did not use up would otherwise be taken by the first dialog
    // of the next test.
    OVUMessageBox::clearAnswers();
    IconStyleDlg::clearAnswers();
    IconSelectDlg::clearAnswers();
    setImageFileChooser({});
    // The triggers must go before the rows are rebuilt: a fail_room left by
    // roomAddFailureLeavesNothing would refuse the room inserts further down.
    gl_sqlite3db.execDML("drop trigger if exists fail_room");
    gl_sqlite3db.execDML("drop trigger if exists fail_message");
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_message"));
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_message_log"));
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_room"));
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_floor"));
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_region"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('House',1)"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground Floor',1,1)"));
    // The rooms get ids 1 to 3 in this order, so Kitchen is 2 and the next room added is expected
    // to be 4.
    const QStringList rooms = {"Living Room", "Kitchen", "Bedroom"};
    for (int i = 0; i < rooms.size(); ++i)
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                     "values(?,'room_1',?,1,1)",
                                     {rooms.at(i), i + 1}));
}

void TestRoomMessageManagers::roomTilesInOrder()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('Garden',2)"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Lawn',2,2)"));
    // Region 2 room with a lower id than a region 1 room; one room whose floor row is missing.
    QVERIFY(gl_sqlite3db.execDML("update tbl_room set region_id=2,floor_id=2 where room_id=1"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                 "values('Attic','room_4',4,9,1)"));
    PageSettingRoomManager page("Rooms Manager", "Rooms Manager", nullptr);
    page.updatelist();
    QList<ManagerItem*> tiles = page.tiles();
    // Region comes before room id in the order: room 1, moved to region 2, follows rooms 2, 3 and
    // 4 of region 1. Room 4 keeps its tile although floor 9 has no row.
    QCOMPARE(captions(tiles), QStringList({"2:room_1", "3:room_1", "4:room_4", "1:room_1", "0:"}));
    QCOMPARE(tiles.at(0)->getCaption(), QString("House-Ground Floor-Kitchen"));
    // A missing floor row leaves the middle part empty.
    QCOMPARE(tiles.at(2)->getCaption(), QString("House--Attic"));
    QCOMPARE(tiles.at(3)->getCaption(), QString("Garden-Lawn-Living Room"));
    QCOMPARE(tiles.at(4)->getCaption(), QString());
    QCOMPARE(tiles.at(0)->size(), QSize(300, 160));

    // With no rooms left the page still has to offer the add tile.
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_room"));
    page.updatelist();
    QCOMPARE(captions(page.tiles()), QStringList({"0:"}));
}

void TestRoomMessageManagers::roomGridOn1920()
{
    PageSettingRoomManager page("Rooms Manager", "Rooms Manager", nullptr);
    page.updatelist();
    QGridLayout* grid = page.grid();
    QCOMPARE(grid->horizontalSpacing(), 17);
    QCOMPARE(grid->verticalSpacing(), 20);
    // Four tiles in one row of six columns: stretch on column 4 and row 1.
    for (int c = 0; c < grid->columnCount(); ++c)
        QCOMPARE(grid->columnStretch(c), c == 4 ? 1 : 0);
    // The tiles sit in row 0 and columns 0 to 3, so the stretched row and column lie just past
    // them. They take up the spare space and keep the tiles packed at the top left.
    for (int r = 0; r < grid->rowCount(); ++r)
        QCOMPARE(grid->rowStretch(r), r == 1 ? 1 : 0);
    // A rebuild keeps the grid.
    page.updatelist();
    // The same layout object is refilled. The count of 4, three rooms and the add tile, shows that
    // the old tiles were taken out; had they stayed, there would be 8.
    QCOMPARE(page.grid(), grid);
    QCOMPARE(page.tiles().size(), 4);
}

void TestRoomMessageManagers::roomEditOpensEditor()
{
    PageSettingRoomManager page("Rooms Manager", "Rooms Manager", nullptr);
    page.updatelist();
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    // The second tile is Kitchen, so room id 2 is expected as the third argument of the page
    // request, in text form.
    emit page.tiles().at(1)->signalsPressed();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0), QList<QVariant>({"Edit Room", "Edit Room", "2", "1"}));
}

void TestRoomMessageManagers::roomAddChoosesFloors()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Cellar',3,1)"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Upper',2,1)"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('Garden',2)"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Lawn',4,2)"));
    RoomAddDlg dlg(nullptr);
    QCOMPARE(dlg.regionCombo()->count(), 2);
    // No region is preselected, and the floor list stays empty until one is chosen.
    QCOMPARE(dlg.regionCombo()->currentIndex(), -1);
    QCOMPARE(dlg.regionCombo()->currentText(), QString());
    QCOMPARE(dlg.floorCombo()->count(), 0);
    QCOMPARE(dlg.height(), 320);
    dlg.regionCombo()->setCurrentIndex(0);
    QCOMPARE(dlg.floorCombo()->count(), 3);
    // Floors are listed by id: Ground Floor 1, Upper 2, Cellar 3. Cellar was inserted before Upper
    // and also sorts before it by name, so finding Upper at index 1 rules out both of those
    // orders.
    QCOMPARE(dlg.floorCombo()->itemText(1), QString("Upper"));
    QCOMPARE(dlg.floorCombo()->currentText(), QString("Ground Floor"));
    // Switching the region replaces the floors of the first one and selects the first floor of the
    // new list.
    dlg.regionCombo()->setCurrentIndex(1);
    QCOMPARE(dlg.floorCombo()->count(), 1);
    QCOMPARE(dlg.floorCombo()->currentText(), QString("Lawn"));
}

void TestRoomMessageManagers::roomAdd_data()
{
    // region and floor are what gets typed. regionId and floorId are the ids expected in the new
    // room's row, and regions and floors are the row counts expected afterwards.
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("floor");
    QTest::addColumn<int>("regionId");
    QTest::addColumn<int>("floorId");
    QTest::addColumn<int>("regions");
    QTest::addColumn<int>("floors");

    QTest::newRow("existing region and floor") << "House" << "Ground Floor" << 1 << 1 << 1 << 1;
    QTest::newRow("new floor in existing region") << "House" << "Upper" << 1 << 2 << 1 << 2;
    // The apostrophe checks that a name with a quote in it is stored unchanged.
    QTest::newRow("new region and floor") << "Garden's edge" << "Lawn" << 2 << 2 << 2 << 2;
    // Floor names are matched within their region. Ground Floor exists under House, yet under the
    // new region Garden it becomes a second floor row with id 2.
    QTest::newRow("floor name of another region") << "Garden" << "Ground Floor" << 2 << 2 << 2 << 2;
}

void TestRoomMessageManagers::roomAdd()
{
    QFETCH(QString, region);
    QFETCH(QString, floor);
    QFETCH(int, regionId);
    QFETCH(int, floorId);
    QFETCH(int, regions);
    QFETCH(int, floors);

    RoomAddDlg dlg(nullptr);
    QVERIFY(runAdd(dlg, region, floor, "Study"));
    QCOMPARE(count("select * from tbl_region"), regions);
    QCOMPARE(count("select * from tbl_floor"), floors);
    // init() used room ids 1 to 3, so the added room is looked up as 4. It starts with the icon
    // room_1.
    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_room where room_id=4");
    QVERIFY(query.next());
    QCOMPARE(query.value("room_name").toString(), QString("Study"));
    QCOMPARE(query.value("icon_name").toString(), QString("room_1"));
    QCOMPARE(query.value("region_id").toInt(), regionId);
    QCOMPARE(query.value("floor_id").toInt(), floorId);
    // Ends the select before the second dialog writes, because an unfinished statement in SQLite
    // keeps its read transaction open.
    query.finish();
    QString name;
    QVERIFY(getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name", name));
    QCOMPARE(name, region);

    // The same name again on the same floor is a second room.
    RoomAddDlg again(nullptr);
    // Region and floor exist by now, even in the rows where the first dialog had to create them.
    // Their ids are reused, which is why the floor count stays the same while the room count rises
    // to 2.
    QVERIFY(runAdd(again, region, floor, "Study"));
    QCOMPARE(count("select * from tbl_room where room_name='Study'"), 2);
    QCOMPARE(count("select * from tbl_floor"), floors);
}

void TestRoomMessageManagers::roomAddIncomplete()
{
    // One field is left blank per pass: the region at 0, the floor at 1, the room name at 2.
    for (int empty = 0; empty < 3; ++empty) {
        RoomAddDlg dlg(nullptr);
        QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
        QVERIFY(!runAdd(dlg, empty == 0 ? "" : "New", empty == 1 ? "" : "New", empty == 2 ? "" : "New"));
        QCOMPARE(noticeTexts(notices), QStringList({"Please input the complete content!"}));
        // On the passes with a region, "New" would be a new one. The count staying at 1 shows that
        // nothing is stored until the three fields have been checked.
        QCOMPARE(count("select * from tbl_region"), 1);
        QCOMPARE(count("select * from tbl_room"), 3);
    }
}

void TestRoomMessageManagers::roomAddFailureLeavesNothing()
{
    // Makes SQLite refuse every insert into tbl_room while the region and floor tables still
    // accept rows. init() drops the trigger before the next test.
    QVERIFY(gl_sqlite3db.execDML(
        "create trigger fail_room before insert on tbl_room begin select raise(abort,'refused'); end"));
    RoomAddDlg dlg(nullptr);
    QSignalSpy notices(&dlg, &MyDialog::signalsInformation);
    QVERIFY(!runAdd(dlg, "Garden", "Lawn", "Shed"));
    QCOMPARE(noticeTexts(notices), QStringList({"Failed to add the room!"}));
    // Garden and Lawn are both new, so this add needs a region row and a floor row as well.
    // Neither may remain once the room itself is refused.
    QCOMPARE(count("select * from tbl_region"), 1);
    QCOMPARE(count("select * from tbl_floor"), 1);
    QCOMPARE(count("select * from tbl_room"), 3);
}

// Return in a field of the shown dialog enters the text there; it neither cancels nor adds.
void TestRoomMessageManagers::roomAddEnterKeepsTheDialog_data()
{
    QTest::addColumn<int>("field");  // 0 region, 1 floor, 2 room name
    QTest::newRow("new region") << 0;
    QTest::newRow("new floor") << 1;
    QTest::newRow("room name") << 2;
}

void TestRoomMessageManagers::roomAddEnterKeepsTheDialog()
{
    QFETCH(int, field);
    RoomAddDlg dlg(nullptr);
    dlg.show();
    // Keyboard focus needs a window that is really on screen, so the typing waits for it.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QLineEdit* edits[] = {dlg.regionCombo()->lineEdit(), dlg.floorCombo()->lineEdit(), dlg.roomNameEdit()};
    const QString texts[] = {"Garden", "Lawn", "Shed"};
    // Fills the fields up to the one under test, as a user would on the way there: for field 2
    // that is Garden, Lawn, then Shed, for field 0 just Garden.
    for (int i = 0; i <= field; ++i) {
        dlg.activateWindow();
        edits[i]->setFocus();
        QTest::keyClicks(edits[i], texts[i]);
    }
    // A line edit passes Return on to its dialog, and a QDialog answers by clicking its default
    // button. That would close the dialog or add a room with half the fields filled.
    QTest::keyClick(edits[field], Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    // Rejected is also the result of a dialog that is still open, so it takes the visibility check
    // before it to tell this apart from a cancelled one.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(edits[field]->text(), texts[field]);
    // Garden matches no stored region, so there are no floors to offer for it.
    if (field == 0) {
        QCOMPARE(dlg.regionCombo()->currentText(), QString("Garden"));
        QCOMPARE(dlg.floorCombo()->count(), 0);
    }
    QCOMPARE(count("select * from tbl_region"), 1);
    QCOMPARE(count("select * from tbl_room"), 3);
}

void TestRoomMessageManagers::roomAddFromAddTile()
{
    PageSettingRoomManager page("Rooms Manager", "Rooms Manager", nullptr);
    page.updatelist();
    bool seen = false;
    // Pressing the add tile does not return until the dialog closes. The timer is therefore set
    // beforehand and fires inside the dialog's own event loop, where the dialog is the active
    // modal widget. If no dialog opened, seen stays false and the test fails.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<RoomAddDlg*>(QApplication::activeModalWidget());
        seen = dlg != nullptr;
        if (dlg)
            runAdd(*dlg, "House", "Ground Floor", "Hall");
    });
    emit page.tiles().last()->signalsPressed();
    QVERIFY(seen);
    QStringList names;
    for (ManagerItem* tile : page.tiles())
        names << QString::number(tile->getId());
    // The page rebuilt its tiles by itself after the dialog accepted: room 4 stands before the add
    // tile without another call of updatelist().
    QCOMPARE(names, QStringList({"1", "2", "3", "4", "0"}));

    // Closing the dialog changes nothing.
    QTimer::singleShot(0, [] {
        if (auto* dlg = qobject_cast<RoomAddDlg*>(QApplication::activeModalWidget()))
            dlg->cancelButton()->click();
    });
    // The comparison is by pointer, so it also shows that a cancelled dialog does not make the
    // page rebuild its tiles.
    QList<ManagerItem*> before = page.tiles();
    emit page.tiles().last()->signalsPressed();
    QCOMPARE(page.tiles(), before);
    QCOMPARE(count("select * from tbl_room"), 4);
}

void TestRoomMessageManagers::roomDelete_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("lastOfFloor");
    QTest::newRow("cancelled") << false << false;
    QTest::newRow("confirmed") << true << false;
    QTest::newRow("last room of its floor and region") << true << true;
}

void TestRoomMessageManagers::roomDelete()
{
    QFETCH(bool, confirm);
    QFETCH(bool, lastOfFloor);
    // Moves Kitchen to a region and floor of its own, so that deleting it leaves both without a
    // room.
    if (lastOfFloor) {
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('Garden',2)"));
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Lawn',2,2)"));
        QVERIFY(gl_sqlite3db.execDML("update tbl_room set region_id=2,floor_id=2 where room_id=2"));
    }
    addMessageLog(1, 2);
    addMessageLog(1, 3);
    PageSettingRoomManager page("Rooms Manager", "Rooms Manager", nullptr);
    page.updatelist();
    QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsRemoveMessage);
    // Queued before the delete signal, because the question is asked while that signal is being
    // handled.
    OVUMessageBox::answerNext(confirm ? OVUMessageBox::AnswerOk : OVUMessageBox::AnswerCancel);
    // With Kitchen in region 2 the order is 1, 3, 2, which puts it at index 2; otherwise the order
    // is 1, 2, 3 and it is at index 1.
    ManagerItem* kitchen = page.tiles().at(lastOfFloor ? 2 : 1);
    QCOMPARE(kitchen->getId(), 2);
    // The room id is the second argument here. In the announcement checked below it comes first,
    // followed by the type 1.
    emit kitchen->signalsDelete(1, 2);
    QCOMPARE(count("select * from tbl_room where room_id=2"), confirm ? 0 : 1);
    QCOMPARE(count("select * from tbl_message_log where room_id=2"), confirm ? 0 : 1);
    QCOMPARE(count("select * from tbl_message_log where room_id=3"), 1);
    QCOMPARE(page.tiles().size(), confirm ? 3 : 4);
    QCOMPARE(removed.size(), confirm ? 1 : 0);
    if (confirm)
        QCOMPARE(removed.at(0), QList<QVariant>({2, 1}));
    // Both counts are 1 in every row, for different reasons. Normally House and Ground Floor stay
    // because other rooms use them; in the last row Garden and Lawn were added, and must disappear
    // with their last room.
    QCOMPARE(count("select * from tbl_region"), 1);
    QCOMPARE(count("select * from tbl_floor"), 1);
}

void TestRoomMessageManagers::messageTilesAndAdd()
{
    PageSettingMessageManager page("Message Manager", "Message Manager", nullptr);
    page.updatelist();
    QCOMPARE(captions(page.tiles()), QStringList({"0:"}));
    QCOMPARE(page.grid()->horizontalSpacing(), 19);

    // Inserted as 4, 1, 2 so that the tiles can prove they are sorted by id. The gap at 3 is used
    // further down.
    addMessage(4, 10, "Door");
    addMessage(1, 11, "Fire");
    addMessage(2, 12, "Water");
    page.updatelist();
    QCOMPARE(captions(page.tiles()), QStringList({"1:message_02", "2:message_02", "4:message_02", "0:"}));
    QCOMPARE(page.tiles().first()->size(), QSize(192, 192));

    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    emit page.tiles().last()->signalsPressed();
    // The row is added without refreshing the page. The next press still asks for 5, so the free
    // id is worked out at the moment of pressing.
    addMessage(3, 13, "Gas");
    emit page.tiles().last()->signalsPressed();
    emit page.tiles().at(1)->signalsPressed();
    // The add tile offers the lowest unused id: with 1, 2 and 4 taken it is 3, and once 3 is
    // stored it is 5. The last request comes from the tile of message 2.
    QCOMPARE(pageRequests(requests),
             QStringList({"Message Information|3", "Message Information|5", "Message Information|2"}));
    // The four rows are those stored by addMessage(); pressing the add tile reserves no row.
    QCOMPARE(count("select * from tbl_message"), 4);
}

void TestRoomMessageManagers::messageDelete()
{
    addMessage(1, 11, "Fire");
    addMessage(2, 12, "Water");
    addMessageLog(1, 1);
    addMessageLog(2, 1);
    // The picture is found by the message's id. It has to go with the message even though the row
    // names the icon message_02.
    const QString photo = userPicturePath("photo_Message_1");
    QImage(4, 4, QImage::Format_RGB32).save(photo, "PNG");
    QVERIFY(QFile::exists(photo));

    PageSettingMessageManager page("Message Manager", "Message Manager", nullptr);
    page.updatelist();
    QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsRemoveMessage);
    // The message id is the second argument, and the announcement gives it first: (3, 1) here
    // becomes {1, 3}.
    emit page.tiles().first()->signalsDelete(3, 1);
    QCOMPARE(count("select * from tbl_message"), 1);
    QCOMPARE(count("select * from tbl_message_log where message_id=1"), 0);
    QCOMPARE(count("select * from tbl_message_log where message_id=2"), 1);
    QVERIFY(!QFile::exists(photo));
    QCOMPARE(captions(page.tiles()), QStringList({"2:message_02", "0:"}));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0), QList<QVariant>({1, 3}));

    // An id without a tile does nothing.
    emit page.tiles().first()->signalsDelete(3, 9);
    QCOMPARE(removed.size(), 1);
}

void TestRoomMessageManagers::messageNumberCapped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The value is capped, not refused: had the third digit merely been rejected, the field would
    // show 30.
    QTest::newRow("above 255") << "300" << "255";
    QTest::newRow("in range") << "42" << "42";
    QTest::newRow("minus sign") << "-5" << "5";
}

void TestRoomMessageManagers::messageNumberCapped()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    PageSettingMessageManagerMessageInformation page("Message Information", "Message Information", nullptr);
    // Typed key by key, since setText() does not go through a line edit's validator.
    QTest::keyClicks(page.numberEdit(), typed);
    QCOMPARE(page.numberEdit()->text(), shown);
}

void TestRoomMessageManagers::messageNew()
{
    PageSettingMessageManagerMessageInformation page("Message Information", "Message Information", nullptr);
    page.show();
    // Id 1 has no row, so the page treats it as a new message and shows the starting icon
    // message_01.
    emit gl_socket.signalsPageEnter("1", "");
    QVERIFY(!page.isStoredMessage());
    QCOMPARE(page.pictureTile()->getIconName(), QString("message_01"));
    QCOMPARE(page.typeCombo()->count(), 2);

    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    page.nameEdit()->setText("Fire");
    // Zero counts as missing input although the field is not empty, so the page shows the notice
    // and stays open.
    page.numberEdit()->setText("0");
    page.saveButton()->click();
    QCOMPARE(noticeTexts(notices), QStringList({"Please input the complete content!"}));
    QCOMPARE(requests.size(), 0);

    page.numberEdit()->setText("7");
    page.typeCombo()->setCurrentIndex(1);
    // Choice 0 leads on to the icon list, whose answer is queued as well; choice 1, used in
    // messageOwnPicture, leads to a picture file. Both answers must be in place before the tile is
    // pressed.
    IconStyleDlg::answerNext(0);
    IconSelectDlg::answerNext("message_05");
    emit page.pictureTile()->signalsPressed();
    QCOMPARE(page.pictureTile()->getIconName(), QString("message_05"));
    page.saveButton()->click();
    QCOMPARE(pageRequests(requests), QStringList({"Message Manager|"}));
    // The row is stored under the id that came with signalsPageEnter.
    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_message where message_id=1");
    QVERIFY(query.next());
    QCOMPARE(query.value("message_remark").toString(), QString("Fire"));
    QCOMPARE(query.value("message_type").toInt(), 1);
    QCOMPARE(query.value("icon_name").toString(), QString("message_05"));
    QCOMPARE(query.value("universal_switch_no").toInt(), 7);
}

void TestRoomMessageManagers::messageDuplicateRefused()
{
    addMessage(1, 7, "Fire");
    addMessage(2, 8, "Water");
    PageSettingMessageManagerMessageInformation page("Message Information", "Message Information", nullptr);
    page.show();
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);

    // A new message with a used number.
    emit gl_socket.signalsPageEnter("3", "");
    page.nameEdit()->setText("Gas");
    page.numberEdit()->setText("7");
    page.saveButton()->click();
    // A stored message given another's number: refused before any question.
    emit gl_socket.signalsPageEnter("2", "");
    QVERIFY(page.isStoredMessage());
    page.numberEdit()->setText("7");
    page.saveButton()->click();
    // One notice for each of the two saves. No page request follows, so the user stays on the page
    // with the typed values.
    QCOMPARE(noticeTexts(notices), QStringList({"The universal switch no has been used,please input new value!",
                                                "The universal switch no has been used,please input new value!"}));
    QCOMPARE(requests.size(), 0);
    QCOMPARE(count("select * from tbl_message"), 2);
    QCOMPARE(getValueFromDb("select universal_switch_no from tbl_message where message_id=2", "universal_switch_no"),
             8);
}

void TestRoomMessageManagers::messageRenameKeepsLogs()
{
    addMessage(1, 7, "Fire", 1);
    addMessageLog(1, 1);
    PageSettingMessageManagerMessageInformation page("Message Information", "Message Information", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("1", "");
    QCOMPARE(page.nameEdit()->text(), QString("Fire"));
    QCOMPARE(page.typeCombo()->currentIndex(), 1);
    QCOMPARE(page.numberEdit()->text(), QString("7"));
    QCOMPARE(page.pictureTile()->getIconName(), QString("message_02"));
    // The removal signal tells others that a message's logs are gone. A new name and type with the
    // number left at 7 must neither send it nor touch the logs.
    QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsRemoveMessage);
    page.nameEdit()->setText("Fire alarm");
    page.typeCombo()->setCurrentIndex(0);
    page.saveButton()->click();
    QCOMPARE(removed.size(), 0);
    QCOMPARE(count("select * from tbl_message_log where message_id=1"), 1);
    QString name;
    QVERIFY(getTextFromDb("select message_remark from tbl_message where message_id=1", "message_remark", name));
    QCOMPARE(name, QString("Fire alarm"));
    QCOMPARE(getValueFromDb("select message_type from tbl_message where message_id=1", "message_type"), 0);
}

void TestRoomMessageManagers::messageSharingItsNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("notice"); // empty: saved
    // Number 7 is shared with message 2, but a message that keeps its own number may still be
    // saved. The used-number check has to matter just when the number changes, or such rows could
    // not be edited at all.
    QTest::newRow("renamed") << "Fire alarm" << "7" << "";
    QTest::newRow("saved unchanged") << "Fire" << "7" << "";
    QTest::newRow("moved to another used number")
        << "Fire" << "8" << "The universal switch no has been used,please input new value!";
}

void TestRoomMessageManagers::messageSharingItsNumber()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, notice);
    // Two messages on one number, as an older or received database may hold.
    addMessage(1, 7, "Fire");
    addMessage(2, 7, "Smoke");
    addMessage(3, 8, "Water");
    addMessageLog(1, 1);
    PageSettingMessageManagerMessageInformation page("Message Information", "Message Information", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("1", "");
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsRemoveMessage);
    page.nameEdit()->setText(name);
    page.numberEdit()->setText(number);
    page.saveButton()->click();
    const bool saved = notice.isEmpty();
    QCOMPARE(noticeTexts(notices), saved ? QStringList() : QStringList({notice}));
    QCOMPARE(pageRequests(requests), saved ? QStringList({"Message Manager|"}) : QStringList());
    QString stored;
    QVERIFY(getTextFromDb("select message_remark from tbl_message where message_id=1", "message_remark", stored));
    QCOMPARE(stored, saved ? name : QString("Fire"));
    // 7 is right in every row: the saved ones kept the number, and the refused move to 8 wrote
    // nothing.
    QCOMPARE(getValueFromDb("select universal_switch_no from tbl_message where message_id=1", "universal_switch_no"),
             7);
    QCOMPARE(count("select * from tbl_message_log where message_id=1"), 1);
    QCOMPARE(removed.size(), 0);
}

void TestRoomMessageManagers::messageNumberChange_data()
{
    QTest::addColumn<int>("answer");
    // Ok is the sole answer that goes ahead; closing the question counts as a cancel.
    QTest::newRow("ok") << int(OVUMessageBox::AnswerOk);
    QTest::newRow("cancel") << int(OVUMessageBox::AnswerCancel);
    QTest::newRow("close") << int(OVUMessageBox::AnswerClose);
}

void TestRoomMessageManagers::messageNumberChange()
{
    QFETCH(int, answer);
    const bool ok = answer == OVUMessageBox::AnswerOk;
    addMessage(1, 7, "Fire");
    addMessage(2, 8, "Water");
    addMessageLog(1, 1);
    addMessageLog(2, 1);
    PageSettingMessageManagerMessageInformation page("Message Information", "Message Information", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("1", "");
    QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsRemoveMessage);
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    OVUMessageBox::answerNext(OVUMessageBox::Answer(answer));
    // No message uses 9, so the save gets past the used-number check and reaches the question.
    page.numberEdit()->setText("9");
    page.saveButton()->click();
    // A confirmed change of number discards the logs of this message, while those of message 2
    // stay. Without confirmation the logs and the old number 7 are both kept.
    QCOMPARE(count("select * from tbl_message_log where message_id=1"), ok ? 0 : 1);
    QCOMPARE(count("select * from tbl_message_log where message_id=2"), 1);
    QCOMPARE(getValueFromDb("select universal_switch_no from tbl_message where message_id=1", "universal_switch_no"),
             ok ? 9 : 7);
    QCOMPARE(removed.size(), ok ? 1 : 0);
    // The announcement has the same form as for a deleted message: the id, then 3.
    if (ok)
        QCOMPARE(removed.at(0), QList<QVariant>({1, 3}));
    QCOMPARE(pageRequests(requests), ok ? QStringList({"Message Manager|"}) : QStringList());
}

void TestRoomMessageManagers::messageNumberChangeFailureKeepsLogs()
{
    addMessage(1, 7, "Fire");
    addMessageLog(1, 1);
    // Refuses updates but not inserts, so the stored message can be loaded and confirmed, and the
    // failure comes at the write itself.
    QVERIFY(gl_sqlite3db.execDML(
        "create trigger fail_message before update on tbl_message begin select raise(abort,'refused'); end"));
    PageSettingMessageManagerMessageInformation page("Message Information", "Message Information", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("1", "");
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsRemoveMessage);
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    OVUMessageBox::answerNext(OVUMessageBox::AnswerOk);
    page.numberEdit()->setText("9");
    page.saveButton()->click();
    QCOMPARE(noticeTexts(notices), QStringList({"Failed to save the message!"}));
    // Deleting the logs and updating the message succeed or fail together. The removal may be
    // announced only after the save has gone through, so the signal count is 0 as well.
    QCOMPARE(count("select * from tbl_message_log where message_id=1"), 1);
    QCOMPARE(removed.size(), 0);
    QCOMPARE(requests.size(), 0);
}

void TestRoomMessageManagers::messageOwnPicture()
{
    const QString source = QDir(project->appFolder()).filePath("picked.png");
    QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(source, "PNG"));
    // Replaces the file chooser so that no file window opens. The path is captured by value, and
    // init() clears the chooser before the next test.
    setImageFileChooser([source](QWidget*, const QString&, const QString&, const QString&) { return source; });
    PageSettingMessageManagerMessageInformation page("Message Information", "Message Information", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("6", "");
    IconStyleDlg::answerNext(1);
    emit page.pictureTile()->signalsPressed();
    // The tile's picture name is built from the id the page was entered with, here 6, even though
    // no such message is stored yet.
    QCOMPARE(page.pictureTile()->getIconName(), QString("photo_Message_6"));
    QVERIFY(QFile::exists(userPicturePath("photo_Message_6")));
    // Leaving without Save keeps the file and writes no row.
    QCOMPARE(count("select * from tbl_message"), 0);
    // init() does not remove picture files, so the test takes its own away.
    QFile::remove(userPicturePath("photo_Message_6"));
}

void TestRoomMessageManagers::reachableFromMenu()
{
    // The window creates pages by name through the factory, so the names have to be registered
    // before the first page request.
    registerSettingPages();
    PageFactory::registerPage("Edit Room", PageFactory::creator<PageSettingRoomManagerEdit>());
    project->bus();
    MainWindow window(nullptr);
    UnlockDlg::clearAnswers();
    // The answer is queued before the settings entry is pressed, because the unlock question comes
    // up during that press.
    UnlockDlg::answerNext("kub304");
    window.getMenuBar()->labelSetting_pressed();

    emit gl_socket.signalsPageIdChanged("Rooms Manager", "Rooms Manager", "", "");
    PageSettingRoomManager* rooms = nullptr;
    // Looks for the page now on display. The cast gives null for a visible page of another type,
    // so the check after the loop also proves that the window switched to the right one.
    for (MyDialog* page : window.getPages()) {
        if (page->isVisible())
            rooms = qobject_cast<PageSettingRoomManager*>(page);
    }
    QVERIFY(rooms);
    QCOMPARE(rooms->tiles().size(), 4);
    // The third tile is room 3. Its request travels over gl_socket to the window, which opens the
    // editor with that id.
    emit rooms->tiles().at(2)->signalsPressed();
    PageSettingRoomManagerEdit* editor = nullptr;
    for (MyDialog* page : window.getPages()) {
        if (page->isVisible())
            editor = qobject_cast<PageSettingRoomManagerEdit*>(page);
    }
    QVERIFY(editor);
    QCOMPARE(editor->roomId(), 3);

    emit gl_socket.signalsPageIdChanged("Message Manager", "Message Manager", "", "");
    PageSettingMessageManager* messages = nullptr;
    for (MyDialog* page : window.getPages()) {
        if (page->isVisible())
            messages = qobject_cast<PageSettingMessageManager*>(page);
    }
    QVERIFY(messages);
    // tbl_message is empty in this test, so the add tile is the sole tile and the lowest free id
    // is 1.
    emit messages->tiles().last()->signalsPressed();
    PageSettingMessageManagerMessageInformation* info = nullptr;
    for (MyDialog* page : window.getPages()) {
        if (page->isVisible())
            info = qobject_cast<PageSettingMessageManagerMessageInformation*>(page);
    }
    QVERIFY(info);
    QCOMPARE(info->currentMessageId(), 1);
}

// Supplies main() with an application object and runs the class. The moc file is included after it
// because a Q_OBJECT class defined in a .cpp needs its generated code in the same translation
// unit.
QTEST_MAIN(TestRoomMessageManagers)
#include "tst_room_message_managers.moc"
