#pragma once

#include "shell/MyDialog.h"

#include <QList>

class LogItem;
class QtMaterialCanvas;
class QtMaterialDateTimeEdit;
class QtMaterialFlatButton;
class QtMaterialGroupBox;
class QtMaterialLabel;

namespace Ui {
class PageLog;
}

// The "Log" page: the event log of the open project over a chosen time range, newest first,
// with the two-step delete and the spreadsheet export.
class PageLog : public MyDialog
{
    Q_OBJECT

public:
    PageLog(QString id, QString name, QWidget* parent);
    ~PageLog() override;

    QtMaterialDateTimeEdit* startEdit() const { return dateTimeEditStart; }
    QtMaterialDateTimeEdit* endEdit() const { return dateTimeEditEnd; }
    QtMaterialLabel* exportLabel() const { return labelExport; }
    QtMaterialLabel* deleteLabel() const { return labelDelete; }
    QtMaterialFlatButton* cancelButton() const { return pushButtonCancel; }
    QtMaterialFlatButton* selectAllButton() const { return pushButtonSelectAll; }
    QtMaterialGroupBox* listBox() const { return groupBox; }
    // The listed rows, top to bottom.
    QList<LogItem*> rows() const { return items; }

signals:
    void signalsLogsChecked(bool checked);
    void signalsLogsVisible(bool visible);

private slots:
    void dateTimeChanged();
    void slotsPageEnter();
    void labelExport_pressed();
    void labelDelete_pressed();
    void pushButtonCancel_clicked();
    void pushButtonSelectAll_clicked();

private:
    void updatelist();
    QString startText() const;
    QString endText() const;

    QtMaterialDateTimeEdit* dateTimeEditStart;
    QtMaterialDateTimeEdit* dateTimeEditEnd;
    QtMaterialLabel* labelExport;
    QtMaterialGroupBox* groupBox;
    QtMaterialCanvas* canvas;
    QtMaterialFlatButton* pushButtonCancel;
    QtMaterialLabel* labelDelete;
    QtMaterialFlatButton* pushButtonSelectAll;
    Ui::PageLog* ui;
    QList<LogItem*> items;
};
