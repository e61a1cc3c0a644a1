#pragma once

#include <QList>
#include <functional>

#include "shell/MyDialog.h"
#include "store/Records.h"

class QtMaterialCheckBox;
class QtMaterialFlatButton;
class QtMaterialIconButton;
class QtMaterialLabel;
class QtMaterialLineEdit;

// Edits one air-conditioner or floor-heating schedule entry (fixed time of day), or makes a new one.
class ACScheduleDlg : public MyDialog
{
    Q_OBJECT
public:
    explicit ACScheduleDlg(QWidget* parent = nullptr);
    ~ACScheduleDlg() override;

    void initDlgCtrl();
    // The free schedule number, -1 when the list is full.
    int getScheduleNO() const;
    int exec() override;

    schedule m_schedule{};
    QList<schedule> m_list;
    int m_unit = 0;
    int m_maxCount = 64;
    bool m_edit = false;
    int m_state = 0;

    // Test seam: when set, exec() runs this instead of the modal loop.
    static void setExecHook(std::function<int(ACScheduleDlg&)> hook);

    QtMaterialLineEdit* temperatureEdit() const { return lineEditTemperature; }
    QtMaterialLineEdit* hourEdit() const { return lineEditHour; }
    QtMaterialLineEdit* minuteEdit() const { return lineEditMinute; }
    QtMaterialCheckBox* dayBox(int bit) const; // bit 0 Sunday .. 6 Saturday
    QtMaterialLabel* onOffLabel() const { return labelOnOff; }
    QtMaterialLabel* unitLabel() const { return labelUnit; }
    QtMaterialFlatButton* addButton() const { return pushButtonAdd; }
    QtMaterialFlatButton* updateButton() const { return pushButtonUpdate; }
    QtMaterialFlatButton* deleteButton() const { return pushButtonDelete; }

public slots:
    void textChanged(QString text);
    void editingFinished();
    void pushButtonAddSchedule_clicked();
    void pushButtonUpdateSchedule_clicked();
    void pushButtonDeleteSchedule_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFromControls(unsigned char action);
    void showState();

    QtMaterialIconButton* pushButtonClose;
    QtMaterialLabel* labelUnit;
    QtMaterialLineEdit* lineEditTemperature;
    QtMaterialLineEdit* lineEditHour;
    QtMaterialLineEdit* lineEditMinute;
    QtMaterialCheckBox* checkBoxDays[7]; // MON .. SUN as shown
    QtMaterialLabel* labelOnOff;
    QtMaterialFlatButton* pushButtonAdd;
    QtMaterialFlatButton* pushButtonUpdate;
    QtMaterialFlatButton* pushButtonDelete;
};
