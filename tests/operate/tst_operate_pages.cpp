// The category pages, room strips, room tile pages and the room operation page against the
// shared project with every device category (support/TestProjectRooms.h).

#include <QGridLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

#include "items/DeviceItem.h"
#include "items/DeviceRecords.h"
#include "items/LightItem.h"
#include "items/LightRecords.h"
#include "items/LightSliderCtrl.h"
#include "items/RoomPictureView.h"
#include "link/Opcodes.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTabs.h"
#include "operate/OperatePages.h"
#include "operate/PageDeviceOperate.h"
#include "operate/PageRoomOperate.h"
#include "operate/PageRoomOperate3DView.h"
#include "operate/PageRoomOperate3DViewTabs.h"
#include "operate/PageRoomOperateTabs.h"
#include "operate/PageRooms.h"
#include "operate/RoomDevices.h"
#include "operate/RoomItem.h"
#include "shell/ManagerItem.h"
#include "shell/PageFactory.h"
#include "shell/RefreshingCtrl.h"
#include "shell/TileGrid.h"
#include "store/CppSQLite3DB.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "sim/SimDevice.h"
#include "support/QuietBus.h"
#include "support/HandTicks.h"
#include "support/TestProjectLights.h"
#include "support/TestProjectRooms.h"
#include "support/TestProjectSchedules.h"

namespace {
constexpr int kLiving = TestProject::kLivingRoom;
constexpr int kKitchen = TestProject::kKitchen;
constexpr int kBedroom = TestProject::kBedroom;
// A room id with rows of its own and no tbl_room row: no page lists it.
constexpr int kLoose = 9;

// Both fields stay at -1 for a widget the layout does not hold, so a missing widget fails the
// position checks and cannot pass for one at row 0, column 0.
struct Cell
{
    int row = -1;
    int column = -1;
};

// Finds the widget's index in the layout first and then asks for that index's position. indexOf
// gives -1 for a widget outside the layout, and the default Cell is returned then. The two spans
// are read only because getItemPosition has to fill them.
Cell cellOf(QGridLayout* grid, QWidget* w)
{
    const int index = grid->indexOf(w);
    Cell c;
    if (index < 0)
        return c;
    int rs = 0, cs = 0;
    grid->getItemPosition(index, &c.row, &c.column, &rs, &cs);
    return c;
}

// Walks up to rowCount() and not just over the rows with tiles, because setting a stretch on a row
// beyond the tiles also makes the grid grow. An old stretch left behind by an earlier fill
// therefore shows up as a second entry in the list.
QList<int> stretchedRows(QGridLayout* grid)
{
    QList<int> out;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->rowStretch(r) > 0)
            out << r;
    return out;
}

QList<int> stretchedColumns(QGridLayout* grid)
{
    QList<int> out;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->columnStretch(c) > 0)
            out << c;
    return out;
}

// Returns the texts in tab bar order. The bar holds only the tabs of the current room, so a
// position in this list is not an index for tabPage(), which counts through captions().
QStringList tabTexts(QtMaterialTabs* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}
} // namespace

// Fixture for the pages, strips and record readers. One project with its simulated bus and
// database is shared by the cases, so a case that inserts or changes rows puts them back, and
// init() waits for the bus before the next case runs. Pages are driven through the global
// gl_socket signals, which reach whatever page is alive at that moment; that is why a case deletes
// its page before another one is opened.
class TstOperatePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void registeredPages();
    void categoryRooms_data();
    void categoryRooms();
    void stripPlacement();
    void gridShapes_data();
    void gridShapes();
    void staggerAndStop();
    void pendingStartIsNotDone();
    void leavingEndsWithoutSuccess();
    void unansweredRefreshEndsWithoutSuccess_data();
    void unansweredRefreshEndsWithoutSuccess();
    void switchSendsAllOnThenOff();
    void roomTilesOpenRoom();
    void roomTabs_data();
    void roomTabs();
    void securityNeedsAModule_data();
    void securityNeedsAModule();
    void rebuildOnOneKeepOnZero();
    void tabChangeRestartsRefresh();
    void lostMoveReachesTheLampAfterLeaving_data();
    void lostMoveReachesTheLampAfterLeaving();
    void lostMoveOutlivesThePageRebuild_data();
    void lostMoveOutlivesThePageRebuild();
    void singleTabsShowTheFirstRow();
    void records();
    void textsAreCut();
    void irAirConditionerDefaults();
    void scheduleIcon_data();
    void scheduleIcon();

private:
    // Creates the page, shows it and then emits the enter signal with the two parameters, in that
    // order, as several checks read visibility and the running refresh straight afterwards. The
    // page belongs to the caller, who ends it with leave() or delete.
    MyDialog* enter(const QString& pageId, const QString& prm1 = QString(), const QString& prm2 = QString())
    {
        MyDialog* page = PageFactory::create(pageId, pageId);
        page->show();
        emit gl_socket.signalsPageEnter(prm1, prm2);
        return page;
    }
    // The cast gives null when the id creates a page of another class, so a wrong id shows up as a
    // null page and not as a wrongly typed one.
    PageDeviceOperate* category(const QString& pageId) { return qobject_cast<PageDeviceOperate*>(enter(pageId)); }
    // The second parameter decides between "1", which rebuilds the tabs and items for the room,
    // and "0", which keeps what the page already shows; rebuildOnOneKeepOnZero covers both.
    PageRoomOperate* room(int roomId, const QString& reset = "1")
    {
        return qobject_cast<PageRoomOperate*>(enter("Operate Room", QString::number(roomId), reset));
    }
    // Ends a page in the order hide, stop refresh, delete. The stop signal has to go out while the
    // page still exists, since it is what ends the pending starts and the polling of its items.
    static void leave(QWidget* page)
    {
        page->hide();
        emit gl_socket.signalsStopRefresh(false);
        delete page;
    }

    [[nodiscard]] bool tickCategoryRefresh(PageDeviceOperate* page);

    // Made in initTestCase and shared by the cases. The second object is built on the first and
    // has to be deleted before it.
    TestProject* project = nullptr;
    TestRoomDevices* devices = nullptr;
};

// The refresh a category page started, driven by hand: the strips' and items' delayed starts
// at once, the items' poll ticks each once the bus went quiet, and the page's check of its
// items. True when the page ended its refresh.
bool TstOperatePages::tickCategoryRefresh(PageDeviceOperate* page)
{
    // The items are collected once, after which the same list serves the starts and the ticks. The
    // page must therefore not rebuild its strips while this function runs.
    QList<DeviceItem*> items;
    for (RoomItem* strip : page->roomItems()) {
        // getStatus(0) replaces a strip's waiting delay by an immediate start. Strips that have
        // already started are left alone so that their items are not asked twice.
        if (strip->isStartPending())
            strip->getStatus(0);
        for (QWidget* w : strip->items())
            if (auto* item = qobject_cast<DeviceItem*>(w))
                items << item;
    }
    // No tries and no answer means the item's own delayed start has not come yet. Items already
    // polling keep their count, since a restart would give them a fresh set of tries.
    for (DeviceItem* item : items)
        if (item->triesCount() == 0 && !item->isFinished())
            item->startRefresh();
    // invokeMethod reaches finishRefresh by name whatever its access level. Page and test live in
    // the same thread, so the call runs at once and the running flag read on the next line already
    // reflects it.
    const auto ended = [page] {
        QMetaObject::invokeMethod(page, "finishRefresh");
        return !page->isRefreshRunning();
    };
    // status() is true for an item that answered and also for one that gave up, so neither gets
    // further ticks. Whether it really answered is told by isFinished(), which the callers check
    // separately.
    const auto tick = [&items] {
        for (DeviceItem* item : items)
            if (!item->status())
                item->slotsGetStatus();
    };
    return tickUntil(project->bus(), ended, tick);
}

void TstOperatePages::initTestCase()
{
    // The grid code takes its column count from this global width; at 1920 there are three columns
    // of 500. gridShapes changes it, which is why init() sets it again before each case.
    screen_cx = 1920;
    // Slow machines still get every answer before an item gives up.
    DeviceItem::setTickInterval(1000);
    registerOperatePages();
    project = new TestProject;
    devices = new TestRoomDevices(addTestRoomDevices(*project));
}

void TstOperatePages::init()
{
    // Replies to the last case's requests reach no page of this one.
    QVERIFY(waitForQuietBus(project->bus()));
    screen_cx = 1920;
}

void TstOperatePages::cleanupTestCase()
{
    // Reverse order of creation: the room devices were added to the project and go before it.
    delete devices;
    delete project;
}

void TstOperatePages::registeredPages()
{
    // The two lists are paired by index, so a new page needs its entry at the same position in
    // both. The id and the class name need not resemble each other: "RUR" creates
    // PageDeviceOperateBMS.
    const QStringList ids{"Lighting", "AC", "Floor Heat", "Security", "Energy Meter", "Moods", "Weather Station",
                          "Health Sensor", "Water Manager", "RUR", "Rooms", "3D View", "Operate Room"};
    const QStringList classes{"PageDeviceOperateLighting", "PageDeviceOperateAC", "PageDeviceOperateFloorHeat",
                              "PageDeviceOperateSecurity", "PageDeviceOperateEnergyMeter", "PageDeviceOperateMoods",
                              "PageDeviceOperateWeatherStation", "PageDeviceOperateHealthSensor",
                              "PageDeviceOperateWaterManager", "PageDeviceOperateBMS", "PageRooms", "Page3DView",
                              "PageRoomOperate"};
    for (int i = 0; i < ids.size(); ++i) {
        QVERIFY2(PageFactory::isRegistered(ids[i]), qPrintable(ids[i]));
        MyDialog* page = PageFactory::create(ids[i], ids[i]);
        QVERIFY(page);
        // The class name comes from the meta object, so this also fails when a page class lacks
        // Q_OBJECT, as it would then report its base class. The object name has to match the same
        // text.
        QCOMPARE(QString(page->metaObject()->className()), classes[i]);
        QCOMPARE(page->objectName(), classes[i]);
        delete page;
    }
}

// The lists rooms and items run in parallel, in the order of the strips on the page: for
// "Lighting" the first strip is the living room with 6 items and the second the kitchen with 1. A
// count of 0 means that the room is listed although its strip stays empty.
void TstOperatePages::categoryRooms_data()
{
    QTest::addColumn<QString>("pageId");
    QTest::addColumn<QList<int>>("rooms");
    QTest::addColumn<QList<int>>("items");
    QTest::newRow("Lighting") << "Lighting" << QList<int>{kLiving, kKitchen} << QList<int>{6, 1};
    QTest::newRow("AC") << "AC" << QList<int>{kLiving, kBedroom} << QList<int>{2, 1};
    QTest::newRow("Floor Heat") << "Floor Heat" << QList<int>{kLiving, kBedroom} << QList<int>{1, 2};
    // Sensors without a module; the security panel belongs to another library.
    QTest::newRow("Security") << "Security" << QList<int>{kKitchen} << QList<int>{0};
    QTest::newRow("Energy Meter") << "Energy Meter" << QList<int>{kLiving, kKitchen, kBedroom}
                                  << QList<int>{1, 1, 1};
    // Mood tiles come from the moods library; without it a strip shows none.
    QTest::newRow("Moods") << "Moods" << QList<int>{kLiving} << QList<int>{0};
    QTest::newRow("Weather Station") << "Weather Station" << QList<int>{kLiving} << QList<int>{1};
    QTest::newRow("Health Sensor") << "Health Sensor" << QList<int>{kBedroom} << QList<int>{3};
    QTest::newRow("Water Manager") << "Water Manager" << QList<int>{kKitchen} << QList<int>{2};
    QTest::newRow("RUR") << "RUR" << QList<int>{kKitchen} << QList<int>{7};
}

void TstOperatePages::categoryRooms()
{
    QFETCH(QString, pageId);
    QFETCH(QList<int>, rooms);
    QFETCH(QList<int>, items);
    DeviceItem::setTickInterval(kNoTick);
    // The tick interval is static and shared by all items. QVERIFY and QCOMPARE return from the
    // function when they fail, so the guard is what keeps a failed case from leaving later cases
    // without ticks.
    auto restore = qScopeGuard([] { DeviceItem::setTickInterval(1000); });
    PageDeviceOperate* page = category(pageId);
    QVERIFY(page);
    // Rooms and item counts are gathered in strip order and compared as whole lists, so a missing
    // room, an extra one and a wrong order are all caught.
    QList<int> shown, counts;
    for (RoomItem* strip : page->roomItems()) {
        shown << strip->roomId();
        counts << strip->items().size();
        QCOMPARE(strip->getKind(), page->kind());
    }
    QCOMPARE(shown, rooms);
    QCOMPARE(counts, items);
    // The expected name is read from the table, so the check follows the project's data. Only the
    // end of the title is compared here; its other parts are covered in stripPlacement.
    QString roomName;
    getTextFromDb("select room_name from tbl_room where room_id=?", {rooms.first()}, "room_name", roomName);
    QVERIFY(page->roomItems().first()->title().endsWith("-" + roomName));

    // The moods page has neither refresh strip nor refresh icon, and both accessors return null
    // for it. Reading the status text, as the other branch does, would crash here.
    if (pageId == "Moods") {
        QVERIFY(!page->refreshStrip());
        QVERIFY(!page->refreshLabel());
        QVERIFY(!page->isRefreshRunning());
    } else {
        // Every strip's items poll the simulated bus until each has its answer or gives up.
        QVERIFY(page->isRefreshRunning());
        QVERIFY(tickCategoryRefresh(page));
        QCOMPARE(page->refreshStrip()->statusText(), QString("Refresh Successfully"));
        // Every device answered: none gave up.
        for (RoomItem* strip : page->roomItems())
            for (QWidget* w : strip->items())
                QVERIFY2(qobject_cast<DeviceItem*>(w)->isFinished(), w->metaObject()->className());
    }

    // A second entry rebuilds: the old strips leave the page at once.
    const QList<RoomItem*> before = page->roomItems();
    // The refresh is stopped before the page is entered again, so the old strips have no polling
    // left when they are replaced. The pointers in before are only compared afterwards and not
    // followed, since the page may already have deleted the strips.
    emit gl_socket.signalsStopRefresh(false);
    emit gl_socket.signalsPageEnter();
    const QList<RoomItem*> after = page->roomItems();
    QCOMPARE(after.size(), rooms.size());
    for (RoomItem* strip : after)
        QVERIFY(!before.contains(strip));
    leave(page);
}

void TstOperatePages::stripPlacement()
{
    // Six lights at 1920 pixels: three columns, two rows, the strip grown to hold both.
    RoomItem lights(kLiving, 0, nullptr);
    QGridLayout* grid = lights.itemGrid();
    const QList<QWidget*> items = lights.items();
    QCOMPARE(items.size(), 6);
    // Tiles fill row by row. With three columns, item 4 lands in row 4 / 3 = 1, column 4 % 3 = 1.
    for (int i = 0; i < items.size(); ++i) {
        const Cell c = cellOf(grid, items[i]);
        QCOMPARE(c.row, i / 3);
        QCOMPARE(c.column, i % 3);
    }
    // The one stretched column and row lie just past the last tile (columns 0 to 2, rows 0 to 1).
    // They take up the spare space and keep the tiles together at the top left.
    QCOMPARE(stretchedColumns(grid), QList<int>{3});
    QCOMPARE(stretchedRows(grid), QList<int>{2});
    // The spare width is shared by the gaps between the columns and at both sides: 1920 - 3 * 500
    // = 420, and 420 / 4 = 105.
    QCOMPARE(grid->horizontalSpacing(), 105);
    QCOMPARE(grid->verticalSpacing(), 20);
    // The first row is covered by the base height of 400 and each further row adds 340, so two
    // rows give 740.
    QCOMPARE(lights.height(), 400 + 340);

    // Three health sensors stacked in one column.
    RoomItem sensors(kBedroom, 7, nullptr);
    QCOMPARE(sensors.items().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Cell c = cellOf(sensors.itemGrid(), sensors.items()[i]);
        QCOMPARE(c.row, i);
        QCOMPARE(c.column, 0);
    }
    QCOMPARE(stretchedRows(sensors.itemGrid()), QList<int>{3});
    // A single-column strip sets no column stretch at all, unlike the grid above, so the tile is
    // free to use the whole width. Three rows give the height 400 + 2 * 340 = 1080.
    QCOMPARE(stretchedColumns(sensors.itemGrid()), QList<int>{});
    QCOMPARE(sensors.height(), 400 + 2 * 340);

    // One meter at (0, 0), one weather station although the room has two rows.
    for (int kind : {4, 6}) {
        // Kinds 4 and 6 show at most one tile, whatever the number of rows in the table, so the
        // strip keeps its base height of 400.
        RoomItem single(kLiving, kind, nullptr);
        QCOMPARE(single.items().size(), 1);
        const Cell c = cellOf(single.itemGrid(), single.items().first());
        QCOMPARE(c.row, 0);
        QCOMPARE(c.column, 0);
        QCOMPARE(stretchedRows(single.itemGrid()), QList<int>{1});
        QCOMPARE(single.height(), 400);
    }

    // A code above 9 shows nothing and is done at once; so is a strip without items.
    RoomItem none(kLiving, 12, nullptr);
    QVERIFY(none.items().isEmpty());
    // A strip with nothing to ask has to count as done, because the page's refresh ends only when
    // its strips are done. getStatus(0) must not turn it into a waiting strip either.
    QVERIFY(none.status());
    none.getStatus(0);
    QVERIFY(!none.isStartPending());

    // The title joins region, floor and room names.
    QVERIFY(lights.title().endsWith("-Living Room"));
    // Two hyphens mean three joined names. This holds as long as none of the project's region,
    // floor and room names contains a hyphen itself.
    QCOMPARE(lights.title().count('-'), 2);
}

// The expected values follow from 500 pixels per column. The spacing is the spare width divided by
// columns + 1: at 1500, two columns leave 500, and 500 / 3 = 166. The stretch row is the number of
// rows used: four items in three columns take 2 rows, so row 2 is stretched.
void TstOperatePages::gridShapes_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("stretchColumn");
    QTest::addColumn<int>("stretchRow");
    // With no items the stretch column is still the full column count and the stretch row is 0, so
    // an empty grid keeps a defined shape.
    QTest::newRow("1920, none") << 1920 << 0 << 3 << 105 << 3 << 0;
    // A first row that is not full puts the stretch right behind its last tile, in column 2 here
    // and not in column 3.
    QTest::newRow("1920, two") << 1920 << 2 << 3 << 105 << 2 << 1;
    QTest::newRow("1920, three") << 1920 << 3 << 3 << 105 << 3 << 1;
    QTest::newRow("1920, four") << 1920 << 4 << 3 << 105 << 3 << 2;
    QTest::newRow("1920, five") << 1920 << 5 << 3 << 105 << 3 << 2;
    // 2000 would hold exactly four columns with nothing left for gaps, so an exact multiple gets
    // one column fewer: 2000 - 1500 = 500, and 500 / 4 = 125. The 1500 row works the same way and
    // gets two columns instead of three.
    QTest::newRow("2000, a multiple") << 2000 << 4 << 3 << 125 << 3 << 2;
    // Five columns 10 apart would not fit beside the pages' margins: items are spaced 20 apart.
    QTest::newRow("2560") << 2560 << 6 << 5 << 20 << 5 << 2;
    QTest::newRow("1500") << 1500 << 1 << 2 << 166 << 1 << 1;
    // The column count does not fall below 1 and the spacing does not go negative: 400 - 500 is
    // less than zero and gives 0.
    QTest::newRow("400, narrower than a tile") << 400 << 2 << 1 << 0 << 1 << 2;
}

void TstOperatePages::gridShapes()
{
    QFETCH(int, screen);
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(int, spacing);
    QFETCH(int, stretchColumn);
    QFETCH(int, stretchRow);
    // Has to be set before newItemGrid, which receives no width as an argument although the
    // spacing it sets depends on it.
    screen_cx = screen;
    QWidget box;
    QGridLayout* grid = RoomDevices::newItemGrid(RoomDevices::Placement::Grid);
    box.setLayout(grid);
    QCOMPARE(grid->horizontalSpacing(), spacing);
    QCOMPARE(grid->verticalSpacing(), 20);

    // An earlier, larger fill leaves no stretch behind.
    QList<QWidget*> first;
    // Nine items reach further than most of the later fills: with three columns they use rows 0 to
    // 2 and stretch row 3. If that stretch were kept, the final check would find two rows for a
    // fill of two items, {1, 3} instead of {1}.
    for (int i = 0; i < 9; ++i)
        first << new QWidget(&box);
    RoomDevices::placeItems(grid, first, RoomDevices::Placement::Grid, tileGridFor(screen, 500).columns);
    // Detaching takes the widgets out of the layout only. They remain children of box, which
    // deletes them at the end of the case.
    RoomDevices::detachItems(grid, first);

    QList<QWidget*> items;
    for (int i = 0; i < count; ++i)
        items << new QWidget(&box);
    QCOMPARE(tileGridFor(screen, 500).columns, columns);
    RoomDevices::placeItems(grid, items, RoomDevices::Placement::Grid, columns);
    for (int i = 0; i < count; ++i) {
        const Cell c = cellOf(grid, items[i]);
        QCOMPARE(c.row, i / columns);
        QCOMPARE(c.column, i % columns);
    }
    // Comparing with a list of exactly one entry checks two things: the right column is stretched
    // and no other one is.
    QCOMPARE(stretchedColumns(grid), QList<int>{stretchColumn});
    QCOMPARE(stretchedRows(grid), QList<int>{stretchRow});
}

void TstOperatePages::staggerAndStop()
{
    PageDeviceOperate* page = category("Energy Meter");
    const QList<RoomItem*> strips = page->roomItems();
    QCOMPARE(strips.size(), 3);
    // The first room starts at once, each further one 100 ms after the one before.
    QCOMPARE(strips[0]->pendingStartMs(), -1);
    QCOMPARE(strips[1]->pendingStartMs(), 100);
    QCOMPARE(strips[2]->pendingStartMs(), 200);
    // A press on the refresh icon starts the stagger again from 0 ms.
    QTest::mouseClick(page->refreshLabel(), Qt::LeftButton);
    QVERIFY(page->isRefreshRunning());
    QCOMPARE(strips[1]->pendingStartMs(), 100);
    QCOMPARE(strips[2]->pendingStartMs(), 200);

    // Leaving (the shell hides the page, then stops all refresh) stops the pending starts and
    // every item's polling.
    page->hide();
    emit gl_socket.signalsStopRefresh(false);
    for (RoomItem* strip : strips)
        QVERIFY(!strip->isStartPending());
    QVERIFY(waitForQuietBus(project->bus())); // replies still in flight
    // Requests sent before the stop are let through and then cleared from the record. The
    // following 300 ms are longer than the longest stagger of 200 ms, so a start that was not
    // cancelled would show up as a received frame.
    project->bus().clearReceived();
    QTest::qWait(300);
    QCOMPARE(project->bus().receivedCount(), 0);
    delete page;
}

void TstOperatePages::pendingStartIsNotDone()
{
    PageDeviceOperate* page = category("Energy Meter");
    // The first refresh has to end by itself, so that the items hold answers. Without them the
    // strip would be unfinished anyway and the check after getStatus(300) would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRefreshRunning(), 20000);
    RoomItem* strip = page->roomItems().last();
    QVERIFY(strip->status());
    // A new refresh: the strip's items are not asked yet, so the answers of the last one
    // do not count.
    strip->getStatus(300);
    QVERIFY(!strip->status());
    QTRY_VERIFY_WITH_TIMEOUT(strip->status(), 20000);
    QVERIFY(!strip->isStartPending());
    leave(page);
}

void TstOperatePages::leavingEndsWithoutSuccess()
{
    PageDeviceOperate* page = category("Health Sensor");
    QVERIFY(page->isRefreshRunning());
    page->hide();
    emit gl_socket.signalsStopRefresh(false);
    // Waits through the event loop because the running flag is cleared by the page's own check of
    // its items and not directly by the stop signal. The text is read before the page is deleted,
    // as the strip goes with it.
    QTRY_VERIFY(!page->isRefreshRunning());
    QVERIFY(page->refreshStrip()->statusText() != QString("Refresh Successfully"));
    delete page;
}

void TstOperatePages::unansweredRefreshEndsWithoutSuccess_data()
{
    // Every view of the living room's lights, with the colour lamp's module silent.
    QTest::addColumn<QString>("view");
    QTest::newRow("category page") << "Lighting";
    QTest::newRow("room tab") << "Operate Room";
    QTest::newRow("room picture tab") << "Operate Room 3D View";
}

void TstOperatePages::unansweredRefreshEndsWithoutSuccess()
{
    QFETCH(QString, view);
    QVERIFY(waitForQuietBus(project->bus()));
    // The device object lives in the shared bus, not in the page, so the silence would outlast
    // this case. The guard below makes the lamp answer again even if a check fails halfway.
    SimDevice* lamp = project->bus().device(TestProject::kSubnet, TestLights::kHsbModule);
    lamp->setSilent(true);
    DeviceItem::setTickInterval(kNoTick);
    auto restore = qScopeGuard([lamp] {
        DeviceItem::setTickInterval(1000);
        lamp->setSilent(false);
    });
    // Set up before the page is entered, so that no notice can come before the spy is listening.
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    MyDialog* page = enter(view, QString::number(kLiving), "1");
    // Guards run in reverse order of creation: the page leaves first, and only then does the lamp
    // answer again and the tick interval return to 1000.
    auto leavePage = qScopeGuard([page] {
        if (page)
            leave(page);
    });
    // The three views keep their refresh in different classes. These variables bring them to one
    // form: how to ask whether it runs, its strip, and the widget whose items and finishRefresh
    // are used. For a page of any other class strip stays null, and the check on it fails before
    // the empty function could be called.
    std::function<bool()> running;
    RefreshingCtrl* strip = nullptr;
    QWidget* refreshing = nullptr;
    if (auto* category = qobject_cast<PageDeviceOperate*>(page)) {
        running = [category] { return category->isRefreshRunning(); };
        strip = category->refreshStrip();
        refreshing = category;
    } else if (auto* room = qobject_cast<PageRoomOperate*>(page)) {
        // Index 0 is the lighting tab, counted in captions() order.
        PageRoomOperateTab* tab = room->tabPage(0);
        running = [tab] { return tab->isRefreshRunning(); };
        strip = tab->refreshStrip();
        refreshing = tab;
    } else if (auto* picture = qobject_cast<PageRoomOperate3DView*>(page)) {
        PageRoomOperate3DViewTab* tab = picture->tabPage(0);
        running = [tab] { return tab->isRefreshRunning(); };
        strip = tab->refreshStrip();
        refreshing = tab;
    }
    QVERIFY(strip);
    QVERIFY(running());
    QVERIFY(strip->isVisible());
    // The polls are ticked by hand: the silent lamp gives up after ten ticks, and the tick
    // after that gives its notice.
    const auto tick = [refreshing] {
        const QList<DeviceItem*> items = refreshing->findChildren<DeviceItem*>();
        bool waiting = false;
        for (DeviceItem* item : items) {
            if (!item->status()) {
                waiting = true;
                item->slotsGetStatus();
            }
        }
        if (!waiting) {
            for (DeviceItem* item : items)
                if (item->triesCount() > 9)
                    item->slotsGetStatus();
        }
    };
    // The delayed starts (the rooms' and their items', 100 ms apart), given at once.
    QVERIFY(settleBus(project->bus()));
    // A tab places its items directly and may hold no strips, in which case this loop finds
    // nothing and only the items' own starts below matter.
    for (RoomItem* room : refreshing->findChildren<RoomItem*>())
        if (room->isStartPending())
            room->getStatus(0);
    for (DeviceItem* item : refreshing->findChildren<DeviceItem*>())
        if (item->triesCount() == 0 && !item->isFinished())
            item->startRefresh();
    // The page's check of its items, and a room picture's of its own, as their timers give
    // them while the refresh runs.
    const auto ended = [&] {
        for (RoomPictureView* picture : refreshing->findChildren<RoomPictureView*>())
            if (picture->isRefreshRunning())
                QMetaObject::invokeMethod(picture, "finishRefresh");
        if (running())
            QMetaObject::invokeMethod(refreshing, "finishRefresh");
        return !running();
    };
    // Both conditions are needed, as the refresh can end before the notice comes. ended() stands
    // first because it also performs the page's check, which has to happen on every pass. The spy
    // entry is compared as a complete argument list, so the signal must carry exactly this one
    // text.
    QVERIFY(tickUntil(
        project->bus(), [&] { return ended() && notices.contains(QVariantList{QString("Mood Lamp lost connection")}); },
        tick, 16));
    // Both values are copied while the strip still exists, because leave() deletes the page and
    // the strip with it. The checks come after that, when nothing of the page is left to end.
    const bool hidden = strip->isHidden();
    const QString said = strip->statusText();
    // Without this the guard would call leave() a second time on a page that is already deleted.
    leavePage.dismiss();
    leave(page);
    // The strip folds away at once; the item's own notice tells which device did not answer.
    QVERIFY(said != QString("Refresh Successfully"));
    QVERIFY(hidden);
}

void TstOperatePages::switchSendsAllOnThenOff()
{
    PageDeviceOperate* page = category("Lighting");
    // The argument of the signal is the level for the lights: the first press gives 100 and the
    // second 0, so the label toggles a state the page keeps.
    QSignalSpy spy(&gl_socket, &BroadcastSocket::signalsLightStatus);
    QTest::mouseClick(page->switchLabel(), Qt::LeftButton);
    QTest::mouseClick(page->switchLabel(), Qt::LeftButton);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy[0][0].toInt(), 100);
    QCOMPARE(spy[1][0].toInt(), 0);
    // The third press leaves the state at 100. Entering the page again sets it back to 0 without
    // sending anything, so the spy still holds three entries; otherwise coming back to the page
    // would switch off every light.
    QTest::mouseClick(page->switchLabel(), Qt::LeftButton);
    QCOMPARE(page->switchState(), 100);
    emit gl_socket.signalsPageEnter();
    QCOMPARE(page->switchState(), 0);
    QCOMPARE(spy.size(), 3);
    leave(page);

    // Floor heating is switched through the signal for air conditioners, and its value for on is
    // 1, not 100 as for lights.
    PageDeviceOperate* ac = category("Floor Heat");
    QSignalSpy acSpy(&gl_socket, &BroadcastSocket::signalsACStatus);
    QTest::mouseClick(ac->switchLabel(), Qt::LeftButton);
    QCOMPARE(acSpy.size(), 1);
    QCOMPARE(acSpy[0][0].toInt(), 1);
    leave(ac);
}

void TstOperatePages::roomTilesOpenRoom()
{
    auto* rooms = qobject_cast<PageRooms*>(enter("Rooms"));
    QCOMPARE(rooms->tiles().size(), 3);
    QSignalSpy spy(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    // The tile's signal is emitted by hand in place of a click. The page answers with a page
    // change whose arguments are the page id, a name, the room id and "1", and the "1" makes the
    // room page rebuild for the new room.
    emit rooms->tiles().at(1)->signalsEdit(ManagerItemRoom, kKitchen);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toString(), QString("Operate Room"));
    QCOMPARE(spy[0][2].toString(), QString::number(kKitchen));
    QCOMPARE(spy[0][3].toString(), QString("1"));
    delete rooms;

    auto* views = qobject_cast<Page3DView*>(enter("3D View"));
    QCOMPARE(views->tiles().size(), 3);
    QCOMPARE(views->tiles().first()->getIconName(), QString("3d_view_01"));
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_3d_view_manager", {}, "n"), 3);
    // Entering the page again must leave the table at three rows, one for each tile, and not add
    // another set.
    emit gl_socket.signalsPageEnter();
    QCOMPARE(getValueFromDb("select count(*) as n from tbl_3d_view_manager", {}, "n"), 3);
    delete views;
}

void TstOperatePages::roomTabs_data()
{
    QTest::addColumn<QString>("roomId");
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("living room")
        << QString::number(kLiving)
        << QStringList{"Lighting", "AC", "Floor Heat", "Energy Meter", "Moods", "Weather Station"};
    QTest::newRow("kitchen, sensors only")
        << QString::number(kKitchen) << QStringList{"Lighting", "Security", "Energy Meter", "Water Manager", "RUR"};
    QTest::newRow("bedroom, floor heating")
        << QString::number(kBedroom) << QStringList{"AC", "Floor Heat", "Energy Meter", "Health Sensor"};
    // Neither value names a room with devices: "abc" turns into 0 in toInt(), and no category has
    // rows for room 7 or 0. The page then has an empty, hidden tab bar and no visible tab page.
    QTest::newRow("a room without devices") << "7" << QStringList{};
    QTest::newRow("not a number") << "abc" << QStringList{};
}

void TstOperatePages::roomTabs()
{
    QFETCH(QString, roomId);
    QFETCH(QStringList, tabs);
    auto* page = qobject_cast<PageRoomOperate*>(enter("Operate Room", roomId, "1"));
    QCOMPARE(tabTexts(page->tabs()), tabs);
    QCOMPARE(page->tabs()->isVisible(), !tabs.isEmpty());
    // captions() lists every category, and its index is the one tabPage() takes. The loop goes
    // over all categories, so a page that stays visible without having a tab is found too.
    const QStringList captions = PageRoomOperate::captions();
    int visible = 0;
    for (int i = 0; i < captions.size(); ++i) {
        if (!page->tabPage(i)->isVisible())
            continue;
        ++visible;
        // The first tab is shown and refreshing; every other stays hidden.
        QCOMPARE(captions[i], tabs.first());
        QCOMPARE(page->tabPage(i)->roomId(), roomId.toInt());
        // The moods tab has no refresh of its own, so it is left out of this check.
        if (captions[i] != "Moods")
            QVERIFY(page->tabPage(i)->isRefreshRunning());
    }
    QCOMPARE(visible, tabs.isEmpty() ? 0 : 1);
    leave(page);
}

void TstOperatePages::securityNeedsAModule_data()
{
    // The three numbers are subnet, device and area, in the order of the insert. All of them have
    // to be non-zero for the row to count as a module; 1, 2, 0 is not enough.
    QTest::addColumn<QList<int>>("address");
    QTest::addColumn<bool>("shown");
    // The room editor keeps a room's area passwords in a row without an address.
    QTest::newRow("passwords kept, no module") << QList<int>{0, 0, 0} << false;
    QTest::newRow("zone missing") << QList<int>{1, 2, 0} << false;
    QTest::newRow("a module") << QList<int>{1, 2, 3} << true;
}

void TstOperatePages::securityNeedsAModule()
{
    QFETCH(QList<int>, address);
    QFETCH(bool, shown);
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,"
                                 "room_id) values(?,?,?,'1111','2222',?)",
                                 {address[0], address[1], address[2], kBedroom}));
    // The category page and the bedroom's tabs are both asked, because they have to agree on
    // whether the room has security. The bedroom has no security row of its own, so the inserted
    // one alone decides the result.
    PageDeviceOperate* page = category("Security");
    QList<int> listed;
    for (RoomItem* strip : page->roomItems())
        listed << strip->roomId();
    leave(page);
    PageRoomOperate* bedroom = room(kBedroom);
    const QStringList tabs = tabTexts(bedroom->tabs());
    leave(bedroom);
    // The row is removed before the results are compared. A failing check returns from the
    // function and would otherwise leave the row in the shared database, where records() expects
    // the bedroom to have none.
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_security where room_id=?", {kBedroom}));
    QCOMPARE(listed.contains(kBedroom), shown);
    QCOMPARE(tabs.contains("Security"), shown);
    // The kitchen's sensors still give it its tab.
    QVERIFY(listed.contains(kKitchen));
}

void TstOperatePages::rebuildOnOneKeepOnZero()
{
    PageRoomOperate* page = room(kLiving);
    PageRoomOperateTab* lighting = page->tabPage(0);
    const QList<QWidget*> livingLights = lighting->items();
    QCOMPARE(livingLights.size(), 6);
    QVERIFY(lighting->isRefreshRunning());

    // Back ("0") keeps tabs, items and the shown tab, and starts no refresh.
    emit gl_socket.signalsStopRefresh(false);
    QSignalSpy stops(&gl_socket, &BroadcastSocket::signalsStopRefresh);
    // The kitchen's id is passed on purpose: with "0" the page must ignore it and stay with the
    // living room. A stop signal would be the first sign of a restarted refresh, so none may come.
    emit gl_socket.signalsPageEnter(QString::number(kKitchen), "0");
    QCOMPARE(tabTexts(page->tabs()).size(), 6);
    QCOMPARE(lighting->roomId(), kLiving);
    QCOMPARE(lighting->items(), livingLights);
    QVERIFY(lighting->isVisible());
    QCOMPARE(stops.size(), 0);

    // A rebuild ("1") for the kitchen: the living room's items leave at once.
    emit gl_socket.signalsPageEnter(QString::number(kKitchen), "1");
    QCOMPARE(page->tabs()->count(), 5);
    QCOMPARE(lighting->roomId(), kKitchen);
    QCOMPARE(lighting->items().size(), 1);
    // The old pointers are only searched for in the new list and not followed, since the items no
    // longer belong to the page and may be deleted.
    for (QWidget* old : livingLights)
        QVERIFY(!lighting->items().contains(old));
    // Tab pages of categories the kitchen lacks are hidden.
    for (int i = 0; i < PageRoomOperate::captions().size(); ++i)
        QCOMPARE(page->tabPage(i)->isVisible(), i == 0);
    leave(page);
}

void TstOperatePages::tabChangeRestartsRefresh()
{
    PageRoomOperate* page = room(kBedroom);
    QtMaterialTabs* tabs = page->tabs();
    // tabPage() counts through all categories, while setCurrentIndex() counts the tabs this room
    // has. The bedroom's bar holds AC, Floor Heat, Energy Meter and Health Sensor, so tabPage(7)
    // is reached as bar index 3 and tabPage(2) as bar index 1.
    PageRoomOperateTab* ac = page->tabPage(1);
    PageRoomOperateTab* health = page->tabPage(7);
    QVERIFY(ac->isVisible());
    QVERIFY(ac->isRefreshRunning());

    QSignalSpy stops(&gl_socket, &BroadcastSocket::signalsStopRefresh);
    tabs->setCurrentIndex(3);
    // One tab change stops all refresh exactly once and then starts the new tab's own. In the
    // opposite order the stop would also end the refresh just started.
    QCOMPARE(stops.size(), 1);
    QCOMPARE(stops[0][0].toBool(), false);
    QVERIFY(!ac->isVisible());
    QVERIFY(health->isVisible());
    QVERIFY(health->isRefreshRunning());
    // The tab that was left ends its refresh at its next check and not within the tab change,
    // hence the wait.
    QTRY_VERIFY(!ac->isRefreshRunning());
    // Three sensors, one below the other.
    const QList<QWidget*> sensors = health->items();
    QCOMPARE(sensors.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(cellOf(health->itemGrid(), sensors[i]).row, i);
    QCOMPARE(stretchedRows(health->itemGrid()), QList<int>{3});
    QTRY_VERIFY_WITH_TIMEOUT(!health->isRefreshRunning(), 20000);
    QCOMPARE(health->refreshStrip()->statusText(), QString("Refresh Successfully"));

    // Floor heating: two channels side by side.
    tabs->setCurrentIndex(1);
    QCOMPARE(stops.size(), 2);
    PageRoomOperateTab* floor = page->tabPage(2);
    QVERIFY(floor->isVisible() && !health->isVisible());
    QVERIFY(floor->isRefreshRunning());
    QCOMPARE(floor->items().size(), 2);
    QCOMPARE(cellOf(floor->itemGrid(), floor->items()[1]).column, 1);
    leave(page);
}

void TstOperatePages::lostMoveReachesTheLampAfterLeaving_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("tab change and back") << "tab change";
    QTest::newRow("page change and back") << "page change";
}

// A level moved on the lighting tab just before the user leaves goes out as the tab or the page
// is left; its first frame is lost, the set timer sends it again, and back on the tab the tile
// shows the level the lamp took.
void TstOperatePages::lostMoveReachesTheLampAfterLeaving()
{
    QFETCH(QString, event);
    BusSimulator& bus = project->bus();
    DeviceItem::setTickInterval(kNoTick);
    auto restore = qScopeGuard([] { DeviceItem::setTickInterval(1000); });
    PageRoomOperate* page = room(kLiving);
    auto leavePage = qScopeGuard([page] { leave(page); });
    PageRoomOperateTab* lighting = page->tabPage(0);
    LightItem* lamp = nullptr;
    // The dimmer is looked up by its light id, so the test does not depend on the order of the
    // tiles.
    for (QWidget* w : lighting->items()) {
        auto* light = qobject_cast<LightItem*>(w);
        if (light && light->getLight().light_id == TestLights::Dimmer)
            lamp = light;
    }
    QVERIFY(lamp);
    QTRY_VERIFY_WITH_TIMEOUT(!lighting->isRefreshRunning(), 20000);
    QVERIFY(lamp->isFinished());
    QVERIFY(settleBus(bus));
    SimDevice* module = bus.device(TestProject::kSubnet, TestLights::kRelayModule);
    // Picks a level that differs from the one the module holds now. With an equal value the later
    // comparison would pass even if no command had arrived.
    const int value = module->lightLevel(2) == 37 ? 38 : 37;
    const QString shown = QString("%1%").arg(value);

    lamp->levelSliderCtrl()->setValue(value);
    // Arming the loss after moving the slider works because the move is not sent at once; the
    // first frame with this opcode goes out when the tab or page is left.
    bus.dropNext(Opcode::setChannelLevel);
    if (event == "tab change") {
        page->tabs()->setCurrentIndex(1);
    } else {
        page->hide();
        emit gl_socket.signalsStopRefresh(false);
    }
    QVERIFY(!lamp->isVisible());
    QVERIFY(settleBus(bus));
    // No drops left proves that the command was sent on leaving and that its first frame was lost.
    // The tile goes on showing the moved level although the lamp has not confirmed it.
    QCOMPARE(bus.dropsLeft(), 0);
    QCOMPARE(lamp->levelSliderCtrl()->valueText(), shown);
    // The lamp's set timer, by hand, while it runs.
    QVERIFY(tickUntil(bus, [lamp] { return lamp->isFinished(); },
                      [lamp] {
                          if (lamp->isSetting())
                              lamp->slotsSetStatus();
                      }));
    QCOMPARE(module->lightLevel(2), value);

    if (event == "tab change") {
        page->tabs()->setCurrentIndex(0);
        QTRY_VERIFY_WITH_TIMEOUT(!lighting->isRefreshRunning(), 20000);
    } else {
        page->show();
        // "0" keeps the items, so the pointer to the lamp stays valid. With "1" the tile would be
        // replaced, which is the case lostMoveOutlivesThePageRebuild covers.
        emit gl_socket.signalsPageEnter(QString::number(kLiving), "0");
    }
    QVERIFY(lamp->isVisible());
    QCOMPARE(lamp->levelSliderCtrl()->valueText(), shown);
    QCOMPARE(module->lightLevel(2), value);
}

void TstOperatePages::lostMoveOutlivesThePageRebuild_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("room page") << "Operate Room";
    QTest::newRow("lighting category page") << "Lighting";
}

// A level moved just before leaving the page goes out as the page is left and its first frame
// is lost; the user comes back before the next tick, and the page builds its tiles anew. The
// old tile's set timer still sends the level again until the lamp confirms it, then the old
// tile goes; the new tile shows the level the lamp took.
void TstOperatePages::lostMoveOutlivesThePageRebuild()
{
    QFETCH(QString, page);
    BusSimulator& bus = project->bus();
    DeviceItem::setTickInterval(kNoTick);
    auto restore = qScopeGuard([] { DeviceItem::setTickInterval(1000); });
    // Only one of these two is set, depending on the page under test, and the helpers below branch
    // on that. shown points to the same page for the steps that both have in common.
    PageRoomOperate* roomPage = nullptr;
    PageDeviceOperate* categoryPage = nullptr;
    MyDialog* shown = nullptr;
    if (page == "Lighting")
        shown = categoryPage = category(page);
    else
        shown = roomPage = room(kLiving);
    auto leavePage = qScopeGuard([shown] { leave(shown); });
    // Reads the items from the page on every call, because the rebuild in the middle of the test
    // replaces them. A list kept from before would still name the old tiles.
    const auto tiles = [&]() {
        QList<QWidget*> list;
        if (roomPage)
            return roomPage->tabPage(0)->items();
        for (RoomItem* strip : categoryPage->roomItems())
            list << strip->items();
        return list;
    };
    const auto dimmer = [&]() -> LightItem* {
        for (QWidget* w : tiles()) {
            auto* light = qobject_cast<LightItem*>(w);
            if (light && light->getLight().light_id == TestLights::Dimmer)
                return light;
        }
        return nullptr;
    };
    // The category page has strips whose starts and polls are driven by hand. The room page is
    // waited for in real time, and its items have to be answered on their first request, since the
    // tick interval gives no repeats.
    const auto refreshed = [&]() {
        if (categoryPage)
            return tickCategoryRefresh(categoryPage);
        return QTest::qWaitFor([&] { return !roomPage->tabPage(0)->isRefreshRunning(); }, 20000);
    };
    // A QPointer turns null when its object is deleted. The old tile leaves the page but lives on
    // until its command is confirmed, and the test has to notice when it finally goes.
    QPointer<LightItem> lamp = dimmer();
    QVERIFY(lamp);
    QVERIFY(refreshed());
    QVERIFY(settleBus(bus));
    SimDevice* module = bus.device(TestProject::kSubnet, TestLights::kRelayModule);
    const int value = module->lightLevel(2) == 37 ? 38 : 37;

    lamp->levelSliderCtrl()->setValue(value);
    bus.dropNext(Opcode::setChannelLevel);
    shown->hide();
    emit gl_socket.signalsStopRefresh(false);
    QVERIFY(settleBus(bus));
    QCOMPARE(bus.dropsLeft(), 0);
    // The module still holds its old level, so whatever changes it later must come from a repeated
    // command.
    QVERIFY(module->lightLevel(2) != value);

    // The room page needs "1" to rebuild, while a category page rebuilds its strips on every entry
    // and takes no parameters.
    shown->show();
    if (roomPage)
        emit gl_socket.signalsPageEnter(QString::number(kLiving), "1");
    else
        emit gl_socket.signalsPageEnter("", "");
    QPointer<LightItem> fresh = dimmer();
    QVERIFY(fresh);
    QVERIFY(fresh != lamp);
    // The new tile refreshes while the module still has the old level, so the new value checked at
    // the end cannot come from this first answer.
    QVERIFY(refreshed());
    QVERIFY(settleBus(bus));
    // The old tile is out of the page, its command still on its way.
    QVERIFY(lamp);
    QVERIFY(!lamp->isVisible());
    QVERIFY(!tiles().contains(lamp.data()));
    QVERIFY(lamp->isSetting());
    // The wait ends when the tile has its confirmation or is already gone; the pointer is tested
    // first, as a deleted tile can no longer be asked.
    QVERIFY(tickUntil(bus, [&lamp] { return !lamp || lamp->isFinished(); }, [&lamp] { lamp->slotsSetStatus(); }));
    QCOMPARE(module->lightLevel(2), value);
    // The deletion may need another turn of the event loop, so it is waited for. The new tile must
    // survive it and take over the level that the old one sent.
    QTRY_VERIFY(!lamp);
    QVERIFY(fresh);
    QCOMPARE(fresh->levelSliderCtrl()->valueText(), QString("%1%").arg(value));
}

void TstOperatePages::singleTabsShowTheFirstRow()
{
    PageRoomOperate* page = room(kLiving);
    const QStringList captions = PageRoomOperate::captions();
    for (const char* caption : {"Energy Meter", "Weather Station"}) {
        // The items of these tabs exist although only the first tab has been shown: entering the
        // page fills the tab pages of the room in one go.
        PageRoomOperateTab* tab = page->tabPage(captions.indexOf(caption));
        QCOMPARE(tab->items().size(), 1);
        QCOMPARE(cellOf(tab->itemGrid(), tab->items().first()).row, 0);
        QCOMPARE(stretchedRows(tab->itemGrid()), QList<int>{1});
        QCOMPARE(stretchedColumns(tab->itemGrid()), QList<int>{});
    }
    weatherStation w;
    // The living room has two weather station rows; the device id shows that the first of them was
    // read.
    QVERIFY(readRoomWeatherStation(kLiving, w));
    QCOMPARE(w.device_id, TestProject::kWeatherBase);
    QCOMPARE(w.room_id, kLiving);
    // The moods tab has no refresh of its own.
    PageRoomOperateTab* moods = page->tabPage(captions.indexOf("Moods"));
    QVERIFY(!moods->refreshStrip());
    QVERIFY(!moods->refreshLabel());
    leave(page);
}

void TstOperatePages::records()
{
    // Lights: the DT8 and HSB levels split into bytes; an RGB light with rows rgb 2 and 4 but
    // no rgb 3 keeps index 2 empty; the colour rows give no light of their own.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_light(light_id,light_type,rgb,brightness,subnet_id,device_id,channel,"
                                 "light_remark,room_id) values(?,?,?,?,1,?,?,?,?)",
                                 {100, 8, 0, 10 * 256 + 100, 14, 1, "dt8", kLoose}));
    // Here three bytes are used: 255 * 65536 + 128 * 256 splits into 255, 128 and 0.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_light(light_id,light_type,rgb,brightness,subnet_id,device_id,channel,"
                                 "light_remark,room_id) values(?,?,?,?,1,?,?,?,?)",
                                 {101, 6, 0, 255 * 65536 + 128 * 256, 12, 1, "hsb", kLoose}));
    // The three rows share light id 102 and must come back as one light. The row with rgb n fills
    // index n - 1, so rgb 4 with brightness 40, channel 4 and "v4" lands at index 3, and nothing
    // moves up into the gap at index 2.
    for (int rgb : {1, 2, 4})
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_light(light_id,light_type,rgb,brightness,subnet_id,device_id,"
                                     "channel,version,light_remark,room_id) values(102,2,?,?,1,11,?,?,'rgb',?)",
                                     {rgb, rgb * 10, rgb, QString("v%1").arg(rgb), kLoose}));
    const QVector<light> lights = readRoomLights(kLoose);
    QCOMPARE(lights.size(), 3);
    QCOMPARE(lights[0].brightness[0], 10);
    QCOMPARE(lights[0].brightness[1], 100);
    QCOMPARE(lights[1].brightness[0], 255);
    QCOMPARE(lights[1].brightness[1], 128);
    QCOMPARE(lights[1].brightness[2], 0);
    const light& rgb = lights[2];
    QCOMPARE(QList<int>({rgb.rgb[0], rgb.rgb[1], rgb.rgb[2], rgb.rgb[3]}), QList<int>({1, 2, 0, 4}));
    QCOMPARE(QList<int>({rgb.brightness[0], rgb.brightness[1], rgb.brightness[2], rgb.brightness[3]}),
             QList<int>({10, 20, 0, 40}));
    QCOMPARE(QList<int>({rgb.channel[1], rgb.channel[2], rgb.channel[3]}), QList<int>({2, 0, 4}));
    QCOMPARE(QByteArray(rgb.version[3]), QByteArray("v4"));
    QCOMPARE(QByteArray(rgb.version[2]), QByteArray());

    // Energy meters: a short address list keeps zeros, the channel of a type 1 meter stays 0.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_power_meter(type,subnet_id,device_id,channel,degree,ladder,"
                                 "price_unit,room_id) values(1,'1-2','5-6-7','9','100-x-300','1.5-2-2.5-3','EUR',?)",
                                 {kLoose}));
    energyMeter m;
    QVERIFY(readRoomEnergyMeter(kLoose, m));
    QCOMPARE(QList<int>({m.subnet_ids[0], m.subnet_ids[1], m.subnet_ids[2]}), QList<int>({1, 2, 0}));
    QCOMPARE(m.subnet_id, 1);
    QCOMPARE(m.device_id, 5);
    QCOMPARE(m.channel, 0);
    QCOMPARE(QList<int>({m.degree[0], m.degree[1], m.degree[2]}), QList<int>({100, 0, 0}));
    QCOMPARE(m.ladder[0], 1.5f);
    QCOMPARE(m.ladder[3], 3.0f);
    QCOMPARE(m.room_id, kLoose);
    QCOMPARE(QByteArray(m.price_unit), QByteArray("EUR"));
    // A malformed list is read as far as its numbers go: "1-2x-3" gives 1, 2, 0.
    QVERIFY(gl_sqlite3db.execDML("update tbl_power_meter set subnet_id='1-2x-3',degree=' 100-200x-300',"
                                 "ladder='1.5-2x-3-4' where room_id=?",
                                 {kLoose}));
    // The same record is filled a second time. Its fourth ladder value was 3 and must now be 0, so
    // the reader has to clear what an earlier read left.
    QVERIFY(readRoomEnergyMeter(kLoose, m));
    QCOMPARE(QList<int>({m.subnet_ids[0], m.subnet_ids[1], m.subnet_ids[2]}), QList<int>({1, 2, 0}));
    QCOMPARE(QList<int>({m.degree[0], m.degree[1], m.degree[2]}), QList<int>({100, 200, 0}));
    QCOMPARE(QList<float>({m.ladder[0], m.ladder[1], m.ladder[2], m.ladder[3]}), QList<float>({1.5f, 2, 0, 0}));

    // Security: sensors without a module give address and area 0.
    security s;
    QVERIFY(readRoomSecurity(kKitchen, s));
    QCOMPARE(QList<int>({s.subnet_id, s.device_id, s.area_no, s.room_id}), QList<int>({0, 0, 0, kKitchen}));
    // A room without a security row makes the reader return false, which differs from the kitchen,
    // where a row exists but holds no module.
    QVERIFY(!readRoomSecurity(kBedroom, s));

    // Moods in mood id order.
    const QVector<mood> moods = readRoomMoods(kLiving);
    QCOMPARE(moods.size(), 2);
    QCOMPARE(QByteArray(moods[0].mood_name), QByteArray("Evening"));
    QCOMPARE(QByteArray(moods[1].mood_icon_name), QByteArray("moods_2"));

    // The later cases count the rows of this room, for instance exactly one light in textsAreCut,
    // so these have to go.
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_light where room_id=?", {kLoose}));
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_power_meter where room_id=?", {kLoose}));
}

void TstOperatePages::textsAreCut()
{
    // The texts are longer than the fields that take them. 200 and 130 characters come back as 127
    // and 70 as 63, one byte less than 128 and 64, which leaves room for the closing zero byte.
    const QString remark(200, 'r');
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_bms(bms_id,bms_type,bms_remark,unit,room_id) values(900,0,?,?,?)",
                                 {remark, QString(130, 'u'), kLoose}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_light(light_id,light_type,rgb,version,light_remark,room_id) "
                                 "values(900,0,0,?,?,?)",
                                 {QString(70, 'v'), remark, kLoose}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_health_sensor(health_sensor_id,health_sensor_remark,room_id) "
                                 "values(900,?,?)",
                                 {remark, kLoose}));
    // Two-byte characters: the cut never leaves more than the array holds.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_mood(mood_id,mood_name,room_id) values(900,?,?)",
                                 {QString(100, QChar(0xE9)), kLoose}));

    const QVector<bmsDevice> bms = readRoomBms(kLoose);
    QCOMPARE(bms.size(), 1);
    QCOMPARE(QByteArray(bms[0].bms_remark), QByteArray(127, 'r'));
    QCOMPARE(QByteArray(bms[0].unit), QByteArray(127, 'u'));
    const QVector<light> lights = readRoomLights(kLoose);
    QCOMPARE(lights.size(), 1);
    QCOMPARE(QByteArray(lights[0].version[0]), QByteArray(63, 'v'));
    QCOMPARE(QByteArray(lights[0].light_remark), QByteArray(127, 'r'));
    const QVector<healthSensor> sensors = readRoomHealthSensors(kLoose);
    QCOMPARE(QByteArray(sensors[0].health_sensor_remark), QByteArray(127, 'r'));
    const QVector<mood> moods = readRoomMoods(kLoose);
    // Each of the 100 characters takes two bytes in UTF-8, so 127 bytes hold 63 of them and one
    // byte over. The check therefore asks only that the length fits and that the first 60
    // characters, 120 bytes, are intact.
    QVERIFY(qstrlen(moods[0].mood_name) <= 127);
    QVERIFY(QByteArray(moods[0].mood_name).startsWith(QString(60, QChar(0xE9)).toUtf8()));

    // Table names cannot be bound as values in SQL, so the name is put into the text from this
    // fixed list and only the room id is bound.
    for (const char* table : {"tbl_bms", "tbl_light", "tbl_health_sensor", "tbl_mood"})
        QVERIFY(gl_sqlite3db.execDML(QString("delete from %1 where room_id=?").arg(table), {kLoose}));
}

void TstOperatePages::irAirConditionerDefaults()
{
    // Type 1 allows set temperatures from 17 to 30, both included. 16 and 31 lie just outside and
    // are replaced by 26, while 17 and 30 are kept. The measured temperature of 5 is no set value
    // and passes through unchanged.
    QVERIFY(gl_sqlite3db.execDML(
        "insert into tbl_air_conditioner(room_id,air_conditioner_no,air_conditioner_type,current_temperature,"
        "current_cool_temperature,current_heat_temperature,current_auto_temperature,current_dry_temperature,"
        "high_limit,low_limit) values(?,0,1,5,16,31,17,30,'','')",
        {kLoose}));
    // Type 0 has the wider range of 0 to 60, so a cooling temperature of 5 is kept here although
    // it would be replaced for type 1.
    QVERIFY(gl_sqlite3db.execDML(
        "insert into tbl_air_conditioner(room_id,air_conditioner_no,air_conditioner_type,current_cool_temperature,"
        "high_limit,low_limit) values(?,1,0,5,'','')",
        {kLoose}));
    // Numbers 0 and 1 are air conditioners and higher ones are floor heating. This row is
    // therefore missing from readRoomAirConditioners and comes from readRoomFloorHeats, where the
    // limits are single values, "60" and "0", instead of three joined ones, even though its type
    // is 1.
    QVERIFY(gl_sqlite3db.execDML(
        "insert into tbl_air_conditioner(room_id,air_conditioner_no,air_conditioner_type,current_temperature,"
        "high_limit,low_limit) values(?,2,1,12,'','')",
        {kLoose}));
    const QVector<airConditioner> acs = readRoomAirConditioners(kLoose);
    QCOMPARE(acs.size(), 2);
    QCOMPARE(acs[0].current_cool_temperature, 26);
    QCOMPARE(acs[0].current_heat_temperature, 26);
    QCOMPARE(acs[0].current_auto_temperature, 17);
    QCOMPARE(acs[0].current_dry_temperature, 30);
    QCOMPARE(acs[0].current_temperature, 5);
    QCOMPARE(QString(acs[0].high_limit), QString("30-30-30"));
    QCOMPARE(QString(acs[0].low_limit), QString("17-17-17"));
    QCOMPARE(acs[1].current_cool_temperature, 5);
    QCOMPARE(QString(acs[1].high_limit), QString("60-60-60"));
    QCOMPARE(QString(acs[1].low_limit), QString("0-0-0"));
    const QVector<airConditioner> floors = readRoomFloorHeats(kLoose);
    QCOMPARE(floors.size(), 1);
    QCOMPARE(floors[0].current_temperature, 12);
    QCOMPARE(QString(floors[0].high_limit), QString("60"));
    QCOMPARE(QString(floors[0].low_limit), QString("0"));
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_air_conditioner where room_id=?", {kLoose}));
}

void TstOperatePages::scheduleIcon_data()
{
    using namespace TestSchedules;
    const QString room = QString::number(kLiving);
    const QString lightsNot = "Your lights don't support the light schedule";
    const QString acsNot = "Your acs don't support the ac schedule";
    const QString floorsNot = "Your floor heat don't support the floor heat schedule";
    QTest::addColumn<QString>("tab");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("version");
    // The page column lists the arguments of the page change signal in order, so the number of
    // arguments is checked as well as their text.
    QTest::addColumn<QStringList>("page"); // id, name and parameters; empty: the notice comes
    QTest::addColumn<QString>("notice");
    const QStringList lightPage{"Light Schedule", "Light Schedule", room, ""};
    // Air conditioners and floor heating open the same page id; the last parameter, "1" or "2",
    // and the name tell them apart.
    const QStringList acPage{"Schedule Detail", "AC Schedule Detail", room, "1"};
    const QStringList floorPage{"Schedule Detail", "FH Schedule Detail", room, "2"};
    QTest::newRow("lights at the catalogue version") << "Lighting" << kDimmerType << "4.02" << lightPage << "";
    QTest::newRow("lights, older firmware") << "Lighting" << kDimmerType << "4.01" << QStringList() << lightsNot;
    // The type has to belong to the tab's own category first. A high version such as 9.99 does not
    // help a type that is listed for another category or not listed at all.
    QTest::newRow("lights of an air-conditioner type") << "Lighting" << kAcType << "9.99" << QStringList() << lightsNot;
    QTest::newRow("air conditioners, newer firmware") << "AC" << kAcType << "3.00" << acPage << "";
    QTest::newRow("air conditioners, older firmware") << "AC" << kAcType << "2.06" << QStringList() << acsNot;
    QTest::newRow("air conditioners of a floor-heating type") << "AC" << kFloorHeatType << "9.99" << QStringList()
                                                              << acsNot;
    QTest::newRow("floor heating at the catalogue version") << "Floor Heat" << kFloorHeatType << "1.10" << floorPage
                                                            << "";
    QTest::newRow("floor heating not in the catalogue") << "Floor Heat" << kOldType << "9.99" << QStringList()
                                                        << floorsNot;
}

void TstOperatePages::scheduleIcon()
{
    QFETCH(QString, tab);
    QFETCH(int, type);
    QFETCH(QString, version);
    QFETCH(QStringList, page);
    QFETCH(QString, notice);
    installTestScheduleCatalogue(*project);
    // The tab decides which rows are changed: lights have their own table, while air conditioners
    // and floor heating share one and are told apart by air_conditioner_no, up to 1 and above 1.
    const QString select = tab == "Lighting" ? "select id,original_type,version from tbl_light where room_id=?"
                           : tab == "AC"    ? "select id,original_type,version from tbl_air_conditioner "
                                              "where room_id=? and air_conditioner_no<=1"
                                            : "select id,original_type,version from tbl_air_conditioner "
                                              "where room_id=? and air_conditioner_no>1";
    const QString update = QString("update %1 set original_type=?,version=? where id=?")
                               .arg(tab == "Lighting" ? "tbl_light" : "tbl_air_conditioner");
    // Each saved row is ordered type, version, id, which is the order of the placeholders in the
    // update. The same statement can then write the test values and later restore the row by
    // binding it as it is.
    QList<QVariantList> saved;
    QSqlQuery q = gl_sqlite3db.execQuery(select, {kLiving});
    while (q.next())
        saved.append({q.value(1), q.value(2), q.value(0)});
    // Closes the select before the updates start, so that no open read is left on the table being
    // written.
    q.finish();
    // Without any matching device the loop below would change nothing, and the case would test the
    // project's own versions instead of the ones from the data row.
    QVERIFY(!saved.isEmpty());
    for (const QVariantList& row : qAsConst(saved))
        QVERIFY(gl_sqlite3db.execDML(update, {type, version, row[2]}));

    // Pressed before any reply of the first tab's refresh can bring the devices' own versions.
    PageRoomOperate* operate = room(kLiving);
    PageRoomOperateTab* tabPage = operate->tabPage(PageRoomOperate::captions().indexOf(tab));
    QVERIFY(!tabPage->items().isEmpty());
    QSignalSpy pages(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    // A press alone is sent, with no release, so the icon has to act on the press itself. The
    // event loop is not run between entering the page and this line.
    QTest::mousePress(tabPage->scheduleLabel(), Qt::LeftButton);
    // Exactly one of the two signals may come: a refused schedule gives the notice and no page
    // change, an accepted one changes the page and gives no notice.
    if (page.isEmpty()) {
        QCOMPARE(pages.size(), 0);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].toString(), notice);
    } else {
        QCOMPARE(notices.size(), 0);
        QCOMPARE(pages.size(), 1);
        QStringList sent;
        for (const QVariant& v : pages[0])
            sent << v.toString();
        QCOMPARE(sent, page);
    }
    leave(operate);
    for (const QVariantList& row : qAsConst(saved))
        QVERIFY(gl_sqlite3db.execDML(update, row));
}

// Creates the application object the widgets need and runs the private slots in the order of their
// declaration. The class is declared in a source file, so the generated meta code has to be
// included after it.
QTEST_MAIN(TstOperatePages)
#include "tst_operate_pages.moc"
