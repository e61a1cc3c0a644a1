// The category pages, room strips, room tile pages and the room operation page against a
// small project: lights in the living room and kitchen, climate devices in the living room and
// bedroom, security sensors without a module in the kitchen.

#include <QSignalSpy>
#include <QtTest>

#include "items/DeviceItem.h"
#include "items/DeviceRecords.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTabs.h"
#include "operate/PageDeviceOperate.h"
#include "operate/PageRoomOperate.h"
#include "operate/PageRoomOperateTabs.h"
#include "operate/PageRooms.h"
#include "operate/RoomItem.h"
#include "shell/ManagerItem.h"
#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"
#include "support/TestProject.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectLights.h"

class TstOperatePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void categoryRooms_data();
    void categoryRooms();
    void staggerAndStop();
    void switchSendsAllOnThenOff();
    void roomTilesOpenRoom();
    void roomTabs();
    void tabChangeRestartsRefresh();
    void irAirConditionerDefaults();

private:
    template <typename Page>
    Page* enter(const QString& prm1 = QString(), const QString& prm2 = QString())
    {
        auto* page = new Page("id", "name", nullptr);
        page->show();
        emit gl_socket.signalsPageEnter(prm1, prm2);
        return page;
    }

    TestProject* project = nullptr;
};

void TstOperatePages::initTestCase()
{
    screen_cx = 1920;
    DeviceItem::setTickInterval(20);
    project = new TestProject;
    project->bus();
    addTestLights(*project);
    addTestClimate(*project);
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_sensor(room_id) values(?)", {TestProject::kKitchen}));
}

void TstOperatePages::cleanupTestCase()
{
    delete project;
}

void TstOperatePages::categoryRooms_data()
{
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<QList<int>>("rooms");
    QTest::newRow("Lighting") << "Lighting" << QList<int>{TestProject::kLivingRoom, TestProject::kKitchen};
    QTest::newRow("AC") << "AC" << QList<int>{TestProject::kLivingRoom, TestProject::kBedroom};
    QTest::newRow("Floor Heat") << "Floor Heat" << QList<int>{TestProject::kLivingRoom, TestProject::kBedroom};
    QTest::newRow("Security, sensors only") << "Security" << QList<int>{TestProject::kKitchen};
    QTest::newRow("RUR, none") << "RUR" << QList<int>{};
}

void TstOperatePages::categoryRooms()
{
    QFETCH(QString, pageClass);
    QFETCH(QList<int>, rooms);
    PageDeviceOperate* page = nullptr;
    if (pageClass == "Lighting")
        page = enter<PageDeviceOperateLighting>();
    else if (pageClass == "AC")
        page = enter<PageDeviceOperateAC>();
    else if (pageClass == "Floor Heat")
        page = enter<PageDeviceOperateFloorHeat>();
    else if (pageClass == "Security")
        page = enter<PageDeviceOperateSecurity>();
    else
        page = enter<PageDeviceOperateBMS>();
    QList<int> shown;
    for (RoomItem* item : page->roomItems())
        shown << item->roomId();
    QCOMPARE(shown, rooms);
    QVERIFY(page->isRefreshRunning());
    if (rooms.isEmpty()) {
        // No room: the refresh ends at the first tick.
        QTRY_VERIFY_WITH_TIMEOUT(!page->isRefreshRunning(), 2000);
    }
    // A second entry rebuilds: the old strips leave the page at once.
    emit gl_socket.signalsPageEnter();
    QCOMPARE(page->roomItems().size(), rooms.size());
    emit gl_socket.signalsStopRefresh(false);
    delete page;
}

void TstOperatePages::staggerAndStop()
{
    auto* page = enter<PageDeviceOperateFloorHeat>();
    const QList<RoomItem*> strips = page->roomItems();
    QCOMPARE(strips.size(), 2);
    QCOMPARE(strips[0]->title(), strips[0]->title());
    QVERIFY(!strips[0]->isStartPending());
    QVERIFY(strips[1]->isStartPending());
    // The bedroom's two floor-heating channels are placed side by side.
    QCOMPARE(strips[1]->items().size(), 2);
    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(!strips[1]->isStartPending());
    delete page;
}

void TstOperatePages::switchSendsAllOnThenOff()
{
    auto* page = enter<PageDeviceOperateLighting>();
    QSignalSpy spy(&gl_socket, &BroadcastSocket::signalsLightStatus);
    QTest::mouseClick(page->switchLabel(), Qt::LeftButton);
    QTest::mouseClick(page->switchLabel(), Qt::LeftButton);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy[0][0].toInt(), 100);
    QCOMPARE(spy[1][0].toInt(), 0);
    QTest::mouseClick(page->switchLabel(), Qt::LeftButton);
    emit gl_socket.signalsPageEnter();
    QCOMPARE(page->switchState(), 0);
    emit gl_socket.signalsStopRefresh(false);
    delete page;
}

void TstOperatePages::roomTilesOpenRoom()
{
    auto* rooms = enter<PageRooms>();
    QCOMPARE(rooms->tiles().size(), 3);
    QSignalSpy spy(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    emit rooms->tiles().at(1)->signalsEdit(ManagerItemRoom, TestProject::kKitchen);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toString(), QString("Operate Room"));
    QCOMPARE(spy[0][2].toString(), QString::number(TestProject::kKitchen));
    QCOMPARE(spy[0][3].toString(), QString("1"));
    delete rooms;

    auto* views = enter<Page3DView>();
    QCOMPARE(views->tiles().size(), 3);
    QCOMPARE(views->tiles().first()->getIconName(), QString("3d_view_01"));
    QSqlQuery q = gl_sqlite3db.execQuery("select count(*) from tbl_3d_view_manager");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 3);
    emit gl_socket.signalsPageEnter();
    q = gl_sqlite3db.execQuery("select count(*) from tbl_3d_view_manager");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 3);
    delete views;
}

void TstOperatePages::roomTabs()
{
    auto* page = enter<PageRoomOperate>(QString::number(TestProject::kLivingRoom), "1");
    QtMaterialTabs* tabs = page->tabs();
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    QCOMPARE(texts, QStringList({"Lighting", "AC", "Floor Heat"}));
    QVERIFY(page->tabPage(0)->isVisible());
    QVERIFY(page->tabPage(0)->isRefreshRunning());
    QVERIFY(!page->tabPage(0)->items().isEmpty());

    // Back keeps the tabs.
    emit gl_socket.signalsStopRefresh(false);
    emit gl_socket.signalsPageEnter(QString::number(TestProject::kKitchen), "0");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(page->tabPage(0)->roomId(), int(TestProject::kLivingRoom));

    // A rebuild for the kitchen: sensors without a module give the security tab.
    emit gl_socket.signalsPageEnter(QString::number(TestProject::kKitchen), "1");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QString("Security"));
    QCOMPARE(page->tabPage(0)->roomId(), int(TestProject::kKitchen));
    QVERIFY(!page->tabPage(1)->isVisible());
    QVERIFY(page->tabPage(0)->isVisible());
    emit gl_socket.signalsStopRefresh(false);
    delete page;
}

void TstOperatePages::tabChangeRestartsRefresh()
{
    auto* page = enter<PageRoomOperate>(QString::number(TestProject::kBedroom), "1");
    QtMaterialTabs* tabs = page->tabs();
    QCOMPARE(tabs->count(), 2);
    QSignalSpy stops(&gl_socket, &BroadcastSocket::signalsStopRefresh);
    tabs->setCurrentIndex(1);
    QCOMPARE(stops.size(), 1);
    QVERIFY(!page->tabPage(1)->isVisible());
    QVERIFY(page->tabPage(2)->isVisible());
    QVERIFY(page->tabPage(2)->isRefreshRunning());
    QCOMPARE(page->tabPage(2)->items().size(), 2);
    emit gl_socket.signalsStopRefresh(false);
    delete page;
}

void TstOperatePages::irAirConditionerDefaults()
{
    QVERIFY(gl_sqlite3db.execDML(
        "insert into tbl_air_conditioner(room_id,air_conditioner_no,air_conditioner_type,current_temperature,"
        "current_cool_temperature,current_heat_temperature,current_auto_temperature,current_dry_temperature,"
        "high_limit,low_limit) values(?,0,1,5,16,31,17,30,'','')",
        {TestProject::kKitchen}));
    const QVector<airConditioner> acs = readRoomAirConditioners(TestProject::kKitchen);
    QCOMPARE(acs.size(), 1);
    QCOMPARE(acs[0].current_cool_temperature, 26);
    QCOMPARE(acs[0].current_heat_temperature, 26);
    QCOMPARE(acs[0].current_auto_temperature, 17);
    QCOMPARE(acs[0].current_dry_temperature, 30);
    QCOMPARE(acs[0].current_temperature, 5);
    QCOMPARE(QString(acs[0].high_limit), QString("30-30-30"));
    QCOMPARE(QString(acs[0].low_limit), QString("17-17-17"));
}

QTEST_MAIN(TstOperatePages)
#include "tst_operate_pages.moc"
