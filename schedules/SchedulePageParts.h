#pragma once

// What the schedule pages share: the header pictures, the row list in its canvas and the
// rebuild of the row grid.

#include <QGridLayout>
#include <QList>
#include <QTimer>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "link/PendingCommands.h"

class QtMaterialCanvas;
class QtMaterialGroupBox;
class QtMaterialLabel;

// A 36 x 36 label showing the picture scaled, with its tool tip.
QtMaterialLabel* createPageIcon(const QString& picture, const QString& toolTip, QWidget* parent);
// A borderless box for the rows inside a resizable canvas of parent.
QtMaterialGroupBox* createRowBox(QWidget* parent, QtMaterialCanvas** canvas);
// The refresh strip on top, then the icon and control on the left with the refresh label on the
// right, then the canvas taking the rest.
void layOutSchedulePage(QWidget* page, QWidget* refreshing, QWidget* icon, QWidget* control, QWidget* refresh,
                        QWidget* canvas);

// The rows of type Row that layout holds, in its order.
template <class Row>
QList<Row*> rowsInLayout(const QWidget* box, const QLayout* layout)
{
    QList<Row*> result;
    if (!layout)
        return result;
    for (Row* row : box->findChildren<Row*>()) {
        if (layout->indexOf(row) >= 0)
            result.append(row);
    }
    std::sort(result.begin(), result.end(), [layout](Row* a, Row* b) { return layout->indexOf(a) < layout->indexOf(b); });
    return result;
}

// A new grid without size constraint, spacing 20.
QGridLayout* createRowGrid();

// Takes the rows of type Row out of grid (they are deleted later); a new grid when there is none.
template <class Row>
QGridLayout* clearRowGrid(QGridLayout* grid, QWidget* box)
{
    if (!grid)
        return createRowGrid();
    for (Row* row : box->findChildren<Row*>()) {
        grid->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    return grid;
}

// The stretch below the rows; box takes grid if it has not yet.
void installRowGrid(QGridLayout* grid, int rows, QWidget* box);

// The request sent now, after progress, is the first of the next step's ten sends: the count
// starts again at one and a running timer starts again, so that the rest follow one a tick.
inline void restartTries(quint8& tries, QTimer& timer, int ms)
{
    tries = 1;
    if (timer.isActive())
        timer.start(ms);
}

// The schedule a write reaches, as its frames name it: entry `number` of one light channel
// (1-based), or of one air-conditioner or floor-heating unit (the write sub-command and the
// bus channel, 0-based).
inline CommandTarget lightScheduleTarget(int subnet, int device, int channel, int number)
{
    return {subnet, device, CommandTarget::LightSchedule, (channel & 0xFF) << 8 | (number & 0xFF)};
}
inline CommandTarget climateScheduleTarget(int subnet, int device, unsigned char writeCommand, int busChannel,
                                           int number)
{
    return {subnet, device, CommandTarget::ClimateSchedule,
            writeCommand << 16 | (busChannel & 0xFF) << 8 | (number & 0xFF)};
}
