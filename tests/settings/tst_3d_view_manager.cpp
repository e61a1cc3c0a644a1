/*
 * Runs Qt Test cases against the pages that list one picture per room and place device markers on
 * it, over one shared test project and its SQLite database. initTestCase() builds the project with
 * its extra rooms and devices; init() empties the picture and position tables before each test
 * function and data row. A test then seeds its own rows, drives pages by signals, mouse events and
 * dialog answers queued in advance, and reads the result back by SQL. The editor learns its room
 * from gl_socket's signalsPageEnter and ignores it while hidden, so show() has to come before the
 * emit.
 */
#include "SettingsTestSupport.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialTabs.h"
#include "settings/MarkerPositions.h"
#include "settings/PageSetting.h"
#include "settings/PageSetting3DViewManager.h"
#include "settings/PageSetting3DViewManagerAC.h"
#include "settings/PageSetting3DViewManagerEdit.h"
#include "settings/PageSetting3DViewManagerFloorHeat.h"
#include "settings/PageSetting3DViewManagerLighting.h"
#include "settings/PageSetting3DViewManagerSecurityZones.h"
#include "settings/PageSettingRoomManager.h"
#include "settings/SettingPages.h"
#include "items/AC3DViewItem.h"
#include "items/FloorHeat3DViewItem.h"
#include "items/Light3DViewItem.h"
#include "security/SecuritySensor3DViewItem.h"
#include "shell/MarkerPlaces.h"
#include "operate/PageRooms.h"
#include "shell/HomeManagerItem.h"
#include "material/QtMaterialStyle.h"
#include "material/QtMaterialIconButton.h"
#include "setup/IconSelectDlg.h"
#include "setup/IconStyleDlg.h"
#include "setup/UserPicture.h"
#include "shell/MainWindow.h"
#include "shell/ManagerItem.h"
#include "shell/MenuBar.h"
#include "shell/PictureCache.h"
#include "shell/SettingItem.h"
#include "shell/TileGrid.h"
#include "shell/UnlockDlg.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"
#include "support/TestProjectClimate.h"
#include "support/TestProjectLights.h"
#include "support/PanelScreens.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QSqlQuery>
#include <QtTest>

#include <cstring>
#include <memory>

// The editor's canvas of one kind: "lighting", "ac", "floorheat" or security zones.
static std::unique_ptr<PlacementCanvas> editorCanvas(const QString& kind)
{
    if (kind == "lighting")
        return std::make_unique<PageSetting3DViewManagerLighting>();
    if (kind == "ac")
        return std::make_unique<PageSetting3DViewManagerAC>();
    if (kind == "floorheat")
        return std::make_unique<PageSetting3DViewManagerFloorHeat>();
    // Any other string ends up here, so a misspelt kind in a data table gives the security canvas
    // instead of an error.
    return std::make_unique<PageSetting3DViewManagerSecurityZones>();
}

namespace {

// Rooms this test adds to the shared project: one with floor heating only, one with nothing.
constexpr int kCellar = 4;
// The highest room id that init() keeps: it deletes rooms above 5, so tests that need more rooms
// number them from 6.
constexpr int kAttic = 5;

// Counts the rows of any select by wrapping it in a subselect; the placeholders inside `sql` are
// still bound from `values`, in order.
int count(const QString& sql, const QVariantList& values = {})
{
    return getValueFromDb("select count(*) as n from (" + sql + ")", values, "n");
}

// Reads the picture name from the database and not from a page, so a test sees what was really
// stored for the room.
QString storedPicture(int roomId)
{
    QString name;
    getTextFromDb("select icon_name from tbl_3d_view_manager where room_id=?", {roomId}, "icon_name", name);
    return name;
}

// The stored position of a device, (-1, -1) when there is no row.
QPoint storedPosition(const QString& table, const QString& idColumn, int id, int roomId)
{
    // Table and column names cannot be bound as SQL parameters, so they are joined into the text;
    // the two ids are bound.
    QSqlQuery q = gl_sqlite3db.execQuery("select xp1,yp1 from " + table + " where " + idColumn + "=? and room_id=?",
                                         {id, roomId});
    // Markers are held at coordinates of 0 or more, so (-1, -1) cannot be mistaken for a place a
    // drag has stored.
    QPoint p(-1, -1);
    if (q.next())
        p = QPoint(q.value(0).toInt(), q.value(1).toInt());
    // Ends the select early, as just one row is read; a statement left active would keep its read
    // lock on the SQLite table that tests go on to change.
    q.finish();
    return p;
}

// The ids in the canvas's own marker order. Tests rely on this order, because markerPosition(i)
// and isMarkerSelected(i) take the same index.
QList<int> markerIds(const PlacementCanvas& canvas)
{
    QList<int> ids;
    for (int i = 0; i < canvas.markerCount(); ++i)
        ids << canvas.markerId(i);
    return ids;
}

// Sends one mouse event straight to the widget. sendEvent() returns after the handlers have run,
// so the caller can check the result on its next line. `button` is the one that caused the event,
// none for a move; `buttons` are those held once it has happened, so a plain release passes none.
void mouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press at `from`, one move half-way, a move to `to`, release at `to`.
void drag(QWidget* w, const QPoint& from, const QPoint& to, Qt::MouseButton button = Qt::LeftButton)
{
    // A marker's 80 x 80 box is centred on the pointer, wherever in the box the press was. A drag
    // that ends at (200, 150) therefore leaves the box at (200 - 40, 150 - 40) = (160, 110).
    mouse(w, QEvent::MouseButtonPress, from, button, button);
    mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    mouse(w, QEvent::MouseMove, to, Qt::NoButton, button);
    mouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

QStringList tabTexts(QtMaterialTabs* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Names every canvas that is visible, so two shown at once give "lighting,ac" and fail a
// comparison with a single name. isVisible() also needs the page itself to be shown; on a hidden
// page the result is empty.
QString visibleCanvas(const PageSetting3DViewManagerEdit& page)
{
    QStringList shown;
    if (page.lightingCanvas()->isVisible())
        shown << "lighting";
    if (page.acCanvas()->isVisible())
        shown << "ac";
    if (page.floorHeatCanvas()->isVisible())
        shown << "floorheat";
    if (page.securityCanvas()->isVisible())
        shown << "security";
    return shown.join(",");
}

// Finds the first visible page of the window that is a Page or derives from it, or nullptr when
// there is none. The window keeps its pages, so the caller must not delete the result.
template <class Page>
Page* visiblePage(const MainWindow& window)
{
    for (MyDialog* page : window.getPages()) {
        if (page->isVisible())
            if (auto* p = qobject_cast<Page*>(page))
                return p;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, apart from the reserved names:
// initTestCase() and cleanupTestCase() run once, init() before each test and data row. A slot
// ending in _data fills the table for the slot of the same name.
class Test3DViewManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void managerCreatesPictureRows();
    void managerGrid_data();
    void managerGrid();
    void managerTileOpensEditor();
    void managerPlacesRoomsLikeRoomManager_data();
    void managerPlacesRoomsLikeRoomManager();

    void editorTabs_data();
    void editorTabs();
    void editorTabChangeShowsItsCanvas();

    void canvasLoads_data();
    void canvasLoads();
    void canvasKeepsStoredPositions();
    void operationViewsPlaceAsTheEditor_data();
    void operationViewsPlaceAsTheEditor();
    void waitingMarkersHideNothing_data();
    void waitingMarkersHideNothing();
    void dragClamped_data();
    void dragClamped();
    void dragStoresPerKind_data();
    void dragStoresPerKind();
    void pressSelectsFirstOfOverlapping();
    void otherButtonOrMissDragsNothing();
    void canvasPaintsPictureAndMarkers();

    void pictureBuiltIn();
    void pictureOwnTwiceOverwrites();
    void pictureDecodedOnceAndReadAnewWhenChanged();
    void storedPictureScaledDown_data();
    void storedPictureScaledDown();
    void pictureCancelled_data();
    void pictureCancelled();
    void pictureUnreadableStoresNothing();
    void pictureWithoutProjectFolder();

    void textFieldsCutWhole();
    void roomCaptionsKeepTheRoomName_data();
    void roomCaptionsKeepTheRoomName();
    void reachableFromMenu();

private:
    // Created in initTestCase() and deleted in cleanupTestCase(), so the project folder and
    // database last for the whole run, and changes that init() does not undo carry over to later
    // tests.
    SettingsTestProject* project = nullptr;
    // Path of a red 16 x 8 PNG. It differs from the second picture in size, colour and format, so
    // a test can tell which of the two was stored.
    QString imageA;
    // Path of a blue 24 x 12 BMP, chosen second where a stored picture has to be replaced.
    QString imageB;
};

// The project comes first, since the inserts below need its open database. The lights and climate
// devices come from helpers shared with other tests; the rows added here give a room with floor
// heating alone, a room with no devices and two sensors in the living room.
void Test3DViewManager::initTestCase()
{
    project = new SettingsTestProject();
    screen_cx = 1920;
    addTestLights(*project);
    addTestClimate(*project);
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                 "values('Cellar','room_1',?,1,1)",
                                 {kCellar}));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                 "values('Attic','room_1',?,1,1)",
                                 {kAttic}));
    // This device number 2 makes the cellar a floor heating room: the data tables expect it on the
    // floor heat canvas and expect the cellar's air conditioner canvas to stay empty.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_air_conditioner(air_conditioner_no,air_conditioner_type,remark,"
                                 "subnet_id,device_id,channel,room_id) values(2,0,'Cellar Floor',1,31,1,?)",
                                 {kCellar}));
    // Sensors 1 and 2 share one device address and differ in channel, which equals the id here;
    // the icon names become sensor_01 and sensor_02.
    for (int id : {1, 2})
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_sensor(sensor_id,sensor_type,sensor_remark,icon_name,"
                                     "subnet_id,device_id,channel,condition,room_id) values(?,0,?,?,1,70,?,0,?)",
                                     {id, id == 1 ? QString("Front Door") : QString("Hall Window"),
                                      QString::asprintf("sensor_%02d", id), id, TestProject::kLivingRoom}));

    // Both source pictures lie in the app folder and not in the project folder, where the chosen
    // picture is written, so source and stored copy have different paths.
    imageA = QDir(project->appFolder()).filePath("first.png");
    imageB = QDir(project->appFolder()).filePath("second.bmp");
    QImage a(16, 8, QImage::Format_RGB32);
    a.fill(Qt::red);
    QVERIFY(a.save(imageA, "PNG"));
    QImage b(24, 12, QImage::Format_RGB32);
    b.fill(Qt::blue);
    QVERIFY(b.save(imageB, "BMP"));
}

void Test3DViewManager::cleanupTestCase()
{
    // The chooser may still hold a lambda that refers to a local variable of a finished test, so
    // it is dropped before the project goes.
    setImageFileChooser({});
    delete project;
}

void Test3DViewManager::init()
{
    // Drops answers that an earlier test queued but did not use, for instance because it failed
    // half-way; otherwise the next dialog would take them.
    IconStyleDlg::clearAnswers();
    IconSelectDlg::clearAnswers();
    setImageFileChooser({});
    screen_cx = 1920;
    // Without picture and position rows every room starts with no picture of its own and every
    // device without a place, so row counts in the tests start at zero.
    for (const char* table : {"tbl_3d_view_manager", "tbl_3d_view_light", "tbl_3d_air_conditioner",
                              "tbl_3d_view_sensor"})
        QVERIFY(gl_sqlite3db.execDML(QString("delete from %1").arg(table)));
    // Removes the rooms that grid and caption tests add and restores the region name that the
    // caption test changes; expected captions and tile counts depend on both.
    QVERIFY(gl_sqlite3db.execDML("delete from tbl_room where room_id>5"));
    QVERIFY(gl_sqlite3db.execDML("update tbl_region set region_name='House' where region_id=1"));
}

void Test3DViewManager::managerCreatesPictureRows()
{
    // Room 2 gets a picture other than the default before the page is filled, to tell a kept row
    // from a newly written one.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_05',2)"));
    PageSetting3DViewManager page("3D View Manager", "3D View Manager", nullptr);
    QCOMPARE(page.objectName(), QString("PageSetting3DViewManager"));
    QCOMPARE(page.windowTitle(), QString("Dialog"));
    page.updatelist();

    const QList<ManagerItem*> tiles = page.tiles();
    // Three rooms of the shared project plus the cellar and the attic.
    QCOMPARE(tiles.size(), 5);
    QStringList seen;
    for (ManagerItem* tile : tiles)
        seen << QString::number(tile->getId()) + ":" + tile->getIconName();
    // Rooms without a row get 3d_view_01, while room 2 keeps its 3d_view_05; the tiles follow the
    // room ids.
    QCOMPARE(seen, QStringList({"1:3d_view_01", "2:3d_view_05", "3:3d_view_01", "4:3d_view_01", "5:3d_view_01"}));
    QCOMPARE(tiles.at(2)->getCaption(), QString("House-Ground Floor-Bedroom"));
    QCOMPARE(tiles.at(0)->size(), QSize(300, 160));
    QCOMPARE(tiles.at(0)->parentWidget() != nullptr, true);

    // One row per room, the existing one kept.
    QCOMPARE(count("select * from tbl_3d_view_manager"), 5);
    QCOMPARE(storedPicture(1), QString("3d_view_01"));
    QCOMPARE(storedPicture(2), QString("3d_view_05"));

    // A second visit adds nothing.
    page.updatelist();
    QCOMPARE(count("select * from tbl_3d_view_manager"), 5);
    QCOMPARE(page.tiles().size(), 5);
}

void Test3DViewManager::roomCaptionsKeepTheRoomName_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QSize>("screen");
    for (const PanelScreen& panel : panelScreens()) {
        // Each place that shows room tiles is tried on each panel size, so a data row is named
        // like "Rooms, " followed by the panel's name.
        for (const char* place : {"Rooms Manager", "home strip", "Rooms", "3D View Manager"})
            QTest::newRow(place + QByteArray(", ") + panel.name) << QString(place) << panel.size;
    }
}

// Every room tile of a floor shows its own room's name: the region and floor give way first, and
// a name too long even alone is cut at its end.
void Test3DViewManager::roomCaptionsKeepTheRoomName()
{
    QFETCH(QString, place);
    QFETCH(QSize, screen);
    // A long region name makes even "Living Room" overflow its tile, so the shortening is really
    // put to work; init() puts the short name back.
    QVERIFY(gl_sqlite3db.execDML("update tbl_region set region_name='Main House East Wing Annexe' where region_id=1"));
    const QStringList names{"Living Room", "Kitchen", "Guest Room With A Long Name Of Its Own To Show Whole"};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                     "values(?,'room_1',?,1,1)",
                                     {names.at(i), 6 + i}));
    // The screen globals are set before the page is built, and the page is later resized to the
    // same size, so both sources of the width agree.
    screen_cx = screen.width();
    screen_cy = screen.height();

    std::unique_ptr<QWidget> page;
    QList<ManagerItem*> tiles;
    if (place == "Rooms Manager" || place == "3D View Manager") {
        // The two managers are different classes, so both branches are cast to the tile page they
        // share to give the conditional one type.
        auto* manager = place == "Rooms Manager"
            ? static_cast<ManagerTilePage*>(new PageSettingRoomManager(place, place, nullptr))
            : static_cast<ManagerTilePage*>(new PageSetting3DViewManager(place, place, nullptr));
        page.reset(manager);
        manager->updatelist();
        tiles = manager->tiles();
    } else if (place == "Rooms") {
        auto* rooms = new PageRooms(place, place, nullptr);
        page.reset(rooms);
        rooms->updatelist();
        tiles = rooms->tiles();
    } else {
        // The remaining place, the home strip, has no tile list of its own here, so its tiles are
        // looked up among the children of its room container.
        auto* strip = new HomeManagerItem(nullptr);
        page.reset(strip);
        strip->updatelist();
        tiles = strip->roomContainer()->findChildren<ManagerItem*>();
    }
    page->resize(screen);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));

    // The widths below are measured in this theme font, so they hold as long as the tiles write
    // their captions in it too.
    const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    QStringList shown;
    for (ManagerItem* tile : qAsConst(tiles)) {
        // The test's rooms have the ids 6 to 8, which gives indexes 0 to 2 into `names`; tiles of
        // the rooms already present come out negative and are skipped.
        const int i = tile->getId() - 6;
        if (i < 0)
            continue;
        const QString caption = tile->shownCaption();
        // First makes sure that the full caption is too wide for the tile less 10 pixels on either
        // side. If it did fit, the checks on the shortened text would prove nothing.
        QVERIFY2(metrics.horizontalAdvance(tile->getCaption()) > tile->width() - 20, qPrintable(caption));
        QVERIFY2(metrics.horizontalAdvance(caption) <= tile->width() - 20, qPrintable(caption));
        // Written from (10, 10) over the picture, clear of a delete icon.
        const QRect written(10, 10, metrics.horizontalAdvance(caption), metrics.height());
        for (const QtMaterialIconButton* icon : tile->findChildren<QtMaterialIconButton*>())
            QVERIFY2(!written.intersects(icon->geometry()), qPrintable(caption));
        if (i < 2) {
            QVERIFY2(caption.startsWith("Main House"), qPrintable(caption));
            // The ellipsis replaces the end of the region and floor part, so the caption ends in
            // an ellipsis, a dash and the whole room name, as in "…-Kitchen".
            QVERIFY2(caption.endsWith(QChar(0x2026) + QString("-") + names.at(i)), qPrintable(caption));
        } else {
            // The third name is too wide even alone: region and floor are gone completely, and the
            // name is cut at its own end.
            QVERIFY2(caption.startsWith("Guest Room With") && caption.endsWith(QChar(0x2026)), qPrintable(caption));
        }
        shown << caption;
        // Renders the tile, so its painting code runs with the shortened caption as well.
        tile->grab();
    }
    // Guards against a loop that skipped everything: all three added rooms must have been met.
    QCOMPARE(shown.size(), names.size());
    // No two rooms may end up with the same shortened caption, or a user could not tell their
    // tiles apart.
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), names.size());
}

void Test3DViewManager::managerGrid_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rooms");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("stretchColumn");
    QTest::addColumn<int>("stretchRow");

    // The spacing is the width left over by the 300 pixel tiles, shared among one gap more than
    // there are columns: (1920 - 6 * 300) / 7 = 17 and (1500 - 4 * 300) / 5 = 60. The stretch goes
    // to the first column and row after the tiles, so 5 rooms in one row give column 5 and row 1.
    QTest::newRow("1920, 5 rooms") << 1920 << 5 << 17 << 5 << 1;
    QTest::newRow("1920, 6 rooms") << 1920 << 6 << 17 << 6 << 1;
    // The seventh room opens a second row, so the stretch moves down to row 2 while the columns
    // stay full at 6.
    QTest::newRow("1920, 7 rooms") << 1920 << 7 << 17 << 6 << 2;
    QTest::newRow("1500, 5 rooms") << 1500 << 5 << 60 << 4 << 2;
}

void Test3DViewManager::managerGrid()
{
    QFETCH(int, width);
    QFETCH(int, rooms);
    QFETCH(int, spacing);
    QFETCH(int, stretchColumn);
    QFETCH(int, stretchRow);

    screen_cx = width;
    // Five rooms exist already, so rows with 5 rooms add none and the row with 7 adds ids 6 and 7.
    for (int id = 6; id <= rooms; ++id)
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                     "values('Extra','room_1',?,1,1)",
                                     {id}));
    PageSetting3DViewManager page("3D View Manager", "3D View Manager", nullptr);
    page.updatelist();
    QGridLayout* grid = page.grid();
    QCOMPARE(page.tiles().size(), rooms);
    QCOMPARE(grid->horizontalSpacing(), spacing);
    QCOMPARE(grid->verticalSpacing(), 20);
    // Exactly one column takes the spare width. Stretch on a column that holds tiles would pull
    // the tiles apart.
    for (int c = 0; c < grid->columnCount(); ++c)
        QCOMPARE(grid->columnStretch(c), c == stretchColumn ? 1 : 0);
    for (int r = 0; r < grid->rowCount(); ++r)
        QCOMPARE(grid->rowStretch(r), r == stretchRow ? 1 : 0);
    // A rebuild keeps the grid.
    page.updatelist();
    QCOMPARE(page.grid(), grid);
    // Old tiles are replaced and not added to: the second fill must not double the list.
    QCOMPARE(page.tiles().size(), rooms);
}

void Test3DViewManager::managerTileOpensEditor()
{
    PageSetting3DViewManager page("3D View Manager", "3D View Manager", nullptr);
    page.updatelist();
    QSignalSpy requests(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
    // Emitting the tile's signal stands in for a press. Index 1 is room 2, whose id travels as
    // text in the third argument of the page request.
    emit page.tiles().at(1)->signalsPressed();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0), QList<QVariant>({"3D View Setting", "3D View Setting", "2", ""}));
    // Another kind does nothing.
    page.slotsEdit(1, 2);
    QCOMPARE(requests.size(), 1);
}

void Test3DViewManager::managerPlacesRoomsLikeRoomManager_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rooms");
    QTest::newRow("1920, 5 rooms") << 1920 << 5;
    // Six tiles fill the six columns at this width, so the room manager's extra tile is the first
    // in the second row, at column 0, row 1.
    QTest::newRow("1920, 6 rooms: the add tile opens a row") << 1920 << 6;
    QTest::newRow("1500, 9 rooms") << 1500 << 9;
}

void Test3DViewManager::managerPlacesRoomsLikeRoomManager()
{
    QFETCH(int, width);
    QFETCH(int, rooms);
    screen_cx = width;
    for (int id = 6; id <= rooms; ++id)
        QVERIFY(gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                                     "values('Extra','room_1',?,1,1)",
                                     {id}));
    PageSetting3DViewManager views("3D View Manager", "3D View Manager", nullptr);
    views.updatelist();
    PageSettingRoomManager roomManager("Rooms Manager", "Rooms Manager", nullptr);
    roomManager.updatelist();
    // Gives a tile's cell as (column, row), in the x, y order of QPoint. A widget that is not in
    // the grid keeps (-1, -1), which matches no expected cell.
    const auto cellOf = [](QGridLayout* grid, QWidget* tile) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        const int index = grid->indexOf(tile);
        if (index >= 0)
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return QPoint(column, row);
    };
    const QList<ManagerItem*> viewTiles = views.tiles();
    const QList<ManagerItem*> roomTiles = roomManager.tiles();
    QCOMPARE(viewTiles.size(), rooms);
    // The room manager has one tile more than there are rooms, its add tile, which comes last.
    QCOMPARE(roomTiles.size(), rooms + 1);
    QCOMPARE(views.grid()->horizontalSpacing(), roomManager.grid()->horizontalSpacing());
    QCOMPARE(views.grid()->verticalSpacing(), roomManager.grid()->verticalSpacing());
    // The column count is taken from the shared grid helper, so the expected cells follow its
    // rule. With 4 columns, tile 8 belongs at column 8 % 4 = 0, row 8 / 4 = 2.
    const int columns = tileGridFor(width, 300).columns;
    for (int i = 0; i < rooms; ++i) {
        QCOMPARE(viewTiles[i]->getId(), roomTiles[i]->getId());
        QCOMPARE(viewTiles[i]->getCaption(), roomTiles[i]->getCaption());
        QCOMPARE(viewTiles[i]->size(), roomTiles[i]->size());
        QCOMPARE(cellOf(views.grid(), viewTiles[i]), QPoint(i % columns, i / columns));
        QCOMPARE(cellOf(roomManager.grid(), roomTiles[i]), QPoint(i % columns, i / columns));
    }
    // The add tile takes the next free cell after the last room: with 9 rooms in 4 columns that is
    // column 1, row 2.
    QCOMPARE(cellOf(roomManager.grid(), roomTiles.last()), QPoint(rooms % columns, rooms / columns));
}

void Test3DViewManager::editorTabs_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("shown");

    // The tabs follow the devices a room has, in a fixed order, and the first of them is shown on
    // entry. A room without devices has no tabs and no visible canvas.
    QTest::newRow("every kind") << "1" << 1 << QStringList({"Lighting", "AC", "Floor Heat", "Security Zones"})
                                << "lighting";
    QTest::newRow("lights only") << "2" << 2 << QStringList({"Lighting"}) << "lighting";
    QTest::newRow("climate") << "3" << 3 << QStringList({"AC", "Floor Heat"}) << "ac";
    QTest::newRow("floor heating only") << "4" << 4 << QStringList({"Floor Heat"}) << "floorheat";
    QTest::newRow("nothing") << "5" << 5 << QStringList() << "";
    // Text that is no number becomes room 0, which has no devices, so the page comes up empty
    // instead of keeping the previous room.
    QTest::newRow("not a number") << "x1" << 0 << QStringList() << "";
}

void Test3DViewManager::editorTabs()
{
    QFETCH(QString, room);
    QFETCH(int, roomId);
    QFETCH(QStringList, tabs);
    QFETCH(QString, shown);

    PageSetting3DViewManager manager("3D View Manager", "3D View Manager", nullptr);
    // Filling the manager writes a picture row for each room, as happens when a user comes to the
    // editor through it.
    manager.updatelist();
    PageSetting3DViewManagerEdit page("3D View Setting", "3D View Setting", nullptr);
    QCOMPARE(page.objectName(), QString("PageSetting3DViewManagerEdit"));
    QCOMPARE(page.pictureButton()->toolTip(), QString("Change Image"));
    QCOMPARE(page.pictureButton()->size(), QSize(36, 36));
    page.resize(900, 700);
    page.show();
    // Before any room has been entered the lighting canvas is the visible one.
    QCOMPARE(visibleCanvas(page), QString("lighting"));

    // A later entry with other rooms before shows only this room's tabs.
    emit gl_socket.signalsPageEnter("1", "");
    emit gl_socket.signalsPageEnter(room, "");
    QCOMPARE(page.roomId(), roomId);
    QCOMPARE(tabTexts(page.tabBar()), tabs);
    QCOMPARE(page.tabBar()->isVisible(), !tabs.isEmpty());
    QCOMPARE(visibleCanvas(page), shown);
    if (!tabs.isEmpty())
        QCOMPARE(page.tabBar()->currentIndex(), 0);

    // A hidden editor ignores entries.
    page.hide();
    emit gl_socket.signalsPageEnter("2", "");
    // Entry signals go out over the shared gl_socket, so a hidden page must not take over a room
    // meant for another page: the room stays as it was.
    QCOMPARE(page.roomId(), roomId);
}

void Test3DViewManager::editorTabChangeShowsItsCanvas()
{
    PageSetting3DViewManagerEdit page("3D View Setting", "3D View Setting", nullptr);
    page.resize(900, 700);
    page.show();
    emit gl_socket.signalsPageEnter("1", "");
    const QStringList order = {"lighting", "ac", "floorheat", "security"};
    // The walk starts away from tab 0, which is current on entry, so each step is a real change of
    // tab. Room 1 has all four kinds, which makes the tab index match the position in `order`.
    for (int i : {2, 3, 1, 0}) {
        page.tabBar()->setCurrentIndex(i);
        QCOMPARE(visibleCanvas(page), order.at(i));
    }
    // Every canvas was loaded for the room.
    QCOMPARE(page.securityCanvas()->roomName(), QString("Living Room"));
    QCOMPARE(markerIds(*page.floorHeatCanvas()), QList<int>({2}));
}

void Test3DViewManager::canvasLoads_data()
{
    // A row names the kind of canvas, the room, the device ids expected in marker order, and the
    // table and id column that hold their positions. Air conditioners and floor heating share one
    // table.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("idColumn");

    const QString lights = "tbl_3d_view_light";
    const QString climate = "tbl_3d_air_conditioner";
    // An RGB light gives one marker (its main row); other rooms' devices never appear.
    QTest::newRow("lights, living room") << "lighting" << 1 << QList<int>({1, 2, 3, 4, 5, 6}) << lights
                                         << "light_id";
    // Light 7 is the kitchen's single light, so the list shows that ids are not renumbered per
    // room.
    QTest::newRow("lights, kitchen") << "lighting" << 2 << QList<int>({7}) << lights << "light_id";
    QTest::newRow("lights, bedroom") << "lighting" << 3 << QList<int>() << lights << "light_id";
    // Number 0 occurs in the living room and in the bedroom, so a device number identifies a
    // climate device only together with its room.
    QTest::newRow("ac, living room") << "ac" << 1 << QList<int>({0, 1}) << climate << "air_conditioner_no";
    QTest::newRow("ac, cellar") << "ac" << 4 << QList<int>() << climate << "air_conditioner_no";
    QTest::newRow("floor heat, bedroom") << "floorheat" << 3 << QList<int>({2, 3}) << climate
                                         << "air_conditioner_no";
    // The cellar device added in initTestCase() shows up here and not in the row above for air
    // conditioners.
    QTest::newRow("floor heat, cellar") << "floorheat" << 4 << QList<int>({2}) << climate << "air_conditioner_no";
    QTest::newRow("sensors, living room") << "security" << 1 << QList<int>({1, 2}) << "tbl_3d_view_sensor"
                                          << "sensor_id";
}

void Test3DViewManager::canvasLoads()
{
    QFETCH(QString, kind);
    QFETCH(int, roomId);
    QFETCH(QList<int>, ids);
    QFETCH(QString, table);
    QFETCH(QString, idColumn);

    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_03',?)",
                                 {roomId}));
    std::unique_ptr<PlacementCanvas> made = editorCanvas(kind);
    PlacementCanvas* canvas = made.get();
    // Without a loaded room the canvas has no picture name, so the name checked below must come
    // from updatelist().
    QVERIFY(canvas->iconName().isEmpty());
    canvas->updatelist(roomId);
    QCOMPARE(markerIds(*canvas), ids);
    QCOMPARE(canvas->iconName(), QString("3d_view_03"));
    QString room;
    getTextFromDb("select room_name from tbl_room where room_id=?", {roomId}, "room_name", room);
    QCOMPARE(canvas->roomName(), room);
    // Every device got its position row at its start place, and no other row was written.
    for (int i = 0; i < ids.size(); ++i) {
        // With no rows stored beforehand, marker i takes start place i, on the canvas and in the
        // database alike.
        QCOMPARE(canvas->markerPosition(i), MarkerPlaces::startPlace(i));
        QCOMPARE(storedPosition(table, idColumn, ids.at(i), roomId), MarkerPlaces::startPlace(i));
    }
    // The whole table is counted, not just this room, so a row written for another room, or for
    // the other climate kind in the shared table, would show up here.
    QCOMPARE(count("select * from " + table), ids.size());

    // A reload reads the rows and adds none.
    canvas->updatelist(roomId);
    QCOMPARE(markerIds(*canvas), ids);
    QCOMPARE(count("select * from " + table), ids.size());
}

void Test3DViewManager::canvasKeepsStoredPositions()
{
    // Light 2 has a stored place, and light 1 has one in another room only. Light 1 must therefore
    // be treated as new in room 1 and get a row of its own there.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(2,120,40,1)"));
    // A position of the same light in another room is not this room's.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(1,300,300,2)"));
    PageSetting3DViewManagerLighting canvas;
    canvas.updatelist(1);
    QCOMPARE(canvas.markerPosition(0), MarkerPlaces::startPlace(0));
    QCOMPARE(canvas.markerPosition(1), QPoint(120, 40));
    QCOMPARE(storedPosition("tbl_3d_view_light", "light_id", 1, 1), MarkerPlaces::startPlace(0));

    // Index 2 is light 3. Its marker carries the room, name and icon file as read from the
    // database, and starts out unselected.
    const lightPosition* strip = canvas.markers().at(2);
    QCOMPARE(strip->light_id, 3);
    QCOMPARE(strip->room_id, 1);
    QCOMPARE(QString(strip->light_remark), QString("Colour Strip"));
    QCOMPARE(QString(strip->icon_name_of_light_on), QString("light_03_on.png"));
    QCOMPARE(int(strip->selected), 0);
}

void Test3DViewManager::operationViewsPlaceAsTheEditor_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("idColumn");
    QTest::addColumn<int>("placedId"); // a device of the room stored beforehand; -1 for none
    QTest::addColumn<QPoint>("placedAt"); // where it is stored

    const QString lights = "tbl_3d_view_light";
    const QString climate = "tbl_3d_air_conditioner";
    // With id -1 nothing is stored beforehand. The expected places below are still compared with
    // this point, so it must differ from the start places in use.
    QTest::newRow("lights") << "lighting" << lights << "light_id" << -1 << QPoint(120, 40);
    QTest::newRow("lights, one placed") << "lighting" << lights << "light_id" << 2 << QPoint(120, 40);
    QTest::newRow("air conditioners") << "ac" << climate << "air_conditioner_no" << -1 << QPoint(120, 40);
    QTest::newRow("air conditioners, one placed") << "ac" << climate << "air_conditioner_no" << 0 << QPoint(120, 40);
    QTest::newRow("floor heating") << "floorheat" << climate << "air_conditioner_no" << -1 << QPoint(120, 40);
    QTest::newRow("security sensors") << "security" << "tbl_3d_view_sensor" << "sensor_id" << -1 << QPoint(120, 40);
    QTest::newRow("security sensors, one placed") << "security" << "tbl_3d_view_sensor" << "sensor_id" << 1 << QPoint(120, 40);
    // Stored on a start place: the markers that wait leave it free.
    QTest::newRow("lights, one on the first start place")
        << "lighting" << lights << "light_id" << 2 << MarkerPlaces::startPlace(0);
    // Sensor 1 sits on start place 0 here, so sensor 2 has to move on to start place 1.
    QTest::newRow("security sensors, one on the first start place")
        << "security" << "tbl_3d_view_sensor" << "sensor_id" << 1 << MarkerPlaces::startPlace(0);
}

// A device first shown on an operation page's room picture gets its row at the start place the
// editor would have given it, and the editor then shows it there.
void Test3DViewManager::operationViewsPlaceAsTheEditor()
{
    QFETCH(QString, kind);
    QFETCH(QString, table);
    QFETCH(QString, idColumn);
    QFETCH(int, placedId);
    QFETCH(QPoint, placedAt);

    const int room = TestProject::kLivingRoom;
    // The device gets its stored row before the operation view is built, since the view's load is
    // what hands out places to the others.
    if (placedId >= 0)
        QVERIFY(gl_sqlite3db.execDML("insert into " + table + "(" + idColumn + ",xp1,yp1,room_id) values(?,?,?,?)",
                                     {placedId, placedAt.x(), placedAt.y(), room}));

    // The operation side's view of the kind: its devices in order, each with its place.
    QList<QPair<int, QPoint>> shown;
    // Each view has its own marker type, so the branches reduce them to pairs of device id and
    // place, which the rest of the test compares without knowing the kind.
    if (kind == "lighting") {
        Light3DViewItem view;
        view.updatelist(room);
        for (const lightMarker& m : view.markers())
            shown << qMakePair(m.light.light_id, QPoint(m.xp1, m.yp1));
    } else if (kind == "security") {
        SecuritySensor3DViewItem view(nullptr);
        view.updatelist(room);
        for (const sensorMarker& m : view.markerList())
            shown << qMakePair(m.sensor.sensor_id, QPoint(m.xp1, m.yp1));
    } else {
        // Both climate views are handled through their common base class; the cast gives the two
        // branches one type.
        QScopedPointer<Climate3DViewItem> view(kind == "ac" ? static_cast<Climate3DViewItem*>(new AC3DViewItem)
                                                            : new FloorHeat3DViewItem);
        view->updatelist(room);
        for (const climateMarker& m : view->markers())
            shown << qMakePair(m.ac.air_conditioner_no, QPoint(m.xp1, m.yp1));
    }
    QVERIFY(!shown.isEmpty());

    // Placed devices keep their place; the others wait side by side at the start places,
    // clear of the room's name, each with its row.
    int waiting = 0;
    // Works out the expected place of each device. Take light 2 stored on start place 0: light 1
    // finds place 0 taken and gets place 1, light 2 keeps its own, and light 3 gets place 2.
    for (const auto& device : qAsConst(shown)) {
        if (device.first != placedId && MarkerPlaces::startPlace(waiting) == placedAt)
            ++waiting;
        const QPoint expected = device.first == placedId ? placedAt : MarkerPlaces::startPlace(waiting++);
        QCOMPARE(device.second, expected);
        QCOMPARE(storedPosition(table, idColumn, device.first, room), expected);
    }
    // At least one device must have been waiting, or the rule for start places was not tested.
    QVERIFY(waiting > 0);
    const int rows = count("select * from " + table);
    // One row per device shown, counting the one stored beforehand.
    QCOMPARE(rows, shown.size());

    // The editor shows every marker where the view put it and stores nothing more.
    std::unique_ptr<PlacementCanvas> made = editorCanvas(kind);
    PlacementCanvas* canvas = made.get();
    canvas->updatelist(room);
    QCOMPARE(canvas->markerCount(), shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        QCOMPARE(canvas->markerId(i), shown.at(i).first);
        QCOMPARE(canvas->markerPosition(i), shown.at(i).second);
    }
    // The operation view has already written every row, so the editor's load must find them all
    // and add nothing.
    QCOMPARE(count("select * from " + table), rows);
}

void Test3DViewManager::waitingMarkersHideNothing_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QSize>("screen");
    for (const PanelScreen& panel : panelScreens()) {
        QTest::newRow("living room, " + panel.name) << "1" << panel.size;
        QTest::newRow("bedroom, " + panel.name) << "3" << panel.size;
    }
}

// Markers without a place of their own wait where they cover neither the room's name nor
// each other, inside the picture, on every tab of the editor.
void Test3DViewManager::waitingMarkersHideNothing()
{
    QFETCH(QString, room);
    QFETCH(QSize, screen);
    screen_cx = screen.width();
    screen_cy = screen.height();
    PageSetting3DViewManagerEdit page("3D View Setting", "3D View Setting", nullptr);
    page.resize(screen);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    emit gl_socket.signalsPageEnter(room, "");
    // A room without tabs would skip the loop below and pass without a check.
    QVERIFY(page.tabBar()->count() > 0);
    for (int tab = 0; tab < page.tabBar()->count(); ++tab) {
        page.tabBar()->setCurrentIndex(tab);
        PlacementCanvas* canvas = nullptr;
        // Picks the canvas that is visible for the current tab. The pointer starts empty for each
        // tab, so a tab that shows no canvas fails the check after the loop.
        for (PlacementCanvas* c : std::initializer_list<PlacementCanvas*>{page.lightingCanvas(), page.acCanvas(),
                                                                          page.floorHeatCanvas(),
                                                                          page.securityCanvas()})
            canvas = c->isVisible() ? c : canvas;
        QVERIFY(canvas);
        const QRect name = canvas->roomNameRect();
        QVERIFY(!name.isEmpty());
        QVERIFY(canvas->markerCount() > 0);
        QList<QRect> boxes;
        for (int i = 0; i < canvas->markerCount(); ++i) {
            // A marker's position is the top left corner of its 80 x 80 box.
            const QRect box(canvas->markerPosition(i), QSize(80, 80));
            const QString where = page.tabBar()->tabText(tab) + QString(" %1").arg(i);
            QVERIFY2(!box.intersects(name), qPrintable(where));
            QVERIFY2(canvas->rect().contains(box), qPrintable(where));
            // Comparing a box with those before it covers every pair once, because each box joins
            // the list after its own check.
            for (const QRect& other : qAsConst(boxes))
                QVERIFY2(!box.intersects(other), qPrintable(where));
            boxes << box;
        }
    }
}

void Test3DViewManager::dragClamped_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("box");

    // Canvas 400 x 300: the box is held within (0..319, 0..219).
    QTest::newRow("inside") << QPoint(200, 150) << QPoint(160, 110);
    // Centred on (10, 10) the box would start at (-30, -30), so both coordinates are raised to 0.
    QTest::newRow("near the top left") << QPoint(10, 10) << QPoint(0, 0);
    // Centred, the box would start at (355, 255); it is held at (400 - 81, 300 - 81) = (319, 219).
    QTest::newRow("near the bottom right") << QPoint(395, 295) << QPoint(319, 219);
    // The axes are clamped independently: x goes from -100 to 0 while y stays at 150 - 40 = 110.
    QTest::newRow("past the left edge") << QPoint(-60, 150) << QPoint(0, 110);
    QTest::newRow("past the right edge") << QPoint(700, 150) << QPoint(319, 110);
    QTest::newRow("past the top edge") << QPoint(200, -45) << QPoint(160, 0);
    QTest::newRow("past the bottom edge") << QPoint(200, 520) << QPoint(160, 219);
    QTest::newRow("past a corner") << QPoint(-10, 999) << QPoint(0, 219);
}

void Test3DViewManager::dragClamped()
{
    QFETCH(QPoint, to);
    QFETCH(QPoint, box);

    PageSetting3DViewManagerLighting canvas;
    canvas.resize(400, 300);
    canvas.updatelist(1);
    QCOMPARE(canvas.markerCount(), 6);

    // Start place plus (40, 40) is the middle of the first marker, light 1. The press by itself
    // selects it.
    mouse(&canvas, QEvent::MouseButtonPress, MarkerPlaces::startPlace(0) + QPoint(40, 40), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(canvas.isMarkerSelected(0));
    mouse(&canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(canvas.markerPosition(0), box);
    // Nothing is stored while dragging.
    QCOMPARE(storedPosition("tbl_3d_view_light", "light_id", 1, 1), MarkerPlaces::startPlace(0));

    // Moves the marker elsewhere first, so that the position after the release can only come from
    // the release point and not from the last move.
    mouse(&canvas, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::LeftButton);
    mouse(&canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(canvas.markerPosition(0), box);
    QVERIFY(!canvas.isMarkerSelected(0));
    // The release writes the clamped position, the same one the canvas shows, and ends the
    // selection.
    QCOMPARE(storedPosition("tbl_3d_view_light", "light_id", 1, 1), box);
    // The other markers stay where they were.
    for (int id = 2; id <= 6; ++id)
        QCOMPARE(storedPosition("tbl_3d_view_light", "light_id", id, 1), MarkerPlaces::startPlace(id - 1));

    // The next load shows the stored position.
    PageSetting3DViewManagerLighting again;
    again.updatelist(1);
    QCOMPARE(again.markerPosition(0), box);
}

void Test3DViewManager::dragStoresPerKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("idColumn");
    QTest::addColumn<int>("id");

    // The id is that of the room's first marker, the one the test drags. Bedroom air conditioner 0
    // also exists in the living room, which makes it a good check that the room is part of the
    // key.
    QTest::newRow("air conditioner") << "ac" << 3 << "tbl_3d_air_conditioner" << "air_conditioner_no" << 0;
    QTest::newRow("floor heating") << "floorheat" << 3 << "tbl_3d_air_conditioner" << "air_conditioner_no" << 2;
    QTest::newRow("sensor") << "security" << 1 << "tbl_3d_view_sensor" << "sensor_id" << 1;
}

void Test3DViewManager::dragStoresPerKind()
{
    QFETCH(QString, kind);
    QFETCH(int, roomId);
    QFETCH(QString, table);
    QFETCH(QString, idColumn);
    QFETCH(int, id);

    PageSetting3DViewManagerAC ac;
    PageSetting3DViewManagerFloorHeat floorHeat;
    PageSetting3DViewManagerSecurityZones security;
    // The casts give the three canvas types one common pointer type; just the chosen canvas is
    // loaded, so the other two write no rows.
    PlacementCanvas* canvas = kind == "ac"          ? static_cast<PlacementCanvas*>(&ac)
                              : kind == "floorheat" ? static_cast<PlacementCanvas*>(&floorHeat)
                                                    : static_cast<PlacementCanvas*>(&security);
    canvas->resize(500, 400);
    canvas->updatelist(roomId);
    // (79, 79) lies in the first marker's box at its start place, away from the middle. The box
    // still ends centred on the pointer, at (160, 110).
    drag(canvas, QPoint(79, 79), QPoint(200, 150));
    QCOMPARE(canvas->markerPosition(0), QPoint(160, 110));
    QCOMPARE(storedPosition(table, idColumn, id, roomId), QPoint(160, 110));
    // Past the bottom right corner: held at (w - 81, h - 81).
    drag(canvas, QPoint(170, 120), QPoint(520, 450));
    // On this 500 x 400 canvas the limits are 500 - 81 = 419 and 400 - 81 = 319.
    QCOMPARE(storedPosition(table, idColumn, id, roomId), QPoint(419, 319));
    // The same device of another room is untouched.
    QCOMPARE(count("select * from " + table + " where room_id<>?", {roomId}), 0);
}

void Test3DViewManager::pressSelectsFirstOfOverlapping()
{
    // Light 4 covers x and y from 100 to 179 and light 2 starts at (140, 120), so the two boxes
    // overlap around (150, 150).
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(4,100,100,1)"));
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(2,140,120,1)"));
    PageSetting3DViewManagerLighting canvas;
    canvas.resize(600, 400);
    canvas.updatelist(1);
    // (150, 150) lies in the boxes of lights 2 and 4: light 2 comes first in the list.
    mouse(&canvas, QEvent::MouseButtonPress, QPoint(150, 150), Qt::LeftButton, Qt::LeftButton);
    // Marker index 1 is light 2. The order of the list decides, not the order in which the rows
    // were inserted: light 4's row went in first.
    QVERIFY(canvas.isMarkerSelected(1));
    for (int i : {0, 2, 3, 4, 5})
        QVERIFY(!canvas.isMarkerSelected(i));
    mouse(&canvas, QEvent::MouseButtonRelease, QPoint(300, 250), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(storedPosition("tbl_3d_view_light", "light_id", 2, 1), QPoint(260, 210));
    QCOMPARE(storedPosition("tbl_3d_view_light", "light_id", 4, 1), QPoint(100, 100));

    // The box edges count: x from xp1 to xp1 + 79.
    mouse(&canvas, QEvent::MouseButtonPress, QPoint(179, 179), Qt::LeftButton, Qt::LeftButton);
    // Light 2 has moved away to (260, 210), so light 4, index 3, can now be hit at the last pixel
    // of its box, 100 + 79 = 179.
    QVERIFY(canvas.isMarkerSelected(3));
    // Releasing at (140, 140) centres light 4 on (100, 100) again, so the next press, one pixel
    // further out, tests the same box.
    mouse(&canvas, QEvent::MouseButtonRelease, QPoint(140, 140), Qt::LeftButton, Qt::NoButton);
    mouse(&canvas, QEvent::MouseButtonPress, QPoint(180, 180), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!canvas.isMarkerSelected(3));
}

void Test3DViewManager::otherButtonOrMissDragsNothing()
{
    PageSetting3DViewManagerLighting canvas;
    canvas.resize(400, 300);
    canvas.updatelist(1);
    // A right-button drag over a marker and a left-button drag that starts beside all markers must
    // both leave selection, places and rows alone.
    drag(&canvas, MarkerPlaces::startPlace(0) + QPoint(40, 40), QPoint(200, 150), Qt::RightButton);
    drag(&canvas, QPoint(300, 250), QPoint(200, 150));
    for (int i = 0; i < canvas.markerCount(); ++i) {
        QVERIFY(!canvas.isMarkerSelected(i));
        QCOMPARE(canvas.markerPosition(i), MarkerPlaces::startPlace(i));
        QCOMPARE(storedPosition("tbl_3d_view_light", "light_id", i + 1, 1), MarkerPlaces::startPlace(i));
    }

    // A left press, then a release with the right button still ends the drag.
    mouse(&canvas, QEvent::MouseButtonPress, MarkerPlaces::startPlace(0) + QPoint(40, 40), Qt::LeftButton, Qt::LeftButton);
    // The left button is still reported as held here; any release ends the drag and stores the
    // place, (140 - 40, 140 - 40) = (100, 100).
    mouse(&canvas, QEvent::MouseButtonRelease, QPoint(140, 140), Qt::RightButton, Qt::LeftButton);
    QCOMPARE(storedPosition("tbl_3d_view_light", "light_id", 1, 1), QPoint(100, 100));
    QVERIFY(!canvas.isMarkerSelected(0));
}

void Test3DViewManager::canvasPaintsPictureAndMarkers()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_02',2)"));
    // Room 2 has one light, so a single marker is drawn, its box starting at (160, 110).
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(7,160,110,2)"));
    PageSetting3DViewManagerLighting canvas;
    canvas.resize(400, 300);
    canvas.updatelist(2);
    const QImage shot = canvas.grab().toImage();
    const QColor background(38, 52, 64);
    // The margin around the picture shows the background; the picture covers the rest.
    QCOMPARE(QColor(shot.pixel(4, 150)), background);
    // A point close to the bottom right corner, far from the marker, where only the picture can
    // change the colour.
    QVERIFY(QColor(shot.pixel(390 - 5, 290 - 5)) != background);
    // The marker's round back.
    QCOMPARE(QColor(shot.pixel(168, 150)), QColor(0x1F, 0x29, 0x33));

    // A picture name that cannot load leaves the background.
    canvas.setIconName("3d_view_99");
    const QImage empty = canvas.grab().toImage();
    // The same pixel that showed the picture before is background again, so the old picture does
    // not stay behind when the new name fails to load.
    QCOMPARE(QColor(empty.pixel(390 - 5, 290 - 5)), background);
}

void Test3DViewManager::pictureBuiltIn()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_01',2)"));
    // Room 3 has a row of its own so that an update without the right room condition would be
    // noticed.
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_01',3)"));
    PageSetting3DViewManagerEdit page("3D View Setting", "3D View Setting", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("2", "");
    // Dialog answers are queued before the click, because the click runs through both dialogs
    // before it returns. Style answer 0 leads to the built-in pictures, 1 to a file of the user's
    // own.
    IconStyleDlg::answerNext(0);
    IconSelectDlg::answerNext("3d_view_06");
    clickWidget(page.pictureButton());
    QCOMPARE(storedPicture(2), QString("3d_view_06"));
    QCOMPARE(storedPicture(3), QString("3d_view_01"));
    // All four canvases take the new name at once, so changing tabs afterwards shows the same
    // picture.
    for (PlacementCanvas* canvas : std::initializer_list<PlacementCanvas*>{
             page.lightingCanvas(), page.acCanvas(), page.floorHeatCanvas(), page.securityCanvas()})
        QCOMPARE(canvas->iconName(), QString("3d_view_06"));

    // The manager shows the new picture at the next visit.
    PageSetting3DViewManager manager("3D View Manager", "3D View Manager", nullptr);
    manager.updatelist();
    QCOMPARE(manager.tiles().at(1)->getIconName(), QString("3d_view_06"));
}

void Test3DViewManager::pictureOwnTwiceOverwrites()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_02',3)"));
    PageSetting3DViewManagerEdit page("3D View Setting", "3D View Setting", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("3", "");
    const QString file = QDir(project->projectFolder()).filePath("photo_3dView_3.png");
    // Clears away a picture left by an earlier run that stopped early, so the size checked below
    // belongs to this choice.
    QFile::remove(file);

    QString answer = imageA;
    // Gives out the path only when asked with the expected caption and filter; any other request
    // looks like a cancelled dialog and makes the checks below fail. `answer` is captured by
    // reference, so changing it later changes the next choice.
    setImageFileChooser([&answer](QWidget*, const QString& caption, const QString&, const QString& filter) {
        return caption == "Open" && filter == "Image Files(*.bmp *.png *.gif *.jpg)" ? answer : QString();
    });
    IconStyleDlg::answerNext(1);
    clickWidget(page.pictureButton());
    QCOMPARE(storedPicture(3), QString("photo_3dView_3"));
    QCOMPARE(QImage(file).size(), QSize(16, 8));
    QCOMPARE(page.acCanvas()->iconName(), QString("photo_3dView_3"));
    QCOMPARE(PlacementCanvas::roomPicturePath("photo_3dView_3"), file);

    answer = imageB;
    IconStyleDlg::answerNext(1);
    clickWidget(page.pictureButton());
    QCOMPARE(storedPicture(3), QString("photo_3dView_3"));
    // The stored name depends on the room alone and is the same for both choices, so the size is
    // what shows that the second picture replaced the first.
    QCOMPARE(QImage(file).size(), QSize(24, 12));
    QCOMPARE(count("select * from tbl_3d_view_manager where room_id=3"), 1);

    // The canvas draws the user's picture.
    page.acCanvas()->resize(400, 300);
    const QImage shot = page.acCanvas()->grab().toImage();
    // The user's picture is plain blue, so a point near the corner, clear of the markers, must
    // have exactly that colour.
    QCOMPARE(QColor(shot.pixel(380, 280)), QColor(Qt::blue));
    QFile::remove(file);
}

void Test3DViewManager::pictureDecodedOnceAndReadAnewWhenChanged()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values('photo_3dView_2',2)"));
    const QString file = QDir(project->projectFolder()).filePath("photo_3dView_2.png");
    // The times are set by hand, 5 seconds apart, so the two files differ in modification time
    // even if they are written within the same clock tick.
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-60);
    auto writePicture = [&file](const QColor& colour, const QDateTime& modified) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(file, "PNG"));
        QFile f(file);
        // A file must be open for setFileTime() to work. ReadWrite keeps the picture just saved,
        // where WriteOnly would empty it.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    writePicture(Qt::red, stamp);
    PageSetting3DViewManagerLighting canvas;
    canvas.resize(400, 300);
    canvas.updatelist(2);
    QCOMPARE(QColor(canvas.grab().toImage().pixel(380, 280)), QColor(Qt::red));
    // Later paints take the decoded picture.
    const int decoded = PictureCache::instance().decodeCount();
    QCOMPARE(QColor(canvas.grab().toImage().pixel(380, 280)), QColor(Qt::red));
    QCOMPARE(QColor(canvas.grab().toImage().pixel(200, 100)), QColor(Qt::red));
    QCOMPARE(PictureCache::instance().decodeCount(), decoded);

    // The file changes on disk: the next paint shows the new picture.
    writePicture(Qt::green, stamp.addSecs(5));
    QCOMPARE(QColor(canvas.grab().toImage().pixel(380, 280)), QColor(Qt::green));
    // The change costs exactly one more decode: the new file is read once and the old picture is
    // not served again.
    QCOMPARE(PictureCache::instance().decodeCount(), decoded + 1);
    QFile::remove(file);
}

void Test3DViewManager::storedPictureScaledDown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("chosen");
    QTest::addColumn<QSize>("stored");

    // Pages stretch the picture: the stored one still covers the largest frame it is shown in.
    QTest::newRow("room picture, 4000x3000") << "photo_3dView_2" << QSize(4000, 3000) << QSize(1920, 1440);
    // The limit here is the width: 1000 is below 1920, so the picture keeps its size however tall
    // it is. A 3000 wide one is scaled by 1920 / 3000 = 0.64, which turns 2000 into 1280.
    QTest::newRow("room, tall 1000x4000") << "photo_Room_2" << QSize(1000, 4000) << QSize(1000, 4000);
    QTest::newRow("room, 3000x2000") << "photo_Room_2" << QSize(3000, 2000) << QSize(1920, 1280);
    // The kind of picture sets the limit: for a mood 4000 x 3000 shrinks to 500 wide and 3000 / 8
    // = 375 high, so the proportions stay.
    QTest::newRow("mood, 4000x3000") << "photo_Mood_2" << QSize(4000, 3000) << QSize(500, 375);
    QTest::newRow("message, 1000x1000") << "photo_Message_2" << QSize(1000, 1000) << QSize(96, 96);
    // A picture below the limit is not enlarged.
    QTest::newRow("small picture kept") << "photo_Mood_2" << QSize(16, 8) << QSize(16, 8);
}

void Test3DViewManager::storedPictureScaledDown()
{
    QFETCH(QString, name);
    QFETCH(QSize, chosen);
    QFETCH(QSize, stored);
    const QString source = QDir(project->appFolder()).filePath("chosen.png");
    QImage image(chosen, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(source, "PNG"));
    // The lambda is called on the spot, so its file is closed again before the picture is stored.
    const QByteArray sourceBytes = [&source] {
        QFile f(source);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QCOMPARE(int(storeUserPicture(source, name)), int(UserPictureResult::Stored));
    const QString file = userPicturePath(name);
    QCOMPARE(QImage(file).size(), stored);
    // A picture of one colour keeps that colour when scaled, so a single pixel shows that the
    // contents were carried over.
    QCOMPARE(QColor(QImage(file).pixel(0, 0)), QColor(Qt::darkCyan));
    // The file the user chose is left as it was.
    QFile f(source);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), sourceBytes);
    QFile::remove(file);
    QFile::remove(source);
}

void Test3DViewManager::pictureCancelled_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("icon");

    // Style -1 stands for closing the first dialog. An empty file or icon name stands for closing
    // the second one.
    QTest::newRow("style dialog closed") << -1 << QString() << QString();
    QTest::newRow("file dialog cancelled") << 1 << QString() << QString();
    QTest::newRow("icon dialog closed") << 0 << QString() << QString();
}

void Test3DViewManager::pictureCancelled()
{
    QFETCH(int, style);
    QFETCH(QString, file);
    QFETCH(QString, icon);

    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_04',1)"));
    PageSetting3DViewManagerEdit page("3D View Setting", "3D View Setting", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("1", "");
    int asked = 0;
    // Counts how often a file is asked for, so the test can tell that the file dialog opens for
    // style 1 and not after the other answers.
    setImageFileChooser([&asked, file](QWidget*, const QString&, const QString&, const QString&) {
        ++asked;
        return file;
    });
    IconStyleDlg::answerNext(style);
    IconSelectDlg::answerNext(icon);
    clickWidget(page.pictureButton());
    QCOMPARE(asked, style == 1 ? 1 : 0);
    // Wherever the user stops, the row, the canvas and the project folder must stay as they were.
    QCOMPARE(storedPicture(1), QString("3d_view_04"));
    QCOMPARE(page.lightingCanvas()->iconName(), QString("3d_view_04"));
    QVERIFY(!QFile::exists(QDir(project->projectFolder()).filePath("photo_3dView_1.png")));
}

void Test3DViewManager::pictureUnreadableStoresNothing()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_04',1)"));
    const QString text = QDir(project->appFolder()).filePath("notes.png");
    {
        // The name ends in .png but the contents are text, so the failure comes from decoding and
        // not from the file's name. The inner block closes the file before the page reads it.
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    PageSetting3DViewManagerEdit page("3D View Setting", "3D View Setting", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("1", "");
    setImageFileChooser([text](QWidget*, const QString&, const QString&, const QString&) { return text; });
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);
    IconStyleDlg::answerNext(1);
    clickWidget(page.pictureButton());
    QCOMPARE(noticeTexts(notices), QStringList({"The picture could not be read!"}));
    // The picture is read before anything is recorded, so after a failure the old name is still in
    // the row and on the canvas.
    QCOMPARE(storedPicture(1), QString("3d_view_04"));
    QCOMPARE(page.lightingCanvas()->iconName(), QString("3d_view_04"));
    QVERIFY(!QFile::exists(QDir(project->projectFolder()).filePath("photo_3dView_1.png")));
}

void Test3DViewManager::pictureWithoutProjectFolder()
{
    QVERIFY(gl_sqlite3db.execDML("insert into tbl_3d_view_manager(icon_name,room_id) values('3d_view_04',1)"));
    PageSetting3DViewManagerEdit page("3D View Setting", "3D View Setting", nullptr);
    page.show();
    emit gl_socket.signalsPageEnter("1", "");
    setImageFileChooser([this](QWidget*, const QString&, const QString&, const QString&) { return imageA; });
    QSignalSpy notices(&gl_socket, &BroadcastSocket::signalsInformation);

    // The folder is moved away for the press only (the open database file stays usable).
    const QString folder = project->projectFolder();
    // With the folder gone the chosen picture has nowhere to be written, while the picture itself
    // can still be read from the app folder.
    QVERIFY(QDir().rename(folder, folder + ".away"));
    IconStyleDlg::answerNext(1);
    clickWidget(page.pictureButton());
    // Renamed back before the comparisons: a failed check leaves the function at once and would
    // otherwise keep the folder away from all later tests.
    QVERIFY(QDir().rename(folder + ".away", folder));

    QCOMPARE(noticeTexts(notices), QStringList({"Lose the dir named Home,please reboot the application!"}));
    QCOMPARE(storedPicture(1), QString("3d_view_04"));
    QCOMPARE(page.lightingCanvas()->iconName(), QString("3d_view_04"));
    QVERIFY(!QFile::exists(QDir(folder).filePath("photo_3dView_1.png")));
}

void Test3DViewManager::textFieldsCutWhole()
{
    char field[8];
    // Filled with 'x' and no terminator, so each text read back below depends on
    // copyPositionText() writing the terminating zero itself.
    std::memset(field, 'x', sizeof(field));
    copyPositionText(field, sizeof(field), "Lamp");
    QCOMPARE(QString::fromUtf8(field), QString("Lamp"));
    // Seven bytes fit; the third "ü" (two bytes) would be cut, so it is left out whole.
    copyPositionText(field, sizeof(field), QString::fromUtf8("aüüüü"));
    // "aüüü" takes 1 + 3 * 2 = 7 bytes and fills the field exactly, with the last byte for the
    // terminator.
    QCOMPARE(QString::fromUtf8(field), QString::fromUtf8("aüüü"));
    copyPositionText(field, sizeof(field), QString::fromUtf8("abüüüü"));
    QCOMPARE(QString::fromUtf8(field), QString::fromUtf8("abüü"));
    // "ab" and two "ü" take 2 + 2 * 2 = 6 bytes. One byte stays unused, because half of a two-byte
    // character would be invalid UTF-8.
    QCOMPARE(int(std::strlen(field)), 6);
}

void Test3DViewManager::reachableFromMenu()
{
    // The setting pages are registered before the window exists, so that the menu can open them by
    // name.
    registerSettingPages();
    project->bus();
    MainWindow window(nullptr);
    UnlockDlg::clearAnswers();
    // The answer has to be waiting before the press, since the unlock dialog is asked during the
    // call.
    UnlockDlg::answerNext("kub304");
    window.getMenuBar()->labelSetting_pressed();

    auto* menu = visiblePage<PageSetting>(window);
    QVERIFY(menu);
    SettingItem* tile = nullptr;
    for (SettingItem* t : menu->tiles()) {
        if (t->caption() == "3D View Manager")
            tile = t;
    }
    QVERIFY(tile);
    emit tile->signalsPressed();
    auto* manager = visiblePage<PageSetting3DViewManager>(window);
    QVERIFY(manager);
    QCOMPARE(manager->tiles().size(), 5);
    QCOMPARE(count("select * from tbl_3d_view_manager"), 5);

    // Index 2 is the bedroom, room 3. It has climate devices but no lights, so the editor opens on
    // the AC tab.
    emit manager->tiles().at(2)->signalsPressed();
    auto* editor = visiblePage<PageSetting3DViewManagerEdit>(window);
    QVERIFY(editor);
    QCOMPARE(editor->roomId(), 3);
    QCOMPARE(tabTexts(editor->tabBar()), QStringList({"AC", "Floor Heat"}));
    QCOMPARE(visibleCanvas(*editor), QString("ac"));
    // Makes sure that the canvas has been laid out, because a drag is clamped to the canvas size
    // and would store another place on a tiny one.
    QVERIFY(editor->acCanvas()->width() > 100);

    // A marker dragged on the page is stored for the room picture views.
    PlacementCanvas* canvas = editor->acCanvas();
    // The press is in the middle of the marker and the release at (140, 90), so the box ends at
    // (100, 50), inside the limits.
    drag(canvas, canvas->markerPosition(0) + QPoint(40, 40), QPoint(140, 90));
    QCOMPARE(storedPosition("tbl_3d_air_conditioner", "air_conditioner_no", 0, 3), QPoint(100, 50));

    // Back returns to the manager.
    window.getMenuBar()->labelBack_pressed();
    // Compares the pointers, so Back must return to the page object used before and not to a new
    // one.
    QCOMPARE(visiblePage<PageSetting3DViewManager>(window), manager);
}

// Supplies main() with a QApplication, which the widgets need. The moc output has to be included
// below because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(Test3DViewManager)
#include "tst_3d_view_manager.moc"
