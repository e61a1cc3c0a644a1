// The device list tabs of the room editor: tiles, the add tile, the limit of two and deletes.

#include <QGridLayout>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "SetupTestSupport.h"
#include "link/BroadcastSocket.h"
#include "setup/PageSettingRoomManagerAC.h"
#include "setup/PageSettingRoomManagerBMS.h"
#include "setup/PageSettingRoomManagerFloorHeat.h"
#include "setup/PageSettingRoomManagerHealthSensor.h"
#include "shell/ManagerItem.h"
#include "support/TestProject.h"

using namespace setuptest;

namespace {

// The tabs are filled for this room; rows put into kKitchen show whether a tab keeps other rooms
// out.
const int kRoom = TestProject::kLivingRoom;

// Writes a device row and its marker row, since the delete tests check that both go or both stay.
// Address and type are the same for each unit, so only number and room tell units apart.
void insertClimate(int number, const QString& remark, int room = kRoom)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,"
                                 "subnet_id,device_id,channel,room_id) values(?,0,?,1,20,1,?)",
                                 {number, remark, room}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_air_conditioner(air_conditioner_no,xp1,yp1,room_id) "
                                 "values(?,10,10,?)",
                                 {number, room}));
}

void insertChannel(int bmsId, const QString& icon, int room = kRoom)
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_bms(bms_id,bms_type,bms_remark,icon_name,subnet_id,device_id,"
                                 "channel,room_id) values(?,0,?,?,1,50,1,?)",
                                 {bmsId, QString("Channel %1").arg(bmsId), icon, room}));
}

// Gives addTile() one base-class handle for the four tab classes, so one test body serves each
// kind. A kind that matches no branch gets the health sensor tab, which is how "Health Sensor" is
// served. The tab has no parent, so the unique_ptr owns it.
std::unique_ptr<RoomDeviceListTab> makeTab(const QString& kind)
{
    if (kind == "AC")
        return std::make_unique<PageSettingRoomManagerAC>(nullptr);
    if (kind == "Floor Heat")
        return std::make_unique<PageSettingRoomManagerFloorHeat>(nullptr);
    if (kind == "RUR")
        return std::make_unique<PageSettingRoomManagerBMS>(nullptr);
    return std::make_unique<PageSettingRoomManagerHealthSensor>(nullptr);
}

} // namespace

// Fills the tabs from rows written straight into the database, then watches what their tiles do:
// page requests and notices are caught on gl_socket, deletes are checked in the tables. Rows have
// to be inserted before updatelist(), which builds the tiles. In tiles() the devices come first
// and the add tile last, and the tests rely on that order.
class TestDeviceListTabs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // gridFollowsTheScreen() changes this global, so it is put back before each test;
        // tilesOfTheRoom() counts on the nine columns of 1920.
        screen_cx = 1920;
        // Has to run before the deletes: if failedDeleteKeepsBothRows() stops early, its write
        // failure is still on this table and would make the clearing fail too.
        dropFailures("tbl_3d_air_conditioner");
        for (const char* table : {"tbl_air_conditioner", "tbl_3d_air_conditioner", "tbl_bms", "tbl_health_sensor"})
            QVERIFY(gl_sqlite3db.execDML(QString("delete from %1").arg(table)));
    }

    void gridFollowsTheScreen_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");
        // The numbers fit tiles 192 wide, with the rest of the width split into columns + 1 gaps:
        // 1920 - 9 * 192 = 192, and 192 / 10 gives 19 in whole numbers. For 1440 it is 96 / 8 =
        // 12.
        QTest::newRow("1920") << 1920 << 9 << 19;
        QTest::newRow("1440") << 1440 << 7 << 12;
        // Eight tiles would fill 1536 exactly and leave no gap, so seven are expected: 1536 - 7 *
        // 192 = 192, and 192 / 8 = 24.
        QTest::newRow("1536, a multiple of 192") << 1536 << 7 << 24;
    }

    void gridFollowsTheScreen()
    {
        QFETCH(int, screen);
        QFETCH(int, columns);
        QFETCH(int, spacing);
        screen_cx = screen;
        for (int id = 1; id <= columns; ++id)
            insertChannel(id, "bms_01");
        PageSettingRoomManagerBMS tab(nullptr);
        QCOMPARE(tab.objectName(), QString("PageSettingRoomManagerBMS"));
        tab.updatelist(kRoom);
        QGridLayout* grid = tab.tileGrid();
        QCOMPARE(grid->horizontalSpacing(), spacing);
        QCOMPARE(grid->verticalSpacing(), 20);
        // A full first row: the add tile starts the second row.
        const QList<ManagerItem*> tiles = tab.tiles();
        QCOMPARE(tiles.size(), columns + 1);
        int row = -1, column = -1, span = 0;
        grid->getItemPosition(grid->indexOf(tiles.last()), &row, &column, &span, &span);
        QCOMPARE(row, 1);
        QCOMPARE(column, 0);
        // The stretch sits on the first column and row after the tiles, which take up the spare
        // space and keep the tiles packed at the top left. Row 1 holds the add tile, so it must
        // not stretch.
        QCOMPARE(grid->columnStretch(columns), 1);
        QCOMPARE(grid->rowStretch(2), 1);
        QCOMPARE(grid->rowStretch(1), 0);
    }

    void tilesOfTheRoom()
    {
        // Inserted out of order, so the tiles prove sorting by id; channel 3 belongs to the
        // kitchen and must not appear.
        insertChannel(2, "bms_04");
        insertChannel(1, "bms_02");
        insertChannel(3, "bms_05", TestProject::kKitchen);
        PageSettingRoomManagerBMS tab(nullptr);
        tab.updatelist(kRoom);
        const QList<ManagerItem*> tiles = tab.tiles();
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles.at(0)->getId(), 1);
        QCOMPARE(tiles.at(0)->getIconName(), QString("bms_02"));
        QCOMPARE(tiles.at(1)->getId(), 2);
        QCOMPARE(tiles.at(1)->getIconName(), QString("bms_04"));
        QCOMPARE(tiles.at(2)->getId(), 0);  // the add tile
        QCOMPARE(tiles.at(0)->size(), QSize(192, 192));
        QCOMPARE(tab.tileGrid()->columnStretch(3), 1);
        QCOMPARE(tab.tileGrid()->rowStretch(1), 1);

        // A refill replaces the tiles and keeps the grid; earlier stretch is cleared.
        for (int id = 4; id <= 12; ++id)
            insertChannel(id, "bms_01");
        tab.updatelist(kRoom);
        // Ids 1, 2 and 4 to 12 are eleven channels, plus the add tile. With nine columns that is a
        // full row and three more, so the stretch moves to column 9 and row 2.
        QCOMPARE(tab.tiles().size(), 12);
        QCOMPARE(tab.tileGrid()->columnStretch(3), 0);
        QCOMPARE(tab.tileGrid()->rowStretch(1), 0);
        QCOMPARE(tab.tileGrid()->columnStretch(9), 1);
        QCOMPARE(tab.tileGrid()->rowStretch(2), 1);
    }

    // Which page the add tile opens, and with what.
    void addTile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<QString>("page");  // empty: refused
        QTest::addColumn<QString>("prm1");

        // prm1 is the lowest free number of the kind: air conditioners use 0 and 1, floor heating
        // 2 and 3, all in the same table. With only 1 taken the next is 0; with both taken the
        // page must not open.
        QTest::newRow("AC, none") << "AC" << QList<int>{} << "AC Information" << "0";
        QTest::newRow("AC, only 1") << "AC" << QList<int>{1} << "AC Information" << "0";
        QTest::newRow("AC, only 0") << "AC" << QList<int>{0} << "AC Information" << "1";
        QTest::newRow("AC, two") << "AC" << QList<int>{0, 1} << "" << "";
        QTest::newRow("AC, floor heating does not count") << "AC" << QList<int>{0, 2, 3} << "AC Information" << "1";
        QTest::newRow("floor heat, none") << "Floor Heat" << QList<int>{0, 1} << "Floor Heat Information" << "2";
        QTest::newRow("floor heat, only 2") << "Floor Heat" << QList<int>{2} << "Floor Heat Information" << "3";
        QTest::newRow("floor heat, two") << "Floor Heat" << QList<int>{2, 3} << "" << "";
        // These ids start at 1 and gaps are reused: with 1 and 3 taken, 2 comes next.
        QTest::newRow("RUR, ids 1 and 3 taken") << "RUR" << QList<int>{1, 3} << "RUR Information" << "2";
        QTest::newRow("health sensor") << "Health Sensor" << QList<int>{} << "Health Sensor Information" << "1";
    }

    void addTile()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, present);
        QFETCH(QString, page);
        QFETCH(QString, prm1);
        for (int n : present) {
            if (kind == "RUR")
                insertChannel(n, "bms_01", TestProject::kKitchen);  // ids are project-wide
            else
                insertClimate(n, QString("Unit %1").arg(n));
        }
        std::unique_ptr<RoomDeviceListTab> tab = makeTab(kind);
        tab->updatelist(kRoom);
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        press(tab->tiles().last());
        if (page.isEmpty()) {
            QCOMPARE(notices.count(), 1);
            QCOMPARE(pages.count(), 0);
            QCOMPARE(notices.first().first().toString(), QString("Beyond the limit!"));
            return;
        }
        QCOMPARE(pages.count(), 1);
        QCOMPARE(notices.count(), 0);
        // The page name goes out twice, followed by the device number and the room, both as text.
        QCOMPARE(pages.first(), QList<QVariant>({page, page, prm1, QString::number(kRoom)}));
    }

    void deviceTileOpensItsPage()
    {
        insertClimate(3, "Bathroom floor");
        PageSettingRoomManagerFloorHeat tab(nullptr);
        tab.updatelist(kRoom);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        // The tile passes its own number 3; the add tile would have passed 2, the lowest free one.
        press(tab.tiles().first());
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.first(), QList<QVariant>({"Floor Heat Information", "Floor Heat Information", "3",
                                                 QString::number(kRoom)}));
    }

    void deleteRemovesTheDeviceAndItsMarker()
    {
        insertClimate(0, "Left");
        insertClimate(1, "Right");
        // Numbers repeat between rooms, so the delete has to match both room and number; this row
        // must survive.
        insertClimate(1, "Other room", TestProject::kKitchen);
        PageSettingRoomManagerAC tab(nullptr);
        tab.updatelist(kRoom);
        QCOMPARE(tab.tiles().size(), 3);
        // The first argument is the kind of device and the second its number. These tests use 5
        // for the AC tab, 6 for floor heating and 8 for health sensors.
        emit tab.tiles().at(1)->signalsDelete(5, 1);
        QCOMPARE(rows("select remark from tbl_air_conditioner order by room_id,air_conditioner_no").size(), 2);
        QVERIFY(rows("select * from tbl_air_conditioner where room_id=? and air_conditioner_no=1", {kRoom}).isEmpty());
        QVERIFY(rows("select * from tbl_3d_air_conditioner where room_id=? and air_conditioner_no=1", {kRoom})
                    .isEmpty());
        QCOMPARE(rows("select * from tbl_3d_air_conditioner").size(), 2);
        QCOMPARE(tab.tiles().size(), 2);
        QCOMPARE(tab.tiles().first()->getId(), 0);

        // Another kind or an id without a tile changes nothing.
        tab.slotsDelete(6, 0);
        tab.slotsDelete(5, 7);
        QCOMPARE(count("tbl_air_conditioner"), 2);
    }

    void failedDeleteKeepsBothRows()
    {
        insertClimate(2, "Floor");
        PageSettingRoomManagerFloorHeat tab(nullptr);
        tab.updatelist(kRoom);
        // Makes the marker delete fail while the device delete could still go through, so the
        // counts below show that one row is not removed without the other.
        failWrites("tbl_3d_air_conditioner");
        QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
        emit tab.tiles().first()->signalsDelete(6, 2);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), QString("Failed to delete the device!"));
        dropFailures("tbl_3d_air_conditioner");
        QCOMPARE(count("tbl_air_conditioner"), 1);
        QCOMPARE(count("tbl_3d_air_conditioner"), 1);
        QCOMPARE(tab.tiles().size(), 2);
    }

    void healthSensorTiles()
    {
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,subnet_id,"
                                     "device_id,room_id) values(4,'Air',1,45,?)",
                                     {kRoom}));
        PageSettingRoomManagerHealthSensor tab(nullptr);
        tab.updatelist(kRoom);
        QCOMPARE(tab.tiles().size(), 2);
        QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        press(tab.tiles().first());
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.first(), QList<QVariant>({"Health Sensor Information", "Health Sensor Information", "4",
                                                 QString::number(kRoom)}));
        emit tab.tiles().first()->signalsDelete(8, 4);
        QCOMPARE(count("tbl_health_sensor"), 0);
        QCOMPARE(tab.tiles().size(), 1);
    }

private:
    TestProject project;
};

QTEST_MAIN(TestDeviceListTabs)
#include "tst_device_list_tabs.moc"
