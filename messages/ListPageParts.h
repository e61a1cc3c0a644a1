#pragma once

// What the log and message pages share: their icon buttons, the red text buttons of
// selection mode, the filter grids and deleting listed rows.

#include <QGridLayout>
#include <QList>
#include <QString>

class QWidget;
class QtMaterialFlatButton;
class QtMaterialLabel;

// A 40 x 40 label showing the picture scaled, used as a button.
QtMaterialLabel* createIconLabel(const QString& picture, const QString& toolTip, QWidget* parent);
// A raised button in rgb(227,81,81), 200 pixels wide, hidden.
QtMaterialFlatButton* createSelectionButton(const QString& text, QWidget* parent);
// A grid without size constraint, spacing 20.
QGridLayout* spacedGrid();
// The bottom strip: cancel, delete icon, select all; stretch on row 1.
QGridLayout* selectionStrip(QtMaterialFlatButton* cancel, QtMaterialLabel* remove, QtMaterialFlatButton* selectAll);

// Deletes the rows of table with these ids in one transaction; false (nothing deleted) when
// a statement failed.
bool deleteRowsById(const QString& table, const QList<int>& ids);
