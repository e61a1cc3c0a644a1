#pragma once

// What the log and message pages share: their icon buttons, the red text buttons of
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
// A grid without size constraint, spacing 20.
QGridLayout* spacedGrid();
// The bottom strip: cancel, delete icon, select all; stretch on row 1.
QGridLayout* selectionStrip(QtMaterialFlatButton* cancel, QtMaterialLabel* remove, QtMaterialFlatButton* selectAll);

// One rebuild of a page's row list. The constructor takes the old rows out of the list box
// (they are deleted once the current event is done); addRow() appends a new row below the
// others (spacing 20); finish() puts the stretch below the last row and installs the list.
// The rows lie in blocks of kBlockRows, one block per row of the list box's grid, so that
// Qt's per-sibling work stays small in a list of many thousand rows; the list box stays
// hidden while it is rebuilt, so that the rows are laid out and shown once.
class RowListRebuild
{
public:
    static const int kBlockRows = 256;

    explicit RowListRebuild(QtMaterialGroupBox* box);
    ~RowListRebuild();
    RowListRebuild(const RowListRebuild&) = delete;
    RowListRebuild& operator=(const RowListRebuild&) = delete;

    void addRow(QWidget* row);
    void finish();

private:
    QtMaterialGroupBox* m_box;
    QGridLayout* m_grid;
    QGridLayout* m_block = nullptr;
    int m_blocks = 0;
    int m_rowsInBlock = 0;
    bool m_wasVisible;
    bool m_finished = false;
};

// Deletes the rows of table with these ids in one transaction; false (nothing deleted) when
// a statement failed.
bool deleteRowsById(const QString& table, const QList<int>& ids);
