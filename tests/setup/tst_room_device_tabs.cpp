// The lighting, panel and water manager tabs of the room editor.

#include <QGridLayout>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerLighting.h"
#include "setup/PageSettingRoomManagerPanel.h"
#include "setup/PageSettingRoomManagerSecurity.h"
#include "setup/PageSettingRoomManagerWaterManager.h"
#include "shell/ManagerItem.h"
#include "shell/OVUMessageBox.h"
#include "store/QueryHelpers.h"
#include "support/TestProject.h"

using namespace setuptest;

namespace {

// Checks the tabs that show a room's devices as tiles, each built on its own except in the last
// test, which finds them inside the room editor. Records go straight into the tables, updatelist()
// turns those of one room into tiles, and pressed tiles or emitted tile signals set off the page
// changes and deletions that are then checked on gl_socket and in the tables. Each tab ends with
// one extra tile for adding a device, so a tile count is the number of devices plus one.
const int kRoom = TestProject::kLivingRoom;

// Rows with the same light id but different rgb values are the parts of one colour light. A failed
// QVERIFY leaves only this helper: the test is marked as failed, but its caller runs on.
void insertLight(int lightId, int rgb, const QString& remark, int room = kRoom)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_light(light_id,light_type,light_remark,subnet_id,device_id,channel,"
                                 "icon_name_of_light_on,rgb,room_id) values(?,0,?,1,10,1,'bulb',?,?)",
                                 {lightId, remark, rgb, room}));
}

// Panels added here all share the address 1/80, which the tables accept because the check for used
// addresses is not part of a plain insert.
void insertPanel(int panelId, int room = kRoom)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) "
                                 "values(?,?,1,80,?)",
                                 {panelId, QString("Panel %1").arg(panelId), room}));
}

void insertWater(int id, int room = kRoom)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_water_manager(water_manager_id,water_manager_remark,room_id) "
                                 "values(?,?,?)",
                                 {id, QString("Water %1").arg(id), room}));
}

// Counts the records returned, so the query has to select one row per record; a "select count(*)"
// would give 1 whatever the table holds.
int rowCount(const QString& sql, const QVariantList& values = {})
{
    return rows(sql, values).size();
}

// An unknown kind falls through to the water manager tab; the objectName check in tilesAndPages()
// catches such a mix-up.
std::unique_ptr<RoomDeviceListTab> makeTab(const QString& kind)
{
    if (kind == "Lighting")
        return std::make_unique<PageSettingRoomManagerLighting>(nullptr);
    if (kind == "Panel")
        return std::make_unique<PageSettingRoomManagerPanel>(nullptr);
    return std::make_unique<PageSettingRoomManagerWaterManager>(nullptr);
}

} // namespace

class TestRoomDeviceTabs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_project.reset(new TestProject); }
    void cleanupTestCase() { m_project.reset(); }

    void init()
    {
        // Set before each test builds its tab, so all tabs are created under the same value of
        // this global.
        screen_cx = 1920;
        OVUMessageBox::clearAnswers();
        for (const char* table : {"tbl_light", "tbl_3d_view_light", "tbl_panel", "tbl_message_log",
                                  "tbl_water_manager"})
            QVERIFY(gl_sqlite3db.execDML(QString("delete from %1").arg(table)));
    }

    void tilesAndPages_data()
    {
        QTest::addColumn<QString>("kind");
        // The kind of device that a tile passes as first argument of its edit signal; the delete
        // tests pass the same 4 for lights and 11 for panels.
        QTest::addColumn<int>("tileKind");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("className");
        QTest::newRow("lights") << "Lighting" << 4 << "Light Information" << "PageSettingRoomManagerLighting";
        QTest::newRow("panels") << "Panel" << 11 << "Panel Information" << "PageSettingRoomManagerPanel";
        QTest::newRow("water") << "Water Manager" << 10 << "Water Manager Information"
                               << "PageSettingRoomManagerWaterManager";
    }

    void tilesAndPages()
    {
        QFETCH(QString, kind);
        QFETCH(int, tileKind);
        QFETCH(QString, page);
        QFETCH(QString, className);
        // Ids 1 and 2 belong to the living room and 4 to the kitchen. The gap at 3 decides which
        // id the add tile must offer.
        for (int id : {1, 2, 4}) {
            if (kind == "Lighting")
                insertLight(id, 0, QString("Light %1").arg(id), id == 4 ? TestProject::kKitchen : kRoom);
            else if (kind == "Panel")
                insertPanel(id, id == 4 ? TestProject::kKitchen : kRoom);
            else
                insertWater(id, id == 4 ? TestProject::kKitchen : kRoom);
        }
        auto tab = makeTab(kind);
        QCOMPARE(tab->objectName(), className);
        tab->updatelist(kRoom);
        const QList<ManagerItem*> tiles = tab->tiles();
        // Two living room devices and the add tile; the kitchen device must not appear.
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles.at(1)->getId(), 2);

        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        // This spy watches the tile of device 2 only, so pressing the add tile does not raise its
        // count.
        QSignalSpy edits(tiles.at(1), &ManagerItem::signalsEdit);
        press(tiles.at(1));
        press(tiles.last());
        QCOMPARE(edits.count(), 1);
        QCOMPARE(edits.first().first().toInt(), tileKind);
        QCOMPARE(pages.count(), 2);
        QCOMPARE(pages.at(0), (QVariantList{page, page, "2", "1"}));
        // The add tile opens the same page with 3, the first unused id, and not with 5, which
        // would follow the highest one.
        QCOMPARE(pages.at(1), (QVariantList{page, page, "3", "1"}));
    }

    void colourLightIsOneTileAndDeletedWhole()
    {
        // Four rows with light id 7, one for each rgb value, must come out as a single tile.
        for (int rgb : {1, 2, 3, 4})
            insertLight(7, rgb, "Strip");
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(7,1,1,?)",
                                     {kRoom}));
        PageSettingRoomManagerLighting tab(nullptr);
        tab.updatelist(kRoom);
        QCOMPARE(tab.tiles().size(), 2);
        QCOMPARE(tab.tiles().first()->getId(), 7);
        // The tile's signal is emitted directly, which stands for the user's delete command. All
        // four rows and the light's place in the 3D view must go, leaving just the add tile.
        emit tab.tiles().first()->signalsDelete(4, 7);
        QCOMPARE(rowCount("select id from tbl_light"), 0);
        QCOMPARE(rowCount("select id from tbl_3d_view_light"), 0);
        QCOMPARE(tab.tiles().size(), 1);
    }

    void panelDeleteAsksBeforeDroppingMessages_data()
    {
        QTest::addColumn<bool>("hasMessages");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no messages, no question") << false << -1 << true;
        QTest::newRow("messages, ok") << true << int(OVUMessageBox::AnswerOk) << true;
        QTest::newRow("messages, cancel") << true << int(OVUMessageBox::AnswerCancel) << false;
    }

    // The panel's messages decide the path: without any it is deleted at once, with some the user
    // is asked first, and a cancel must leave the panel, its messages and its tile alone.
    void panelDeleteAsksBeforeDroppingMessages()
    {
        QFETCH(bool, hasMessages);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        insertPanel(7);
        insertPanel(8);
        if (hasMessages) {
            // Messages of the panel from any room go with it.
            for (int room : {kRoom, TestProject::kKitchen})
                QVERIFY(gl_sqlite3db.execDML("insert into tbl_message_log(message_id,panel_id,room_id) values(1,7,?)",
                                             {room}));
        }
        // This message has the same message id and room as one of panel 7, so it survives only if
        // the deletion goes by panel id.
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_message_log(message_id,panel_id,room_id) values(1,8,?)", {kRoom}));
        if (answer >= 0)
            OVUMessageBox::answerNext(OVUMessageBox::Answer(answer));
        PageSettingRoomManagerPanel tab(nullptr);
        tab.updatelist(kRoom);
        QSignalSpy removed(&gl_socket, &BroadcastSocket::signalsRemoveMessage);
        emit tab.tiles().first()->signalsDelete(11, 7);
        QCOMPARE(rowCount("select id from tbl_panel where panel_id=7"), deleted ? 0 : 1);
        // The "or" is evaluated before the choice: after a cancel both sides are false and the two
        // messages, one from each room, must still be there.
        QCOMPARE(rowCount("select id from tbl_message_log where panel_id=7"), deleted || !hasMessages ? 0 : 2);
        QCOMPARE(rowCount("select id from tbl_message_log where panel_id=8"), 1);
        // The removal is announced for a panel without messages as well, so the count follows the
        // deletion and not the messages.
        QCOMPARE(removed.count(), deleted ? 1 : 0);
        if (deleted)
            QCOMPARE(removed.first(), (QVariantList{7, 2}));
        QCOMPARE(tab.tiles().size(), deleted ? 2 : 3);
    }

    // Tabs are looked up by caption, so this test does not depend on their order. The cast gives
    // null, and the check fails, when another class sits behind the caption.
    void editorHoldsTheTabs()
    {
        PageSettingRoomManagerEdit editor("Edit Room", "Edit Room", nullptr);
        const QStringList captions = PageSettingRoomManagerEdit::tabCaptions();
        QVERIFY(qobject_cast<PageSettingRoomManagerLighting*>(editor.tabPage(captions.indexOf("Lighting"))));
        QVERIFY(qobject_cast<PageSettingRoomManagerPanel*>(editor.tabPage(captions.indexOf("Panel"))));
        QVERIFY(qobject_cast<PageSettingRoomManagerWaterManager*>(editor.tabPage(captions.indexOf("Water Manager"))));
        QVERIFY(qobject_cast<PageSettingRoomManagerSecurity*>(editor.tabPage(captions.indexOf("Security"))));
    }

private:
    QScopedPointer<TestProject> m_project;
};

QTEST_MAIN(TestRoomDeviceTabs)
#include "tst_room_device_tabs.moc"
