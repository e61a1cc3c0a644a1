/*
 * Exercises the home page through its widgets: tapping the category tiles, resizing, scrolling
 * with the arrows and filling the room strip from the database. A test first builds a
 * TileTestDatabase and then the PageHome, so the page and the helpers work on the same tables
 * through gl_sqlite3db. What a tap asks for is observed on the global gl_socket, whose
 * signalsPageIdChanged carries the page to open; the rest is read from the layouts. screen_cx is a
 * global shared by the tests: it is set before the first one, and the scrolling test puts it back
 * when it reaches its end.
 */
#include <QGridLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "../tiles/TileTestDatabase.h"
#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "operate/PageHome.h"
#include "operate/ScrollCues.h"
#include "material/QtMaterialIconButton.h"
#include "material/QtMaterialStyle.h"
#include "shell/HomeManagerItem.h"
#include "shell/ManagerItem.h"
#include "shell/SettingItem.h"
#include "support/SentClicks.h"

namespace {

void click(QWidget* w)
{
    sendClick(w);
}

// Rooms go on floor 1 of region 1, so a test decides what the room's title is made of by inserting
// or leaving out those two rows.
void addRoom(int roomId, const QString& name)
{
    gl_sqlite3db.execDML("insert into tbl_room(room_id,room_name,icon_name,floor_id,region_id) values(?,?,?,1,1)",
                         {roomId, name, "room_1"});
}

// Room tiles in the strip's grid (replaced ones are taken out of it at once).
int roomTiles(PageHome& page)
{
    QLayout* grid = page.homeStrip()->roomContainer()->layout();
    int n = 0;
    // The grid check in the condition makes a strip without a layout count as zero tiles. Spacer
    // items have no widget, and the cast of a null pointer counts as zero too.
    for (int i = 0; grid && i < grid->count(); ++i)
        n += qobject_cast<ManagerItem*>(grid->itemAt(i)->widget()) ? 1 : 0;
    return n;
}

} // namespace

class TestPageHome : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so pages are built for a 1920 px screen
    // unless a test sets another width.
    void initTestCase() { screen_cx = 1920; }

    void categoryTilesOpenTheirPages()
    {
        TileTestDatabase db({"tbl_room", "tbl_region", "tbl_floor", "tbl_message_log", "tbl_message"});
        PageHome page("Home", "Home", nullptr);
        // The page's empty form.
        QCOMPARE(page.objectName(), QString("PageHome"));
        QCOMPARE(page.windowTitle(), QString("Dialog"));
        // findChildren follows the order of the child list, so tiles.last() further down is the
        // "RUR" tile only while the page creates its tiles in caption order.
        const QList<SettingItem*> tiles = page.findChildren<SettingItem*>();
        QCOMPARE(tiles.size(), 10);
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy spy(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        QStringList opened;
        for (const QString& caption : PageHome::categoryCaptions()) {
            SettingItem* tile = nullptr;
            for (SettingItem* t : tiles)
                if (t->caption() == caption)
                    tile = t;
            QVERIFY(tile);
            // Waiting for one more page change per tile keeps clicks and signals in step. A tile
            // that emitted twice would show up as an extra entry in the opened list.
            const int before = spy.count();
            // Rows below the 600 px page height are scrolled into view before the click, which
            // lands at (96, 96), the middle of a 192 px tile.
            page.findChild<QtMaterialCanvas*>()->ensureWidgetVisible(tile, 0, 0);
            QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(96, 96));
            // The canvas's kinetic scrolling may hold a press back for a moment.
            QTRY_COMPARE(spy.count(), before + 1);
        }
        // A category passes its caption both as page and as title and leaves the last two
        // arguments empty; a room, tested further down, fills them.
        for (const QList<QVariant>& args : spy) {
            opened << args.at(0).toString();
            QCOMPARE(args.at(1).toString(), args.at(0).toString());
            QCOMPARE(args.at(2).toString(), QString());
            QCOMPARE(args.at(3).toString(), QString());
        }
        QCOMPARE(opened, QStringList({"Lighting", "AC", "Floor Heat", "Security", "Energy Meter", "Moods",
                                      "Weather Station", "Health Sensor", "Water Manager", "RUR"}));

        // A 1920 px screen but an 800 px page: three whole tiles a row (none cut off), "RUR"
        // alone at row 3, column 0.
        QGridLayout* grid = page.categoryGrid();
        int row, column, rs, cs;
        // The tenth tile has index 9: with three columns 9 / 3 = 3 and 9 % 3 = 0.
        grid->getItemPosition(grid->indexOf(tiles.last()), &row, &column, &rs, &cs);
        QCOMPARE(row, 3);
        QCOMPARE(column, 0);
        // QRect::right() is left + width - 1, so a tile that ends exactly at the edge still passes
        // and one cut off by a single pixel fails.
        for (SettingItem* t : tiles)
            QVERIFY(t->geometry().right() < grid->parentWidget()->width());

        // As wide as the screen: nine tiles in row 0, "RUR" alone at row 1, column 0.
        page.resize(1920, 1080);
        QCOMPARE(page.width(), 1920);
        // Asked right after the resize, so the grid has to be refilled by then. The same tile
        // pointers are looked up again: the page must move its tiles, as indexOf would not find a
        // replaced one.
        grid->getItemPosition(grid->indexOf(tiles.last()), &row, &column, &rs, &cs);
        QCOMPARE(row, 1);
        QCOMPARE(column, 0);
    }

    void categoryTilesTellTheyScroll_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1024x600") << QSize(1024, 600);
    }

    // An arrow at an end of the category tiles shows while more tiles lie beyond it, covers no
    // tile's picture or caption, and a press on it scrolls that way.
    void categoryTilesTellTheyScroll()
    {
        QFETCH(QSize, screen);
        TileTestDatabase db({"tbl_room", "tbl_region", "tbl_floor", "tbl_message_log", "tbl_message"});
        // Both globals are set before the page is built, so its constructor already sees the
        // screen under test.
        screen_cx = screen.width();
        screen_cy = screen.height();
        PageHome page("Home", "Home", nullptr);
        // The page area of the main window: the screen less the menu bar and the message bar.
        page.resize(screen - QSize(0, 230));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QtMaterialCanvas* area = page.categoryArea();
        QScrollBar* bar = area->verticalScrollBar();
        const ScrollCues* cues = page.categoryCues();
        // Holds in both directions: an arrow that stays on at its end of the range fails just like
        // one that is missing.
        const auto told = [&] {
            return cues->before()->isVisible() == (bar->value() > bar->minimum())
                && cues->after()->isVisible() == (bar->value() < bar->maximum());
        };
        const auto coverNothing = [&] {
            const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(Material::FontBody1));
            for (SettingItem* tile : page.findChildren<SettingItem*>()) {
                const int w = tile->width();
                const int h = tile->height();
                const int text = metrics.horizontalAdvance(tile->caption());
                // These rectangles repeat where a tile paints its picture and caption and must
                // change with that painting. For a 192 px square tile the picture is at (32, 17),
                // 128 px each way, and the caption starts at y 161.
                const QRect shown[] = {QRect((w - 128) / 2, (h - 128 - 30) / 2, 128, 128),
                                       QRect((w - text) / 2, h - 31, text, 20)};
                for (const QRect& part : shown) {
                    // Tile parts are mapped to the canvas because the arrows' geometry is compared
                    // in its coordinates; this holds as long as the arrows' parent has the same
                    // origin.
                    const QRect inArea(tile->mapTo(area, part.topLeft()), part.size());
                    for (const QWidget* arrow : {cues->before(), cues->after()}) {
                        if (arrow->isVisible() && arrow->geometry().intersects(inArea))
                            return false;
                    }
                }
            }
            return true;
        };
        QTRY_VERIFY(told());
        QVERIFY(coverNothing());
        // Makes sure that the loop below presses at least once on the small screen, where the page
        // is only 370 px high; otherwise the test could pass without scrolling.
        if (screen.height() == 600)
            QVERIFY(cues->after()->isVisible());

        // Down a row at a time to the end, and back.
        for (int presses = 0; cues->after()->isVisible(); ++presses) {
            // Ends the loop with a failure if the arrow never hides.
            QVERIFY(presses < 10);
            const int before = bar->value();
            QTest::mouseClick(cues->after(), Qt::LeftButton);
            // The scroll may take time, so the test waits for the first movement only. The arrows
            // must then agree with the bar at once, even if it is still moving.
            QTRY_VERIFY(bar->value() > before);
            QVERIFY(told());
            QVERIFY(coverNothing());
        }
        // The loop ends when the lower arrow hides; this catches an arrow that hides before the
        // end is reached.
        QCOMPARE(bar->value(), bar->maximum());
        // Where all tiles fit, the range is empty and there is no way back to test.
        if (bar->maximum() > bar->minimum()) {
            QVERIFY(cues->before()->isVisible());
            QTest::mouseClick(cues->before(), Qt::LeftButton);
            QTRY_VERIFY(bar->value() < bar->maximum());
            QVERIFY(told());
        }
        screen_cx = 1920;
    }

    void stripReloadsOnEntryAndProjectChange()
    {
        TileTestDatabase db({"tbl_room", "tbl_region", "tbl_floor", "tbl_message_log", "tbl_message"});
        PageHome page("Home", "Home", nullptr);
        QCOMPARE(roomTiles(page), 0);

        addRoom(1, "Kitchen");
        // The page has not been shown yet: a project change reloads the strip even while it is
        // hidden, unlike the page entry below.
        emit gl_socket.signalsProjectStateChanged("Home");
        QCOMPARE(roomTiles(page), 1);

        // Entering a hidden page changes nothing.
        addRoom(2, "Hall");
        emit gl_socket.signalsPageEnter("", "");
        QCOMPARE(roomTiles(page), 1);

        page.show();
        emit gl_socket.signalsPageEnter("", "");
        // Two and not three: the reload replaces the Kitchen tile instead of adding a second one
        // beside it.
        QCOMPARE(roomTiles(page), 2);
    }

    void roomTileOpensTheRoom()
    {
        TileTestDatabase db({"tbl_room", "tbl_region", "tbl_floor", "tbl_message_log", "tbl_message"});
        gl_sqlite3db.execDML("insert into tbl_region(region_id,region_name) values(1,'North')");
        addRoom(4, "Kitchen");
        PageHome page("Home", "Home", nullptr);
        page.homeStrip()->updatelist();
        QSignalSpy spy(&gl_socket, &BroadcastSocket::signalsPageIdChanged);
        page.homeStrip()->slotsEdit(1, 4);
        // Region, floor and room name are joined with hyphens: "North", nothing and "Kitchen" give
        // "North--Kitchen".
        QCOMPARE(spy.count(), 1);
        // The floor row is missing: an empty middle part.
        QCOMPARE(spy.at(0), QList<QVariant>({"Operate Room", "North--Kitchen", "4", "1"}));

        // Id 99 has no row, so no page is opened and the count stays at 1.
        page.homeStrip()->slotsEdit(1, 99);  // a room deleted meanwhile
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestPageHome)
#include "tst_page_home.moc"
