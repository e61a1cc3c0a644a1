#pragma once

#include "shell/MyDialog.h"

#include <QList>

class QGridLayout;
class QtMaterialDateTimeEdit;
class QtMaterialFlatButton;
class QtMaterialLabel;
class RowListView;

// What the log and message pages share: the time range edits, the export label, the row list
// and the two-step delete with its cancel and select-all buttons.
class ListPage : public MyDialog
{
    Q_OBJECT

public:
    QtMaterialDateTimeEdit* startEdit() const { return dateTimeEditStart; }
    QtMaterialDateTimeEdit* endEdit() const { return dateTimeEditEnd; }
    QtMaterialLabel* exportLabel() const { return labelExport; }
    QtMaterialLabel* deleteLabel() const { return labelDelete; }
    QtMaterialFlatButton* cancelButton() const { return pushButtonCancel; }
    QtMaterialFlatButton* selectAllButton() const { return pushButtonSelectAll; }

signals:
    void signalsLogsChecked(bool checked);
    void signalsLogsVisible(bool visible);

protected:
    ListPage(QString id, QString name, QWidget* parent);

    // Creates the range edits, the export label and the selection strip around the row list.
    void createParts(RowListView* list);
    // The filters beside the export label, the row list below and the selection strip under it.
    void layOutParts(QGridLayout* filters);
    // Sets the range to the last seven days, then follows the range edits and page entry.
    void startRange();
    void resetRange();
    void hideSelection();
    // Asks before deleting; true when the user agreed.
    bool confirmDelete(const QString& question);

    // Rebuilds the row list from the filters.
    virtual void updatelist() = 0;
    // On page entry, before the range is reset.
    virtual void resetFilters() {}
    // The second press of delete: deletes the ticked rows.
    virtual void deleteTicked() = 0;

    QtMaterialDateTimeEdit* dateTimeEditStart;
    QtMaterialDateTimeEdit* dateTimeEditEnd;
    QtMaterialLabel* labelExport;
    RowListView* rowList;
    QtMaterialFlatButton* pushButtonCancel;
    QtMaterialLabel* labelDelete;
    QtMaterialFlatButton* pushButtonSelectAll;

protected slots:
    void dateTimeChanged();
    void slotsPageEnter();
    virtual void labelExport_pressed() = 0;
    void labelDelete_pressed();
    void pushButtonCancel_clicked();
    void pushButtonSelectAll_clicked();
};
