/*
 * Checks how tiles are sized up and placed in a grid. tileGridFor turns a width and a tile size
 * into a column count and the gap between tiles; placeTiles then fills a QGridLayout row by row
 * and gives the stretch to the column and row just past the tiles, which keeps them packed at the
 * top left. Both tests take their cases from the _data function of the same name.
 */
#include <QGridLayout>
#include <QWidget>
#include <QtTest>

#include "shell/TileGrid.h"

class TestTileGrid : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");
        // Home strip: screen width less the 128 px shortcut column, 300 px room tiles.
        QTest::newRow("strip 1920") << 1920 - 128 << 300 << 5 << 48;
        // 1152 px hold three whole tiles and leave 252 px, shared by the four gaps beside and
        // between them: 63 each.
        QTest::newRow("strip 1280") << 1280 - 128 << 300 << 3 << 63;
        // 900 px would hold three tiles with no gap at all, so one is dropped: 300 px over three
        // gaps give 100.
        QTest::newRow("strip 1028 exact multiple") << 1028 - 128 << 300 << 2 << 100;
        // Home page category tiles, 192 px.
        QTest::newRow("home 1280") << 1280 << 192 << 6 << 18;
        QTest::newRow("home 1366") << 1366 << 192 << 7 << 2;
        // Ten tiles would fill 1920 px, so nine are used; the remaining 192 px over ten gaps are
        // rounded down to 19.
        QTest::newRow("home 1920 exact multiple") << 1920 << 192 << 9 << 19;
        QTest::newRow("home 2048") << 2048 << 192 << 10 << 11;
        QTest::newRow("home 2560") << 2560 << 192 << 13 << 4;
        // Narrow screens keep one column.
        QTest::newRow("narrow") << 100 << 192 << 1 << 0;
        // The column count stays at 1 and the gap at 0, even where the tile is as wide as the
        // space or wider.
        QTest::newRow("one tile wide") << 192 << 192 << 1 << 0;
        QTest::newRow("no width") << 0 << 300 << 1 << 0;
    }

    void geometry()
    {
        QFETCH(int, width);
        QFETCH(int, tile);
        QFETCH(int, columns);
        QFETCH(int, spacing);
        const TileGrid grid = tileGridFor(width, tile);
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.spacing, spacing);
    }

    void stretch_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("stretchColumn");
        QTest::addColumn<int>("stretchRow");
        QTest::newRow("ten tiles, nine columns") << 10 << 9 << 9 << 2;
        QTest::newRow("ten tiles, ten columns") << 10 << 10 << 10 << 1;
        // With fewer tiles than columns the stretch follows the last tile, at column 10, and not
        // the last possible column.
        QTest::newRow("ten tiles, thirteen columns") << 10 << 13 << 10 << 1;
        QTest::newRow("ten tiles, six columns") << 10 << 6 << 6 << 2;
        QTest::newRow("three rooms, five columns") << 3 << 5 << 3 << 1;
        QTest::newRow("seven rooms, five columns") << 7 << 5 << 5 << 2;
        QTest::newRow("full first row") << 5 << 5 << 5 << 1;
        QTest::newRow("no tiles") << 0 << 5 << 0 << 0;
    }

    void stretch()
    {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(int, stretchColumn);
        QFETCH(int, stretchRow);
        QWidget host;
        auto* grid = new QGridLayout(&host);
        QList<QWidget*> tiles;
        for (int i = 0; i < count; ++i)
            tiles.append(new QWidget);
        // An earlier fill leaves stretch behind that must not survive.
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(4, 1);
        placeTiles(grid, tiles, columns);
        // A QGridLayout does not shrink, so the loops also pass over the rows and columns left
        // from the earlier stretch and find them reset.
        for (int c = 0; c < grid->columnCount(); ++c)
            QCOMPARE(grid->columnStretch(c), c == stretchColumn ? 1 : 0);
        for (int r = 0; r < grid->rowCount(); ++r)
            QCOMPARE(grid->rowStretch(r), r == stretchRow ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            int row, column, rs, cs;
            grid->getItemPosition(grid->indexOf(tiles.at(i)), &row, &column, &rs, &cs);
            // With ten tiles in nine columns, index 9 lands in row 1, column 0.
            QCOMPARE(row, i / columns);
            QCOMPARE(column, i % columns);
        }
    }
};

QTEST_MAIN(TestTileGrid)
#include "tst_tile_grid.moc"
