#pragma once

#include <QList>

class QGridLayout;
class QWidget;

// Fixed-size tiles laid out row by row over a given width.
struct TileGrid
{
    int columns = 1;  // tiles per row, at least one
    int spacing = 0;  // horizontal spacing between and beside the columns
};

// Columns: width / tileWidth, one less when the width is an exact multiple; at least 1.
// Spacing: the free width shared out over columns + 1 gaps.
TileGrid tileGridFor(int width, int tileWidth);

// Places the tiles row by row from (0, 0) and gives stretch 1 to the first column right of
// the first row's tiles and to the first row below the tiles only, so they stay packed
// at the top left. Stretch left on other rows and columns by an earlier call is removed.
void placeTiles(QGridLayout* grid, const QList<QWidget*>& tiles, int columns);

// Only the stretch part of placeTiles, for pages that place their tiles themselves.
void stretchTiles(QGridLayout* grid, int count, int columns);
