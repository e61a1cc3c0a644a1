/*
 * Builds a scrolling page whose tiles sit in one grid that is kept for the life of the page. A
 * subclass calls makeGrid() first, creates its tiles, and passes them with the column count to
 * showTiles(); before makeGrid() the grid pointer is still null.
 */
#include "settings/TileGridPage.h"

#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "store/StoreGlobals.h"

#include <QGridLayout>
#include <QVBoxLayout>

TileGridPage::TileGridPage(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent)
{
    groupBox = new QtMaterialGroupBox("", nullptr);
    groupBox->setStyleSheet("QGroupBox{border:none;}");
    canvas = new QtMaterialCanvas(Qt::Vertical, this);
    canvas->setWidget(groupBox);
    canvas->setWidgetResizable(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(canvas);
}

TileGrid TileGridPage::makeGrid(int tileWidth)
{
    const TileGrid geometry = tileGridFor(screen_cx, tileWidth);
    // Spacing is fixed by the first call; a later call with another width only returns new
    // geometry.
    if (!m_grid) {
        m_grid = new QGridLayout;
        m_grid->setSizeConstraint(QLayout::SetNoConstraint);
        m_grid->setHorizontalSpacing(geometry.spacing);
        m_grid->setVerticalSpacing(20);
    }
    return geometry;
}

void TileGridPage::showTiles(const QList<QWidget*>& tiles, int columns)
{
    placeTiles(m_grid, tiles, columns);
    if (groupBox->layout() != m_grid)
        groupBox->setLayout(m_grid);
}
