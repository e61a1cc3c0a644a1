/*
 * Builds the widgets and grids that the schedule pages share and arranges them on a page. A grid
 * from createRowGrid is filled with rows by the caller and then closed by installRowGrid, which
 * hands it to the box.
 */
#include "SchedulePageParts.h"

#include <QPixmap>

#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialLabel.h"

QtMaterialLabel* createPageIcon(const QString& picture, const QString& toolTip, QWidget* parent)
{
    auto* label = new QtMaterialLabel("", parent);
    label->setFixedSize(36, 36);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(picture));
    label->setToolTip(toolTip);
    return label;
}

QtMaterialGroupBox* createRowBox(QWidget* parent, QtMaterialCanvas** canvas)
{
    auto* box = new QtMaterialGroupBox("", nullptr);
    box->setStyleSheet("QGroupBox{border:none;}");
    *canvas = new QtMaterialCanvas(parent);
    (*canvas)->setWidget(box);
    (*canvas)->setWidgetResizable(true);
    return box;
}

QGridLayout* createRowGrid()
{
    auto* grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    return grid;
}

void layOutSchedulePage(QWidget* page, QWidget* refreshing, QWidget* icon, QWidget* control, QWidget* refresh,
                        QWidget* canvas)
{
    QGridLayout* left = createRowGrid();
    left->addWidget(icon, 0, 0);
    left->addWidget(control, 0, 1);
    // Column 2 stays empty and takes the spare width, which keeps icon and control together at the
    // left.
    left->setColumnStretch(2, 1);
    left->setRowStretch(1, 1);

    QGridLayout* header = createRowGrid();
    header->addLayout(left, 0, 0);
    header->addWidget(refresh, 0, 1, Qt::AlignRight);
    header->setRowStretch(1, 1);

    QGridLayout* grid = new QGridLayout(page);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(refreshing, 0, 0);
    grid->addLayout(header, 1, 0);
    grid->addWidget(canvas, 2, 0);
    grid->setRowStretch(2, 1);
}

void installRowGrid(QGridLayout* grid, int rows, QWidget* box)
{
    grid->setRowStretch(rows, 1);
    // A grid kept from an earlier build already belongs to box. Setting it the first time gives
    // box ownership of the grid and parents its widgets.
    if (box->layout() != grid)
        box->setLayout(grid);
}
