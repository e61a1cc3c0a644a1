/*
 * Declares the page that edits a mood and captures device states for it. The two ids and the
 * existing flag, set on page entry, steer what the save steps write. Name, icon name and ticks
 * live in the widgets until Save reads them, while free commands and a pending gallery picture are
 * held as members.
 */
#pragma once

#include <QImage>
#include <QList>

#include "shell/MyDialog.h"
#include "store/Records.h"

class ManagerItem;
class QtMaterialCheckBox;
class QtMaterialFlatButton;
class QtMaterialLabel;
class QtMaterialLineEdit;
class SetupPageForm;

// "Moods Information": a mood's name, picture, the device groups of the room whose present
// states it captures on Save, and the way to its free commands.
class PageSettingRoomManagerMoodsInformation : public MyDialog
{
    Q_OBJECT

public:
    PageSettingRoomManagerMoodsInformation(QString id, QString name, QWidget* parent = nullptr);
    ~PageSettingRoomManagerMoodsInformation() override;

    // The values index the picture and checkbox arrays, and GroupCount gives their size. Light
    // must stay first and the climate groups in this order, because their device number is the
    // value minus 1.
    enum Group { Light, Ac1, Ac2, FloorHeat1, FloorHeat2, GroupCount };

    int roomId() const { return room_id; }
    int moodId() const { return mood_id; }
    bool moodExists() const { return existing; }
    const QList<diyCommand>& commands() const { return diyCommands; }
    QtMaterialLineEdit* nameEdit() const { return lineEditMoodName; }
    ManagerItem* pictureTile() const { return itemMoodIcon; }
    QtMaterialCheckBox* checkBox(Group group) const { return checkBoxes[group]; }
    QtMaterialLabel* devicePicture(Group group) const { return pictures[group]; }
    QtMaterialFlatButton* saveButton() const { return pushButtonSave; }
    QtMaterialFlatButton* selectButton() const { return pushButtonExtraDiyCommand; }

    void updatelist();

public slots:
    // Expects "mood-room" in the first text; a number above 0 in the second reloads the form.
    void slotsPageEnter(QString mood_room_Id, QString resetPage);
    // Meant to be fired by one of the boxes, as it identifies the group by its sender.
    void checkBoxAddDevicesInCurrentState_toggled(bool checked);
    void slotsIconEdit(QString iconName);
    void pushButtonExtraDiyCommand_clicked();
    void pushButtonSave_clicked();
    void slotsPageRemoveMoodsInformation();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // This and the two capture methods return false on a database failure and leave the rollback
    // to the transaction in Save.
    bool storeMood(const QString& name, const QString& picture);
    bool captureLights();
    bool captureClimate(int airConditionerNo);

    int room_id = 0;
    int mood_id = 0;
    // True once the mood has a stored row, whether found on entry or written by Save.
    bool existing = false;
    // Reloaded on each page entry and written back by Save, where a non-empty list can stand in
    // for a ticked group.
    QList<diyCommand> diyCommands;
    QImage pendingPicture; // a gallery picture chosen, written on Save

    QtMaterialFlatButton* pushButtonSave;
    QtMaterialLineEdit* lineEditMoodName;
    ManagerItem* itemMoodIcon;
    QtMaterialLabel* pictures[GroupCount];
    QtMaterialCheckBox* checkBoxes[GroupCount];
    QtMaterialFlatButton* pushButtonExtraDiyCommand;
    SetupPageForm* ui;
};
