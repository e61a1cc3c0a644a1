#pragma once

#include "shell/MyDialog.h"
#include "shell/TileGrid.h"

#include <QList>

class QGridLayout;
class QtMaterialCanvas;
class QtMaterialGroupBox;

// A page of fixed-size tiles in a borderless box that scrolls vertically.
class TileGridPage : public MyDialog
{
    Q_OBJECT

public:
    TileGridPage(QString id, QString name, QWidget* parent);

    QGridLayout* grid() const { return m_grid; }

protected:
    // The grid geometry for tiles this wide; makes the grid on the first call.
    TileGrid makeGrid(int tileWidth);
    // Places the tiles row by row and gives the box the grid.
    void showTiles(const QList<QWidget*>& tiles, int columns);

    QtMaterialGroupBox* groupBox;
    QtMaterialCanvas* canvas;
    QGridLayout* m_grid = nullptr;
};
