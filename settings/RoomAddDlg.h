#pragma once

#include "shell/MyDialog.h"

class QtMaterialComboBox;
class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLineEdit;

// Adds one room: an existing or new region, an existing or new floor of it, and the room's
// name. Missing regions and floors are created with the room, all in one transaction.
class RoomAddDlg : public MyDialog
{
    Q_OBJECT

public:
    explicit RoomAddDlg(QWidget* parent = nullptr);
    ~RoomAddDlg() override;

    QtMaterialComboBox* regionCombo() const { return comboBoxRegion; }
    QtMaterialComboBox* floorCombo() const { return comboBoxFloor; }
    QtMaterialLineEdit* roomNameEdit() const { return lineEditRoomName; }
    QtMaterialFlatButton* addButton() const { return pushButtonAdd; }
    QtMaterialFlatButton* cancelButton() const { return pushButtonCancel; }
    QtMaterialIconButton* closeButton() const { return pushButtonClose; }

public slots:
    void comboBoxChange(int index);
    void pushButtonAdd_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Writes region, floor and room; false when a statement failed (nothing is kept).
    bool addRoom(const QString& region, const QString& floor, const QString& room);

    QtMaterialComboBox* comboBoxRegion;
    QtMaterialComboBox* comboBoxFloor;
    QtMaterialLineEdit* lineEditRoomName;
    QtMaterialFlatButton* pushButtonCancel;
    QtMaterialFlatButton* pushButtonAdd;
    QtMaterialIconButton* pushButtonClose;
};
