// "Operate Room 3D View": which tabs a room gets, the view each tab fills, the refresh of the
// shown tab, the security sensors' view installed from above, and the way in from the room
// tiles of "3D View".

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include "items/AC3DViewItem.h"
#include "items/DeviceItem.h"
#include "items/Light3DViewItem.h"
#include "items/LightItem.h"
#include "items/LightSliderCtrl.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTabs.h"
#include "operate/OperatePages.h"
#include "operate/PageRoomOperate3DView.h"
#include "operate/PageRoomOperate3DViewTabs.h"
#include "operate/PageRooms.h"
#include "operate/RoomDevices.h"
#include "shell/ManagerItem.h"
#include "shell/PageFactory.h"
#include "shell/RefreshingCtrl.h"
#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"
#include "support/TestProject.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectLights.h"
#include "support/TestProjectRoomPictures.h"
#include "support/HandTicks.h"

namespace {
// A stand-in for the security sensors' view, recording the calls it gets.
struct SensorViewCalls
{
    int created = 0;
    QList<int> rooms;
    int refreshes = 0;
    bool done = false;
    bool answered = true;
};
SensorViewCalls g_calls;

QWidget* createSensorView(QWidget* parent)
{
    ++g_calls.created;
    return new QWidget(parent);
}
void sensorViewUpdatelist(QWidget*, int roomId) { g_calls.rooms << roomId; }
void sensorViewStartRefresh(QWidget*) { ++g_calls.refreshes; }
bool sensorViewStatus(QWidget*) { return g_calls.done; }
bool sensorViewAnswered(QWidget*) { return g_calls.answered; }

// One poll tick for each device of the view that is still waiting.
void tickMarkers(RoomPictureView* view)
{
    for (int i = 0; i < view->markerCount(); ++i)
        if (!view->markerItem(i)->status())
            view->markerItem(i)->slotsGetStatus();
}

QStringList tabTexts(QtMaterialTabs* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}
} // namespace

class TstRoomPicturePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void roomTabs_data();
    void roomTabs();
    void firstTabFillsAndRefreshes();
    void tabChangeStopsAndRestarts();
    void refreshIconRestarts();
    void securityViewFromHooks();
    void securityViewSucceedsOnlyWhenAnswered_data();
    void securityViewSucceedsOnlyWhenAnswered();
    void tilesOpenThePage();
    void lostMoveOutlivesTheViewRebuild();

private:
    PageRoomOperate3DView* enter(const QString& roomId)
    {
        auto* page = new PageRoomOperate3DView("Operate Room 3D View", "name", nullptr);
        page->resize(1200, 800);
        page->show();
        emit gl_socket.signalsPageEnter(roomId, QString());
        return page;
    }
    // Ticks the tab's devices by hand until its refresh ended: their delayed starts (100 ms
    // apart) given at once, then their polls, and the view's and the tab's checks as their
    // timers give them while the refresh runs.
    [[nodiscard]] bool tickUntilRefreshed(PageRoomOperate3DViewTab* tab)
    {
        auto* view = qobject_cast<RoomPictureView*>(tab->pictureItem());
        if (!view || !settleBus(project->bus()))
            return false;
        for (int i = 0; i < view->markerCount(); ++i) {
            DeviceItem* item = view->markerItem(i);
            if (item->triesCount() == 0 && !item->isFinished())
                item->startRefresh();
        }
        const auto ended = [tab, view] {
            if (view->isRefreshRunning())
                QMetaObject::invokeMethod(view, "finishRefresh");
            if (tab->isRefreshRunning())
                QMetaObject::invokeMethod(tab, "finishRefresh");
            return !tab->isRefreshRunning();
        };
        return tickUntil(project->bus(), ended, [view] { tickMarkers(view); }, 14);
    }

    TestProject* project = nullptr;
};

void TstRoomPicturePage::initTestCase()
{
    screen_cx = 1920;
    DeviceItem::setTickInterval(kNoTick);
    project = new TestProject;
    project->bus();
    addTestLights(*project);
    addTestClimate(*project);
    addTestRoomPictures(*project);
    // Kitchen: a sensor; bedroom: a security module without sensors.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_sensor(sensor_id,room_id) values(1,?)", {TestProject::kKitchen}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_security(subnet_id,device_id,area_no,room_id) values(1,70,1,?)",
                                 {TestProject::kBedroom}));
}

void TstRoomPicturePage::init()
{
    // Replies to the last case's requests reach no view of this one.
    QVERIFY(waitForQuietBus(project->bus()));
}

void TstRoomPicturePage::cleanupTestCase()
{
    delete project;
}

void TstRoomPicturePage::roomTabs_data()
{
    QTest::addColumn<QString>("roomId");
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("living room") << QString::number(TestProject::kLivingRoom)
                                 << QStringList({"Lighting", "AC", "Floor Heat"});
    QTest::newRow("kitchen: lights and a sensor") << QString::number(TestProject::kKitchen)
                                                  << QStringList({"Lighting", "Security Zones"});
    QTest::newRow("bedroom: module without sensors") << QString::number(TestProject::kBedroom)
                                                     << QStringList({"AC", "Floor Heat"});
    QTest::newRow("not a number") << "abc" << QStringList();
}

void TstRoomPicturePage::roomTabs()
{
    QFETCH(QString, roomId);
    QFETCH(QStringList, tabs);
    QScopedPointer<PageRoomOperate3DView> page(enter(roomId));
    QCOMPARE(tabTexts(page->tabs()), tabs);
    QCOMPARE(page->tabs()->isVisible(), !tabs.isEmpty());
    const QStringList captions = PageRoomOperate3DView::captions();
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(page->tabPage(i)->isVisible(), !tabs.isEmpty() && captions[i] == tabs.first());
    emit gl_socket.signalsStopRefresh(false);
}

void TstRoomPicturePage::firstTabFillsAndRefreshes()
{
    QScopedPointer<PageRoomOperate3DView> page(enter(QString::number(TestProject::kLivingRoom)));
    PageRoomOperate3DViewTab* lighting = page->tabPage(0);
    QCOMPARE(lighting->roomId(), int(TestProject::kLivingRoom));
    auto* view = qobject_cast<Light3DViewItem*>(lighting->pictureItem());
    QVERIFY(view);
    QVERIFY(view->isVisible());
    QCOMPARE(view->markerCount(), 6);
    QCOMPARE(view->markerPosition(0), testLightPosition(TestLights::OnOff));
    // The other present tabs are filled too, but only the first refreshes.
    QCOMPARE(qobject_cast<AC3DViewItem*>(page->tabPage(1)->pictureItem())->markerCount(), 2);
    QVERIFY(lighting->isRefreshRunning());
    QVERIFY(lighting->refreshStrip()->isVisible());
    QVERIFY(!page->tabPage(1)->isRefreshRunning());
    QVERIFY(tickUntilRefreshed(lighting));
    QVERIFY(view->status());
    QCOMPARE(view->markers()[1].light.brightness[0], 40);
    QSqlQuery q = gl_sqlite3db.execQuery("select count(*) from tbl_last_update where last_update_id=?",
                                         {QString("%1_lighting").arg(TestProject::kLivingRoom)});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);

    // Entering again rebuilds and selects the first tab again.
    page->tabs()->setCurrentIndex(2);
    emit gl_socket.signalsPageEnter(QString::number(TestProject::kLivingRoom), QString());
    QCOMPARE(page->tabs()->currentIndex(), 0);
    QVERIFY(lighting->isVisible());
    QVERIFY(!page->tabPage(2)->isVisible());
    emit gl_socket.signalsStopRefresh(false);
}

// A level moved on a marker's item just before leaving goes out as the page is left and its
// first frame is lost; back in the room before the next tick, the view builds its items anew.
// The old item still sends the level again until the lamp confirms it, then goes; the new
// item holds the level the lamp took.
void TstRoomPicturePage::lostMoveOutlivesTheViewRebuild()
{
    BusSimulator& bus = project->bus();
    const QString room = QString::number(TestProject::kLivingRoom);
    QScopedPointer<PageRoomOperate3DView> page(enter(room));
    PageRoomOperate3DViewTab* lighting = page->tabPage(0);
    auto* view = qobject_cast<Light3DViewItem*>(lighting->pictureItem());
    QVERIFY(view);
    const auto dimmer = [view]() -> LightItem* {
        for (int i = 0; i < view->markerCount(); ++i) {
            auto* light = qobject_cast<LightItem*>(view->markerItem(i));
            if (light && light->getLight().light_id == TestLights::Dimmer)
                return light;
        }
        return nullptr;
    };
    QVERIFY(tickUntilRefreshed(lighting));
    QVERIFY(settleBus(bus));
    QPointer<LightItem> lamp = dimmer();
    QVERIFY(lamp);
    SimDevice* module = bus.device(TestProject::kSubnet, TestLights::kRelayModule);
    const int value = module->lightLevel(2) == 37 ? 38 : 37;

    // The user taps the marker and moves the level on the item shown.
    int index = 0;
    while (view->markerItem(index) != lamp.data())
        ++index;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->markerPosition(index) + QPoint(10, 10));
    QVERIFY(lamp->isVisible());
    lamp->levelSliderCtrl()->setValue(value);
    bus.dropNext(Opcode::setChannelLevel);
    page->hide();
    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    QVERIFY(module->lightLevel(2) != value);

    page->show();
    emit gl_socket.signalsPageEnter(room, QString());
    QPointer<LightItem> fresh = dimmer();
    QVERIFY(fresh);
    QVERIFY(fresh != lamp);
    QVERIFY(tickUntilRefreshed(lighting));
    // The old item is out of the view, its command still on its way.
    QVERIFY(lamp);
    QVERIFY(!lamp->isVisible());
    QVERIFY(lamp->isSetting());
    QVERIFY(tickUntil(bus, [&lamp] { return !lamp || lamp->isFinished(); }, [&lamp] { lamp->slotsSetStatus(); }));
    QCOMPARE(module->lightLevel(2), value);
    QTRY_VERIFY(!lamp);
    QVERIFY(fresh);
    QCOMPARE(fresh->getLight().brightness[0], value);
    emit gl_socket.signalsStopRefresh(false);
}

void TstRoomPicturePage::tabChangeStopsAndRestarts()
{
    QScopedPointer<PageRoomOperate3DView> page(enter(QString::number(TestProject::kBedroom)));
    PageRoomOperate3DViewTab* ac = page->tabPage(1);
    PageRoomOperate3DViewTab* floor = page->tabPage(2);
    QVERIFY(ac->isRefreshRunning());
    QSignalSpy stops(&gl_socket, &BroadcastSocket::signalsStopRefresh);
    page->tabs()->setCurrentIndex(1);
    QCOMPARE(stops.size(), 1);
    QVERIFY(!ac->isVisible());
    QVERIFY(floor->isVisible());
    QVERIFY(floor->isRefreshRunning());
    // The hidden tab's timer stops at its next tick.
    QTRY_VERIFY_WITH_TIMEOUT(!ac->isRefreshRunning(), 5000);
    QVERIFY(tickUntilRefreshed(floor));
    emit gl_socket.signalsStopRefresh(false);
}

void TstRoomPicturePage::refreshIconRestarts()
{
    project->bus().device(TestProject::kSubnet, TestClimate::kFloorHeat)->setSilent(true);
    QScopedPointer<PageRoomOperate3DView> page(enter(QString::number(TestProject::kBedroom)));
    page->tabs()->setCurrentIndex(1);
    PageRoomOperate3DViewTab* floor = page->tabPage(2);
    auto* view = qobject_cast<RoomPictureView*>(floor->pictureItem());
    QVERIFY(tickUntil(
        project->bus(), [view] { return view->markerItem(0)->triesCount() >= 2; }, [view] { tickMarkers(view); }));
    QTest::mouseClick(floor->refreshLabel(), Qt::LeftButton);
    QVERIFY(view->markerItem(0)->triesCount() <= 1);
    QVERIFY(floor->isRefreshRunning());
    QVERIFY(floor->refreshStrip()->isVisible());
    // Silent devices are given up after ten tries, and the refresh still ends.
    QVERIFY(tickUntilRefreshed(floor));
    QVERIFY(view->status());
    project->bus().device(TestProject::kSubnet, TestClimate::kFloorHeat)->setSilent(false);
    emit gl_socket.signalsStopRefresh(false);
}

void TstRoomPicturePage::securityViewFromHooks()
{
    // Without hooks the tab is there and empty, and does not refresh.
    {
        QScopedPointer<PageRoomOperate3DView> page(enter(QString::number(TestProject::kKitchen)));
        page->tabs()->setCurrentIndex(1);
        QVERIFY(page->tabPage(3)->isVisible());
        QVERIFY(!page->tabPage(3)->pictureItem());
        QVERIFY(!page->tabPage(3)->isRefreshRunning());
        emit gl_socket.signalsStopRefresh(false);

        // Hooks installed after the page was built take effect at the next entry.
        RoomDevices::SecuritySensorViewHooks hooks;
        hooks.create = &createSensorView;
        hooks.updatelist = &sensorViewUpdatelist;
        hooks.startRefresh = &sensorViewStartRefresh;
        hooks.status = &sensorViewStatus;
        RoomDevices::setSecuritySensorViewHooks(hooks);
        emit gl_socket.signalsPageEnter(QString::number(TestProject::kKitchen), QString());
        QVERIFY(page->tabPage(3)->pictureItem());
        QCOMPARE(g_calls.created, 1);
        QCOMPARE(g_calls.rooms, QList<int>({TestProject::kKitchen}));
        emit gl_socket.signalsStopRefresh(false);
    }
    g_calls = SensorViewCalls();
    QScopedPointer<PageRoomOperate3DView> page(enter(QString::number(TestProject::kKitchen)));
    PageRoomOperate3DViewTab* zones = page->tabPage(3);
    QCOMPARE(g_calls.created, 1);
    QCOMPARE(g_calls.rooms, QList<int>({TestProject::kKitchen}));
    page->tabs()->setCurrentIndex(1);
    QCOMPARE(g_calls.refreshes, 1);
    QVERIFY(zones->isRefreshRunning());
    QTest::qWait(150);
    QVERIFY(zones->isRefreshRunning());
    g_calls.done = true;
    QTRY_VERIFY_WITH_TIMEOUT(!zones->isRefreshRunning(), 1000);
    QSqlQuery q = gl_sqlite3db.execQuery("select count(*) from tbl_last_update where last_update_id=?",
                                         {QString("%1_security_sensor").arg(TestProject::kKitchen)});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    RoomDevices::setSecuritySensorViewHooks({});
    emit gl_socket.signalsStopRefresh(false);
}

void TstRoomPicturePage::securityViewSucceedsOnlyWhenAnswered_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("every sensor answered") << true;
    QTest::newRow("a sensor did not answer") << false;
}

void TstRoomPicturePage::securityViewSucceedsOnlyWhenAnswered()
{
    QFETCH(bool, answered);
    g_calls = SensorViewCalls();
    g_calls.done = true;
    g_calls.answered = answered;
    RoomDevices::SecuritySensorViewHooks hooks;
    hooks.create = &createSensorView;
    hooks.updatelist = &sensorViewUpdatelist;
    hooks.startRefresh = &sensorViewStartRefresh;
    hooks.status = &sensorViewStatus;
    hooks.answered = &sensorViewAnswered;
    RoomDevices::setSecuritySensorViewHooks(hooks);
    auto unhooked = qScopeGuard([] {
        RoomDevices::setSecuritySensorViewHooks({});
        emit gl_socket.signalsStopRefresh(false);
    });
    QScopedPointer<PageRoomOperate3DView> page(enter(QString::number(TestProject::kKitchen)));
    PageRoomOperate3DViewTab* zones = page->tabPage(3);
    page->tabs()->setCurrentIndex(1);
    QVERIFY(zones->isRefreshRunning());
    // The strip's next check, given by hand.
    QVERIFY(QMetaObject::invokeMethod(zones, "finishRefresh"));
    QVERIFY(!zones->isRefreshRunning());
    QCOMPARE(zones->refreshStrip()->statusText() == "Refresh Successfully", answered);
}

void TstRoomPicturePage::tilesOpenThePage()
{
    registerOperatePages();
    QVERIFY(PageFactory::isRegistered("Operate Room 3D View"));
    QScopedPointer<MyDialog> created(PageFactory::create("Operate Room 3D View", "name"));
    QVERIFY(qobject_cast<PageRoomOperate3DView*>(created.data()));

    QScopedPointer<Page3DView> views(new Page3DView("3D View", "name", nullptr));
    views->show();
    emit gl_socket.signalsPageEnter(QString(), QString());
    QCOMPARE(views->tiles().size(), 3);
    QSignalSpy spy(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    emit views->tiles().at(2)->signalsEdit(ManagerItem3DView, TestProject::kBedroom);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toString(), QString("Operate Room 3D View"));
    QCOMPARE(spy[0][2].toString(), QString::number(TestProject::kBedroom));
    // The bedroom keeps the picture stored for it.
    QCOMPARE(views->tiles().at(2)->getIconName(), QString("photo_3dView_3"));
}

QTEST_MAIN(TstRoomPicturePage)
#include "tst_room_picture_page.moc"
