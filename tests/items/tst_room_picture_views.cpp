// The room-picture views against the shared test project: stored marker positions on a
// picture of a known size, presses that open and close the device items, and the refresh
// against the simulated devices.

#include <QPointer>
#include <QSqlQuery>
#include <QtTest>

#include "items/AC3DViewItem.h"
#include "items/Climate3DViewItem.h"
#include "items/FloorHeat3DViewItem.h"
#include "items/Light3DViewItem.h"
#include "items/LightItem.h"
#include "link/BroadcastSocket.h"
#include "shell/MarkerPlaces.h"
#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"
#include "support/HandTicks.h"
#include "support/QuietBus.h"
#include "support/TestProject.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectLights.h"
#include "support/TestProjectRoomPictures.h"

namespace {
// The expected colours of single pixels: the view's background, the circle of a marker that is on
// or off, and the one-colour test photo. The four differ, so one pixel tells which layer is on
// top.
const QColor kBackground(38, 52, 64);
const QColor kOn(31, 41, 51);
const QColor kOff(61, 83, 102);
const QColor kPhoto(200, 30, 40);

// Gives the first column of the first row, or -1 when the query yields no row. A count(*) yields a
// row even when nothing matches, so a -1 cannot be mistaken for a count of 0.
int rowCount(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = gl_sqlite3db.execQuery(sql, values);
    return q.next() ? q.value(0).toInt() : -1;
}

// A point inside the marker's circle, clear of its icon and texts.
QPoint circlePoint(const QPoint& marker)
{
    // A marker's square is 80 pixels wide and high, so this is 8 pixels in from its left edge at
    // half its height, where the circle is widest.
    return marker + QPoint(8, 40);
}
} // namespace

// The cases share one test project, and init() puts its records back before each of them.
// updatelist() loads a room's markers and creates a hidden device item for each; startRefresh()
// then asks the simulated devices, and status() turns true once the refresh has finished. Replies
// arrive through the event loop, so the cases wait with QTRY_VERIFY_WITH_TIMEOUT before they read
// marker states or pixels. Presses are sent to the view itself, which opens and closes the items.
class TstRoomPictureViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void loadsStoredPositions();
    void picturePath_data();
    void picturePath();
    void drawsPictureAndMarkers();
    void pressOpensAndCloses();
    void refreshBringsDeviceState();
    void pressOnOpenLightSwitchesIt();
    void climateMarkers();
    void climateStateText_data();
    void climateStateText();
    void climateKinds_data();
    void climateKinds();
    void emptyRoomFinishesAtFirstCheck();
    void hiddenViewStopsItsCheck();
    void newRoomReplacesItems();

private:
    template <typename View>
    View* shownView(int roomId)
    {
        // The view has no parent, so the caller owns it; the cases hold it in a QScopedPointer.
        auto* view = new View(nullptr);
        // The pixel checks and the expected item positions below are worked out from this size, so
        // changing it breaks them.
        view->resize(1000, 600);
        view->show();
        view->updatelist(roomId);
        return view;
    }
    // grab() also paints visible children, so the point must not lie under an open device item;
    // with one open, the item's pixel would come back instead of the marker's.
    QColor pixel(QWidget* view, const QPoint& at) { return view->grab().toImage().pixelColor(at); }

    TestProject* project = nullptr;
};

void TstRoomPictureViews::initTestCase()
{
    // The replies alone drive each item's poll.
    DeviceItem::setTickInterval(kNoTick);
    project = new TestProject;
    project->bus();
    addTestLights(*project);
    addTestClimate(*project);
}

void TstRoomPictureViews::cleanupTestCase()
{
    delete project;
}

void TstRoomPictureViews::init()
{
    // Answers to repeated requests of the previous case are delivered before this one starts.
    QVERIFY(waitForQuietBus(project->bus()));
    // Cases write to the shared database, such as the new brightness of light 6 in
    // loadsStoredPositions(), so the records are set up again each time. This comes after the
    // quiet bus, or a late reply could still change them.
    resetTestLights(*project);
    addTestClimate(*project);
    addTestRoomPictures(*project);
}

void TstRoomPictureViews::loadsStoredPositions()
{
    QScopedPointer<Light3DViewItem> view(shownView<Light3DViewItem>(TestProject::kLivingRoom));
    QCOMPARE(view->pictureName(), QString("3d_view_02"));
    const QList<lightMarker>& markers = view->markers();
    QList<int> ids;
    for (const lightMarker& m : markers)
        ids << m.light.light_id;
    QCOMPARE(ids, QList<int>({1, 2, 3, 4, 5, 6}));
    // The first five lights have stored positions; the sixth has none and is checked separately
    // below.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(QPoint(markers[i].xp1, markers[i].yp1), testLightPosition(ids[i]));
        QVERIFY(markers[i].item);
        QVERIFY(!markers[i].item->isVisible());
        QVERIFY(markers[i].item->isAlwaysActive());
    }
    // A light without a position is stored at the first start place, once.
    const QPoint start = MarkerPlaces::startPlace(0);
    QCOMPARE(QPoint(markers[5].xp1, markers[5].yp1), start);
    const QString sql = "select count(*) from tbl_3d_view_light where light_id=6 and room_id=? and xp1=? and yp1=?";
    QCOMPARE(rowCount(sql, {TestProject::kLivingRoom, start.x(), start.y()}), 1);
    view->updatelist(TestProject::kLivingRoom);
    QCOMPARE(rowCount(sql, {TestProject::kLivingRoom, start.x(), start.y()}), 1);
    // Counting without room and position also catches a second row stored at another place, which
    // the query above would miss.
    QCOMPARE(rowCount("select count(*) from tbl_3d_view_light where light_id=6", {}), 1);
    // The type 8 light's packed column is split into level and colour temperature.
    QVERIFY(gl_sqlite3db.execDML("update tbl_light set brightness=? where light_id=6", {50 * 256 + 80}));
    // The view has to load the room again to see the changed row. The column holds 50 * 256 + 80 =
    // 12880, which splits into 12880 / 256 = 50 for the level and the remainder 80 for the colour
    // temperature.
    view->updatelist(TestProject::kLivingRoom);
    QCOMPARE(view->markers()[5].light.brightness[0], 50);
    QCOMPARE(view->markers()[5].light.brightness[1], 80);

    // A room without a picture row keeps the picture loaded before.
    view->updatelist(TestProject::kKitchen);
    QCOMPARE(view->pictureName(), QString("3d_view_02"));
    QCOMPARE(view->markerCount(), 1);
}

void TstRoomPictureViews::picturePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("photoOnDisk");
    QTest::addColumn<QString>("expected"); // "<project>" stands for the project folder
    QTest::newRow("built-in") << "3d_view_02" << false << ":/myImages/png/3d_view/3d_view_02.png";
    QTest::newRow("built-in with extension") << "3d_view_02.png" << false << ":/myImages/png/3d_view/3d_view_02.png";
    QTest::newRow("user picture") << "photo_3dView_3" << true << "<project>/photo_3dView_3.png";
    QTest::newRow("user picture, no file") << "photo_3dView_3" << false << "";
    // The photo is on disk in this row, so the empty result comes from the name and not from a
    // missing file.
    QTest::newRow("not a plain name") << "../photo_3dView_3" << true << "";
    QTest::newRow("empty: a hidden file name") << "" << false << "";
}

void TstRoomPictureViews::picturePath()
{
    QFETCH(QString, name);
    QFETCH(bool, photoOnDisk);
    QFETCH(QString, expected);
    const QString file = project->projectFolder() + "/photo_3dView_3.png";
    // A photo left in the folder would spoil the rows that expect none, so it is removed before
    // the check, and again afterwards for the cases that follow.
    QFile::remove(file);
    if (photoOnDisk)
        writeTestRoomPhoto(*project, kPhoto);
    expected.replace("<project>", project->projectFolder());
    QCOMPARE(RoomPictureView::picturePath(name), expected);
    QFile::remove(file);
}

void TstRoomPictureViews::drawsPictureAndMarkers()
{
    writeTestRoomPhoto(*project, kPhoto);
    QScopedPointer<AC3DViewItem> view(shownView<AC3DViewItem>(TestProject::kBedroom));
    QCOMPARE(view->markerCount(), 1);
    const QPoint marker = testClimatePosition(TestProject::kBedroom, 0);
    QCOMPARE(view->markerPosition(0), marker);
    const QImage image = view->grab().toImage();
    // The margin shows the background, the picture is stretched over the rest.
    QCOMPARE(image.pixelColor(4, 4), kBackground);
    QCOMPARE(image.pixelColor(995, 595), kBackground);
    // The samples close in on the margin from both sides. At 1000 x 600, the points 4 pixels from
    // the edges (999 - 995 and 599 - 595) are background, and those 11 pixels in (999 - 988 and
    // 599 - 588) are already picture.
    QCOMPARE(image.pixelColor(11, 11), kPhoto);
    QCOMPARE(image.pixelColor(988, 588), kPhoto);
    // The marker's circle where it is stored (off in the database), the square's corner is picture.
    QCOMPARE(image.pixelColor(circlePoint(marker)), kOff);
    QCOMPARE(image.pixelColor(marker + QPoint(1, 1)), kPhoto);
    // This point is left of the square at the circle's widest height, so it shows that the circle
    // does not spill over the square's edge.
    QCOMPARE(image.pixelColor(marker + QPoint(-5, 40)), kPhoto);
    // updatelist() is not called again after the file is gone, so the next grab passes only if
    // painting does not rely on a picture kept from the first one.
    QFile::remove(project->projectFolder() + "/photo_3dView_3.png");
    // Without its file the picture area shows the background; the marker stays.
    const QImage bare = view->grab().toImage();
    QCOMPARE(bare.pixelColor(500, 200), kBackground);
    QCOMPARE(bare.pixelColor(circlePoint(marker)), kOff);
}

void TstRoomPictureViews::pressOpensAndCloses()
{
    QScopedPointer<Light3DViewItem> view(shownView<Light3DViewItem>(TestProject::kLivingRoom));
    // The copied item pointers stay usable because this case does not load a room again;
    // updatelist() would replace the items.
    const QList<lightMarker> markers = view->markers();
    // The far corner of the dimmer's square, outside its circle.
    const QPoint dimmer = testLightPosition(TestLights::Dimmer);
    // Offset 79 is the last pixel inside the 80-pixel square. A press counts anywhere in the
    // square, although only the circle is drawn.
    QTest::mousePress(view.data(), Qt::LeftButton, {}, dimmer + QPoint(79, 79));
    for (const lightMarker& m : markers)
        QCOMPARE(m.item->isVisible(), m.light.light_id == TestLights::Dimmer);
    QCOMPARE(markers[1].item->size(), QSize(500, 320));
    // The item is centred in the view: (1000 - 500) / 2 = 250 and (600 - 320) / 2 = 140.
    QCOMPARE(markers[1].item->pos(), QPoint(250, 140));
    // Pressing the same marker again keeps it open; one pixel past the square closes it.
    QTest::mousePress(view.data(), Qt::RightButton, {}, dimmer);
    QVERIFY(markers[1].item->isVisible());
    QTest::mousePress(view.data(), Qt::LeftButton, {}, dimmer + QPoint(80, 0));
    for (const lightMarker& m : markers)
        QVERIFY(!m.item->isVisible());
    // Overlapping squares open both items, the later one on top.
    QTest::mousePress(view.data(), Qt::LeftButton, {}, QPoint(730, 130));
    QVERIFY(markers[3].item->isVisible());
    QVERIFY(markers[4].item->isVisible());
    // Both items open in the middle of the view, and childAt() returns the topmost widget at a
    // point, so it tells which of the two covers the other.
    QCOMPARE(view->childAt(QPoint(500, 300)), static_cast<QWidget*>(markers[4].item));
    // A resize re-centres the item at the next press.
    view->resize(800, 500);
    QTest::mousePress(view.data(), Qt::LeftButton, {}, testLightPosition(TestLights::OnOff));
    QVERIFY(markers[0].item->isVisible());
    // The same centring with the new size: (800 - 500) / 2 = 150 and (500 - 320) / 2 = 90.
    QCOMPARE(markers[0].item->pos(), QPoint(150, 90));
}

void TstRoomPictureViews::refreshBringsDeviceState()
{
    QScopedPointer<Light3DViewItem> view(shownView<Light3DViewItem>(TestProject::kLivingRoom));
    const QPoint dimmer = testLightPosition(TestLights::Dimmer);
    QCOMPARE(pixel(view.data(), circlePoint(dimmer)), kOff);
    view->startRefresh();
    // The event loop has not run since startRefresh(), so no reply can have been handled yet and
    // the running state can be checked without a race.
    QVERIFY(!view->status());
    QVERIFY(view->isRefreshRunning());
    QTRY_VERIFY_WITH_TIMEOUT(view->status(), 10000);
    QVERIFY(!view->isRefreshRunning());
    const QList<lightMarker>& markers = view->markers();
    // The devices report different levels, so a reply applied to the wrong marker would show up.
    // For the third light it is the second entry of brightness that is compared.
    QCOMPARE(markers[0].light.brightness[0], 100);
    QCOMPARE(markers[1].light.brightness[0], 40);
    QCOMPARE(markers[2].light.brightness[1], 50);
    QCOMPARE(pixel(view.data(), circlePoint(dimmer)), kOn);
    emit gl_socket.signalsStopRefresh(false);
}

void TstRoomPictureViews::pressOnOpenLightSwitchesIt()
{
    QScopedPointer<Light3DViewItem> view(shownView<Light3DViewItem>(TestProject::kLivingRoom));
    // The refresh brings the light's on state from its device; without it the press on the item
    // would have nothing to switch off.
    view->startRefresh();
    QTRY_VERIFY_WITH_TIMEOUT(view->status(), 10000);
    const QPoint onOff = testLightPosition(TestLights::OnOff);
    QCOMPARE(pixel(view.data(), circlePoint(onOff)), kOn);
    QTest::mousePress(view.data(), Qt::LeftButton, {}, onOff + QPoint(40, 40));
    LightItem* item = view->markers()[0].item;
    QVERIFY(item->isVisible());
    // A press on the item's own area switches the light off and reaches the view, which
    // copies the state back and closes the item.
    const QPoint spot(490, 310);
    // A child widget at this spot would mean the press is not on the item's own area, so the check
    // guards the choice of point. It lies 10 pixels in from the right and bottom edges of the 500
    // x 320 item.
    QCOMPARE(view->childAt(item->pos() + spot), static_cast<QWidget*>(item));
    QTest::mousePress(item, Qt::LeftButton, {}, spot);
    QVERIFY(!item->isVisible());
    // The marker holds its own copy of the light's state, so a 0 here shows that the view took the
    // new state over from the item, which the off colour below depends on.
    QCOMPARE(view->markers()[0].light.brightness[0], 0);
    QCOMPARE(pixel(view.data(), circlePoint(onOff)), kOff);
    emit gl_socket.signalsStopRefresh(false);
}

void TstRoomPictureViews::climateMarkers()
{
    QScopedPointer<AC3DViewItem> acs(shownView<AC3DViewItem>(TestProject::kLivingRoom));
    QCOMPARE(acs->markerCount(), 2);
    QCOMPARE(acs->markers()[0].ac.air_conditioner_no, 0);
    QCOMPARE(acs->markerPosition(0), testClimatePosition(TestProject::kLivingRoom, 0));
    // Start places are counted over the markers without a stored position, not over all markers.
    // This is marker 1, but the first one without a position, so it gets place 0, and the next
    // check finds that place written to the database.
    QCOMPARE(acs->markerPosition(1), MarkerPlaces::startPlace(0));
    QCOMPARE(rowCount("select count(*) from tbl_3d_air_conditioner where air_conditioner_no=1 and room_id=? and "
                      "xp1=? and yp1=?",
                      {TestProject::kLivingRoom, MarkerPlaces::startPlace(0).x(), MarkerPlaces::startPlace(0).y()}),
             1);
    QScopedPointer<FloorHeat3DViewItem> floors(shownView<FloorHeat3DViewItem>(TestProject::kBedroom));
    QCOMPARE(floors->markerCount(), 2);
    // Marker indexes and unit numbers differ: the bedroom's floor heats are units 2 and 3, so
    // index 1 is unit 3.
    QCOMPARE(floors->markers()[1].ac.air_conditioner_no, 3);
    QCOMPARE(floors->markerPosition(1), testClimatePosition(TestProject::kBedroom, 3));
    QCOMPARE(QString(floors->markers()[0].ac.high_limit), QString("35"));

    // The living room's panel reports unit 1 on: the marker turns on after the refresh.
    const QPoint ac = acs->markerPosition(0);
    QCOMPARE(pixel(acs.data(), circlePoint(ac)), kOff);
    acs->startRefresh();
    QTRY_VERIFY_WITH_TIMEOUT(acs->status(), 10000);
    QCOMPARE(acs->markers()[0].ac.status, 1);
    QCOMPARE(acs->markers()[0].ac.current_cool_temperature, 25);
    QCOMPARE(pixel(acs.data(), circlePoint(ac)), kOn);
    emit gl_socket.signalsStopRefresh(false);
}

void TstRoomPictureViews::climateStateText_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("cool") << 0 << 0 << "24°C";
    QTest::newRow("heat") << 1 << 0 << "20°C";
    QTest::newRow("fan") << 2 << 0 << "FAN";
    QTest::newRow("auto") << 3 << 0 << "22°C";
    QTest::newRow("unknown mode shows cool") << 4 << 0 << "24°C";
    // The unit changes only the sign behind the number: the stored 20 is shown as it is and not
    // converted.
    QTest::newRow("fahrenheit") << 1 << 1 << "20°F";
}

void TstRoomPictureViews::climateStateText()
{
    QFETCH(int, mode);
    QFETCH(int, unit);
    QFETCH(QString, text);
    airConditioner r{};
    r.mode = mode;
    r.temperature_unit = unit;
    // Three different temperatures make the text reveal which field was read, and a field not set
    // here would show as 0.
    r.current_cool_temperature = 24;
    r.current_heat_temperature = 20;
    r.current_auto_temperature = 22;
    QCOMPARE(AC3DViewItem::stateText(r), text);
}

void TstRoomPictureViews::climateKinds_data()
{
    QTest::addColumn<bool>("floorHeat");
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("itemClass");
    QTest::addColumn<QString>("state"); // of a record in mode 2 at 21 (floor) and 24 (cool)
    QTest::addColumn<bool>("firstOn");  // after a refresh
    QTest::newRow("air conditioners, living room")
        << false << int(TestProject::kLivingRoom) << QList<int>({0, 1}) << "ACItem" << "FAN" << true;
    QTest::newRow("air conditioners, bedroom")
        << false << int(TestProject::kBedroom) << QList<int>({0}) << "ACItem" << "FAN" << true;
    QTest::newRow("floor heats, living room")
        << true << int(TestProject::kLivingRoom) << QList<int>({2}) << "FloorHeatItem" << "21°C" << true;
    // The first unit of this room stays off after the refresh, so the case also proves that a
    // refresh does not simply turn markers on.
    QTest::newRow("floor heats, bedroom")
        << true << int(TestProject::kBedroom) << QList<int>({2, 3}) << "FloorHeatItem" << "21°C" << false;
}

void TstRoomPictureViews::climateKinds()
{
    QFETCH(bool, floorHeat);
    QFETCH(int, roomId);
    QFETCH(QList<int>, numbers);
    QFETCH(QString, itemClass);
    QFETCH(QString, state);
    QFETCH(bool, firstOn);
    const Climate3DViewItem::Kind& kind =
        floorHeat ? Climate3DViewItem::floorHeats : Climate3DViewItem::airConditioners;
    airConditioner r{};
    // One record separates the two kinds. In mode 2 an air conditioner shows FAN, while a floor
    // heat shows current_temperature, 21; the cool temperature of 24 is there as the wrong number
    // to pick.
    r.mode = 2;
    r.current_temperature = 21;
    r.current_cool_temperature = 24;
    QCOMPARE(kind.stateText(r), state);

    // shownView() passes just a parent to the constructor, while this class needs a kind, so the
    // same steps are written out here with the same size.
    QScopedPointer<Climate3DViewItem> view(new Climate3DViewItem(kind));
    view->resize(1000, 600);
    view->show();
    view->updatelist(roomId);
    QList<int> shown;
    for (const climateMarker& m : view->markers())
        shown << m.ac.air_conditioner_no;
    QCOMPARE(shown, numbers);
    int waiting = 0;
    for (int i = 0; i < numbers.size(); ++i) {
        const QPoint stored = testClimatePosition(roomId, numbers[i]);
        // A negative x from testClimatePosition() marks a unit without a stored position, and
        // waiting moves on only for those. In the living room, unit 0 has a position, so unit 1
        // takes startPlace(0) and not startPlace(1).
        QCOMPARE(view->markerPosition(i), stored.x() < 0 ? MarkerPlaces::startPlace(waiting++) : stored);
        QCOMPARE(QString(view->markerItem(i)->metaObject()->className()), itemClass);
        QVERIFY(!view->markerItem(i)->isVisible());
    }

    const QPoint first = view->markerPosition(0);
    QCOMPARE(pixel(view.data(), circlePoint(first)), kOff);
    view->startRefresh();
    QTRY_VERIFY_WITH_TIMEOUT(view->status(), 10000);
    QCOMPARE(view->markers()[0].ac.status >= 1, firstOn);
    QCOMPARE(pixel(view.data(), circlePoint(first)), firstOn ? kOn : kOff);
    // A press on the marker opens its item.
    QTest::mousePress(view.data(), Qt::LeftButton, {}, circlePoint(first));
    QVERIFY(view->markerItem(0)->isVisible());
    emit gl_socket.signalsStopRefresh(false);
}

void TstRoomPictureViews::emptyRoomFinishesAtFirstCheck()
{
    QScopedPointer<AC3DViewItem> view(shownView<AC3DViewItem>(TestProject::kKitchen));
    QCOMPARE(view->markerCount(), 0);
    view->startRefresh();
    // Even with no device to wait for, startRefresh() does not finish within the call; a later
    // check sets the status, so a caller has to wait here as well.
    QVERIFY(!view->status());
    QTRY_VERIFY_WITH_TIMEOUT(view->status(), 10000);
    QVERIFY(!view->isRefreshRunning());
}

void TstRoomPictureViews::hiddenViewStopsItsCheck()
{
    // With the floor heat device silent, the refresh cannot finish through replies, so the end of
    // the running state has to come from hiding the view. The device must be silent before the
    // refresh starts.
    project->bus().device(TestProject::kSubnet, TestClimate::kFloorHeat)->setSilent(true);
    QScopedPointer<FloorHeat3DViewItem> view(shownView<FloorHeat3DViewItem>(TestProject::kBedroom));
    view->startRefresh();
    view->hide();
    QTRY_VERIFY_WITH_TIMEOUT(!view->isRefreshRunning(), 10000);
    // A status that is still false tells a check that was stopped from one that finished.
    QVERIFY(!view->status());
    emit gl_socket.signalsStopRefresh(false);
    // The simulated bus is shared by the cases, so the device has to answer again for the next
    // one.
    project->bus().device(TestProject::kSubnet, TestClimate::kFloorHeat)->setSilent(false);
}

void TstRoomPictureViews::newRoomReplacesItems()
{
    QScopedPointer<Light3DViewItem> view(shownView<Light3DViewItem>(TestProject::kLivingRoom));
    // A QPointer turns null when its object is destroyed, so it can be tested after the item is
    // gone, where a plain pointer would dangle.
    QPointer<LightItem> old = view->markers()[0].item;
    view->updatelist(TestProject::kKitchen);
    // Deferred deletes wait for an event loop, and none runs between these lines, so they are
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(old.isNull());
    QCOMPARE(view->markerCount(), 1);
    QCOMPARE(view->markers()[0].light.light_id, int(TestLights::KitchenRgb));
    // findChildren() searches the view's whole widget tree, so an item of the old room that was
    // dropped from the markers but not deleted would be counted too.
    QCOMPARE(view->findChildren<LightItem*>().size(), 1);
}

QTEST_MAIN(TstRoomPictureViews)
#include "tst_room_picture_views.moc"
