// The mood tiles on the "Moods" category page and in the room page's "Moods" tab, once the
// moods library has plugged its tile into the operation pages.

#include <QGridLayout>
#include <QtTest>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialTabs.h"
#include "moods/MoodItem.h"
#include "moods/MoodsPages.h"
#include "operate/PageDeviceOperate.h"
#include "operate/PageRoomOperate.h"
#include "operate/PageRoomOperateTabs.h"
#include "operate/RoomItem.h"
#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"
#include "support/TestProject.h"

namespace {
void addMood(int moodId, int roomId, const QString& name)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,mood_icon_name,room_id) values(?,?,?,?)",
                                 {moodId, name, QString("moods_%1").arg(moodId), roomId}));
}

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

private:
    TestProject* project = nullptr;
};

void TestMoodTiles::initTestCase()
{
    screen_cx = 1920;
    registerMoodsPages();
    project = new TestProject;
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
    emit gl_socket.signalsPageEnter(QString(), QString());
    const QList<RoomItem*> strips = page.roomItems();
    QCOMPARE(strips.size(), 2);
    QCOMPARE(strips[0]->roomId(), int(TestProject::kLivingRoom));
    QCOMPARE(strips[1]->roomId(), int(TestProject::kBedroom));
    // In mood id order, three tiles to a row at 1920 pixels.
    QCOMPARE(moodNames(strips[0]->items()), QStringList({"Dinner", "Morning", "Party", "Evening"}));
    QCOMPARE(moodNames(strips[1]->items()), QStringList({"Sleep"}));
    QGridLayout* grid = strips[0]->itemGrid();
    int row = -1, column = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(strips[0]->items()[3]), &row, &column, &rs, &cs);
    QCOMPARE(row, 1);
    QCOMPARE(column, 0);
    QCOMPARE(strips[0]->items()[0]->size(), QSize(500, 320));
    // Tiles have nothing to poll: the strips are done at once and nothing is sent.
    QVERIFY(strips[0]->status());
    const int sent = project->bus().receivedCount();
    strips[0]->getStatus(0);
    QTest::qWait(50);
    QCOMPARE(project->bus().receivedCount(), sent);

    // A rebuild replaces the tiles.
    const QList<QWidget*> before = strips[1]->items();
    emit gl_socket.signalsPageEnter(QString(), QString());
    QCOMPARE(page.roomItems().size(), 2);
    QVERIFY(!page.roomItems()[1]->items().contains(before.first()));
}

void TestMoodTiles::roomTabShowsTiles()
{
    PageRoomOperate page("Operate Room", "Operate Room", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter(QString::number(TestProject::kLivingRoom), "1");
    QCOMPARE(page.tabs()->count(), 1);
    QCOMPARE(page.tabs()->tabText(0), QString("Moods"));
    PageRoomOperateTab* tab = page.tabPage(PageRoomOperate::captions().indexOf("Moods"));
    QVERIFY(tab->isVisible());
    QCOMPARE(moodNames(tab->items()), QStringList({"Dinner", "Morning", "Party", "Evening"}));
    QVERIFY(tab->items()[0]->isVisible());

    emit gl_socket.signalsPageEnter(QString::number(TestProject::kBedroom), "1");
    QCOMPARE(moodNames(tab->items()), QStringList({"Sleep"}));
    emit gl_socket.signalsStopRefresh(false);
}

QTEST_MAIN(TestMoodTiles)
#include "tst_mood_tiles.moc"
