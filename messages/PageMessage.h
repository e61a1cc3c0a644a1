#pragma once

#include "shell/MyDialog.h"

#include <QList>

class MessageItem;
class QtMaterialCanvas;
class QtMaterialComboBox;
class QtMaterialDateTimeEdit;
class QtMaterialFlatButton;
class QtMaterialGroupBox;
class QtMaterialLabel;

namespace Ui {
class PageMessage;
}

// The "Message" page: the panel messages of tbl_message_log filtered by type, status, room
// and receiving time, newest first, with the two-step delete and the spreadsheet export.
class PageMessage : public MyDialog
{
    Q_OBJECT

public:
    PageMessage(QString id, QString name, QWidget* parent);
    ~PageMessage() override;

    // Values of the "any" items of the filter lists.
    static constexpr int kAnyType = 255;
    static constexpr int kAnyStatus = 255;
    static constexpr int kAnyRoom = 0;

    QtMaterialComboBox* typeList() const { return comboBoxType; }
    QtMaterialComboBox* statusList() const { return comboBoxStatus; }
    QtMaterialComboBox* roomList() const { return comboBoxRoom; }
    QtMaterialDateTimeEdit* startEdit() const { return dateTimeEditStart; }
    QtMaterialDateTimeEdit* endEdit() const { return dateTimeEditEnd; }
    QtMaterialLabel* exportLabel() const { return labelExport; }
    QtMaterialLabel* deleteLabel() const { return labelDelete; }
    QtMaterialFlatButton* cancelButton() const { return pushButtonCancel; }
    QtMaterialFlatButton* selectAllButton() const { return pushButtonSelectAll; }
    QtMaterialGroupBox* listBox() const { return groupBox; }
    // The listed rows, top to bottom.
    QList<MessageItem*> rows() const { return items; }

signals:
    void signalsLogsChecked(bool checked);
    void signalsLogsVisible(bool visible);

private slots:
    void comboBoxChange(int index);
    void dateTimeChanged();
    void slotsPageEnter();
    void labelExport_pressed();
    void labelDelete_pressed();
    void pushButtonCancel_clicked();
    void pushButtonSelectAll_clicked();

private:
    void fillFilterLists();
    void updatelist();

    QtMaterialComboBox* comboBoxType;
    QtMaterialComboBox* comboBoxStatus;
    QtMaterialComboBox* comboBoxRoom;
    QtMaterialDateTimeEdit* dateTimeEditStart;
    QtMaterialDateTimeEdit* dateTimeEditEnd;
    QtMaterialLabel* labelExport;
    QtMaterialGroupBox* groupBox;
    QtMaterialCanvas* canvas;
    QtMaterialFlatButton* pushButtonCancel;
    QtMaterialLabel* labelDelete;
    QtMaterialFlatButton* pushButtonSelectAll;
    Ui::PageMessage* ui;
    QList<MessageItem*> items;
};
