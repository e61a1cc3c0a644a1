#pragma once

#include "shell/DynamicWidget.h"
#include "store/Records.h"

class QtMaterialLabel;

// One air-conditioner or floor-heating schedule entry as a row; a press edits it.
class ScheduleACItem : public DynamicWidget
{
    Q_OBJECT
public:
    ScheduleACItem(schedule _schedule, int unit, QWidget* parent);

    schedule record() const { return m_schedule; }
    QString temperatureText() const;
    QString timeText() const;
    QString repeatText() const;
    bool onShown() const { return m_on; }

    // The repeat text "Repeat:Sun;Mon;..." of the week days.
    static QString repeatText(unsigned char weekDays);

signals:
    void signalsACScheduleEdit(schedule _schedule);

public slots:
    void slotsPressed();
    void updateStatus();
    // The page refused the last edit: the row shows again what it showed before it.
    void revertEdit();

protected:
    bool event(QEvent* event) override;

private:
    schedule m_schedule;
    schedule m_beforeEdit;
    int m_unit;
    QtMaterialLabel* labelTemperature;
    QtMaterialLabel* labelTime;
    QtMaterialLabel* labelRepeat;
    QtMaterialLabel* labelOnOff;
    bool m_on = false;
    bool m_editing = false;
    bool m_deleteAfterEdit = false;
};
