// The mood tiles on the "Moods" category page and in the room page's "Moods" tab, once the
// moods library has plugged its tile into the operation pages.

#include <QGridLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialTabs.h"
#include "moods/MoodItem.h"
#include "moods/MoodsPages.h"
#include "operate/PageDeviceOperate.h"
#include "operate/PageRoomOperate.h"
#include "operate/PageRoomOperateTabs.h"
#include "operate/RoomItem.h"
#include "sim/BusSimulator.h"
#include "sim/SimFrame.h"
#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"
#include "support/QuietBus.h"
#include "support/TestProject.h"

namespace {
// The icon name is derived from the id: mood 4 gets "moods_4".
void addMood(int moodId, int roomId, const QString& name)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,room_id) values(?,?,?,?)",
                                 {moodId, name, QString("moods_%1").arg(moodId), roomId}));
}

// A widget of another class becomes a readable entry instead of a null access, so a wrong tile
// shows up as a differing list.
QStringList moodNames(const QList<QWidget*>& items)
{
    QStringList names;
    for (QWidget* w : items) {
        auto* tile = qobject_cast<MoodItem*>(w);
        names << (tile ? QString::fromUtf8(tile->moodRecord().mood_name) : QString("not a mood tile"));
    }
    return names;
}
} // namespace

class TestMoodTiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void categoryPageShowsTiles();
    void roomTabShowsTiles();
    void runOutlivesItsTile_data();
    void runOutlivesItsTile();

private:
    // One project for all the cases, made in initTestCase and deleted in cleanupTestCase. Moods
    // added by one case are seen by the next unless they are removed.
    TestProject* project = nullptr;
};

void TestMoodTiles::initTestCase()
{
    screen_cx = 1920;
    registerMoodsPages();
    project = new TestProject;
    // The ids are inserted as 4, 2, 3, 1, so the order the tests expect, Dinner, Morning, Party,
    // Evening, can only come from sorting by id.
    addMood(4, TestProject::kLivingRoom, "Evening");
    addMood(2, TestProject::kLivingRoom, "Morning");
    addMood(3, TestProject::kLivingRoom, "Party");
    addMood(1, TestProject::kLivingRoom, "Dinner");
    addMood(5, TestProject::kBedroom, "Sleep");
}

void TestMoodTiles::cleanupTestCase()
{
    delete project;
}

void TestMoodTiles::categoryPageShowsTiles()
{
    PageDeviceOperateMoods page("Moods", "Moods", nullptr);
    page.show();
    // The page is built without a main window, so the signal that normally announces a page stands
    // in for it and makes the page fill itself.
    emit gl_socket.signalsPageEnter(QString(), QString());
    const QList<RoomItem*> strips = page.roomItems();
    // Only the living room and the bedroom have moods at this point, and each gets one strip.
    QCOMPARE(strips.size(), 2);
    QCOMPARE(strips[0]->roomId(), int(TestProject::kLivingRoom));
    QCOMPARE(strips[1]->roomId(), int(TestProject::kBedroom));
    // In mood id order, three tiles to a row at 1920 pixels.
    QCOMPARE(moodNames(strips[0]->items()), QStringList({"Dinner", "Morning", "Party", "Evening"}));
    QCOMPARE(moodNames(strips[1]->items()), QStringList({"Sleep"}));
    QGridLayout* grid = strips[0]->itemGrid();
    int row = -1, column = -1, rs = 0, cs = 0;
    // The fourth tile, index 3, is the first to wrap: with three to a row it lands in row 1,
    // column 0.
    grid->getItemPosition(grid->indexOf(strips[0]->items()[3]), &row, &column, &rs, &cs);
    QCOMPARE(row, 1);
    QCOMPARE(column, 0);
    QCOMPARE(strips[0]->items()[0]->size(), QSize(500, 320));
    // Tiles have nothing to poll: the strips are done at once and nothing is sent.
    QVERIFY(strips[0]->status());
    const int sent = project->bus().receivedCount();
    strips[0]->getStatus(0);
    // A frame could still be on its way right after the call, so the bus has to fall quiet before
    // the count means anything.
    QVERIFY(waitForQuietBus(project->bus()));
    QCOMPARE(project->bus().receivedCount(), sent);

    // A rebuild replaces the tiles.
    const QList<QWidget*> before = strips[1]->items();
    emit gl_socket.signalsPageEnter(QString(), QString());
    QCOMPARE(page.roomItems().size(), 2);
    // The old pointer is only compared, not followed, since its tile may already be deleted.
    QVERIFY(!page.roomItems()[1]->items().contains(before.first()));
}

void TestMoodTiles::roomTabShowsTiles()
{
    PageRoomOperate page("Operate Room", "Operate Room", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter(QString::number(TestProject::kLivingRoom), "1");
    QCOMPARE(page.tabs()->count(), 1);
    QCOMPARE(page.tabs()->tabText(0), QString("Moods"));
    // tabPage is indexed by the full caption list, not by the tabs on show, where Moods stands at
    // 0 because the room has nothing else.
    PageRoomOperateTab* tab = page.tabPage(PageRoomOperate::captions().indexOf("Moods"));
    QVERIFY(tab->isVisible());
    QCOMPARE(moodNames(tab->items()), QStringList({"Dinner", "Morning", "Party", "Evening"}));
    QVERIFY(tab->items()[0]->isVisible());

    emit gl_socket.signalsPageEnter(QString::number(TestProject::kBedroom), "1");
    // The same tab object is filled again for the new room; the living room's tiles must not
    // remain in it.
    QCOMPARE(moodNames(tab->items()), QStringList({"Sleep"}));
    emit gl_socket.signalsStopRefresh(false);
}

void TestMoodTiles::runOutlivesItsTile_data()
{
    // What rebuilds the tile while its run is sending.
    QTest::addColumn<QString>("pageId");
    QTest::newRow("room page entered again") << "Operate Room";
    QTest::newRow("category page entered again") << "Moods";
}

// Clicks a mood, has its page rebuilt while the run is still sending, and checks that the run does
// not depend on the tile that started it. Mood 7 lives in the kitchen, away from the moods the
// other cases count, and its ten lights keep the run busy long enough for the rebuild to fall
// inside it.
void TestMoodTiles::runOutlivesItsTile()
{
    QFETCH(QString, pageId);
    constexpr int kMood = 7;
    constexpr int kFrames = 10;
    const int room = TestProject::kKitchen;
    BusSimulator& bus = project->bus();
    // Clears what a data row that stopped at a failed check would have left behind, since the
    // database is shared.
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_mood where mood_id=?", {kMood}));
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_mood_light_status where mood_id=?", {kMood}));
    // light_bool must be 1, or the run would skip the light rows below.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,light_bool,room_id) "
                                 "values(?,'Lights',?,1,?)", {kMood, QString("moods_%1").arg(kMood), room}));
    for (int light = 1; light <= kFrames; ++light) {
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood_light_status(mood_id,light_id,light_type,light_remark,"
                                     "subnet_id,device_id,channel,brightness,us_id,fade,rgb,original_type,room_id) "
                                     "values(?,?,0,'',1,10,?,100,0,0,0,0,?)", {kMood, light, light, room}));
    }

    // Owns whichever page the data row asks for; the typed pointers in the branches are only for
    // reaching its tiles.
    std::unique_ptr<QWidget> page;
    QList<QWidget*> tiles;
    if (pageId == "Moods") {
        auto* moods = new PageDeviceOperateMoods("Moods", "Moods", nullptr);
        page.reset(moods);
        page->resize(1920, 1080);
        page->show();
        emit gl_socket.signalsPageEnter(QString(), QString());
        // The other rooms have strips on this page too, so the kitchen's is picked by its id.
        for (RoomItem* strip : moods->roomItems())
            if (strip->roomId() == room)
                tiles = strip->items();
    } else {
        auto* rooms = new PageRoomOperate("Operate Room", "Operate Room", nullptr);
        page.reset(rooms);
        page->resize(1920, 1080);
        page->show();
        emit gl_socket.signalsPageEnter(QString::number(room), "1");
        tiles = rooms->tabPage(PageRoomOperate::captions().indexOf("Moods"))->items();
    }
    // Also guards the next line: with an empty list the test ends here, before first() is called.
    QCOMPARE(moodNames(tiles), QStringList({"Lights"}));
    // Becomes null when the tile is destroyed, which is how the rebuild is noticed further down.
    QPointer<QWidget> tile = tiles.first();

    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    bus.clearReceived();
    // The canvases' kinetic scrolling may hold a press back for a moment.
    auto* moodTile = qobject_cast<MoodItem*>(tile.data());
    QTRY_VERIFY(tile->isVisible());
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // Going on before the run has started would test nothing, as the tile would be replaced with
    // no run under way. The raw tile pointer is not used after this.
    QTRY_VERIFY(moodTile->run().isRunning());
    // Back and in again while the run sends: the tile is rebuilt.
    emit gl_socket.signalsStopRefresh(false);
    if (pageId == "Moods")
        emit gl_socket.signalsPageEnter(QString(), QString());
    else
        emit gl_socket.signalsPageEnter(QString::number(room), "1");
    // Waited for, since the old tile may be deleted only once control is back in the event loop.
    QTRY_VERIFY(tile.isNull());

    // The run goes on to its end and says so.
    QTRY_VERIFY_WITH_TIMEOUT(notices.contains(QVariantList{QString("Send successfully")}), 10000);
    QVERIFY(bus.waitForFrames(kFrames, 10000));
    QVERIFY(waitForQuietBus(bus));
    // Exactly ten: the rebuild neither cut the run short nor started it again.
    QCOMPARE(bus.receivedCount(), kFrames);
    QList<int> channels;
    // The first content byte is the channel, and light n sits on channel n, so the list shows the
    // sending order.
    for (const SimFrame& f : bus.received())
        channels << quint8(f.content.at(0));
    QCOMPARE(channels, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // One run, one notice; the new tile must not report it a second time.
    QCOMPARE(notices.count(), 1);

    // The page goes before its mood's rows do, and the next data row starts with a page of its
    // own.
    page.reset();
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_mood where mood_id=?", {kMood}));
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_mood_light_status where mood_id=?", {kMood}));
}

QTEST_MAIN(TestMoodTiles)
#include "tst_mood_tiles.moc"
