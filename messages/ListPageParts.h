#pragma once

// Pieces the log and message pages share: their icon buttons, the red text buttons of
// selection mode, the row list's grid and deleting listed rows.

#include <QGridLayout>
#include <QList>
#include <QString>

class QWidget;
class QtMaterialFlatButton;
class QtMaterialGroupBox;
class QtMaterialLabel;

// A 40 x 40 label showing the picture scaled, used as a button.
QtMaterialLabel* createIconLabel(const QString& picture, const QString& toolTip, QWidget* parent);
// A raised button in rgb(227,81,81), 200 pixels wide, hidden.
QtMaterialFlatButton* createSelectionButton(const QString& text, QWidget* parent);
// The bottom strip: cancel, delete icon, select all; stretch on row 1.
QGridLayout* selectionStrip(QtMaterialFlatButton* cancel, QtMaterialLabel* remove, QtMaterialFlatButton* selectAll);

// Takes the given rows out of the list box and deletes them once the current event is done,
// and gives the list box an empty grid (spacing 20, no size constraint) for the new rows.
template <class Row>
QGridLayout* freshRowGrid(QtMaterialGroupBox* box, const QList<Row*>& rows);
QGridLayout* freshRowGridOf(QtMaterialGroupBox* box, const QList<QWidget*>& rows);

template <class Row>
QGridLayout* freshRowGrid(QtMaterialGroupBox* box, const QList<Row*>& rows)
{
    QList<QWidget*> widgets;
    widgets.reserve(rows.size());
    for (Row* row : rows)
        widgets.append(row);
    return freshRowGridOf(box, widgets);
}

// Deletes the rows of table with these ids in one transaction; false (nothing deleted) when
// a statement failed.
bool deleteRowsById(const QString& table, const QList<int>& ids);
