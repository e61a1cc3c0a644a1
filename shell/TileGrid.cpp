/*
 * Works out how many fixed-width tiles fit in a row, then places them in a grid whose first empty
 * row and column take up the slack.
 */
#include "TileGrid.h"

#include <QGridLayout>
#include <QWidget>

TileGrid tileGridFor(int width, int tileWidth)
{
    TileGrid grid;
    if (tileWidth <= 0)
        return grid;
    int n = width / tileWidth;
    // Width 400 with tiles of 100 would give 4 columns and no gaps; it becomes 3, leaving 100 free
    // and a spacing of 100 / 4 = 25.
    if (n > 0 && width % tileWidth == 0)
        --n;
    grid.columns = n < 1 ? 1 : n;
    const int free = width - tileWidth * grid.columns;
    grid.spacing = free > 0 ? free / (grid.columns + 1) : 0;
    return grid;
}

void stretchTiles(QGridLayout* grid, int count, int columns)
{
    if (columns < 1)
        columns = 1;
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnStretch(c, 0);
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowStretch(r, 0);
    const int firstRowTiles = count < columns ? count : columns;
    // Rounds up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows, so row 3 is the first empty one.
    const int rows = (count + columns - 1) / columns;
    grid->setColumnStretch(firstRowTiles, 1);
    grid->setRowStretch(rows, 1);
}

void placeTiles(QGridLayout* grid, const QList<QWidget*>& tiles, int columns)
{
    if (columns < 1)
        columns = 1;
    int row = 0;
    int column = 0;
    for (QWidget* tile : tiles) {
        grid->addWidget(tile, row, column);
        if (++column == columns) {
            column = 0;
            ++row;
        }
    }
    stretchTiles(grid, tiles.size(), columns);
}
