#pragma once

#include "PageScheduleAC.h"

// The week schedules of one floor-heating channel.
class PageScheduleFloorHeat : public PageScheduleAC
{
    Q_OBJECT
public:
    PageScheduleFloorHeat(QString id, QString name, QWidget* parent);

public slots:
    void slotsFHScheduleEdit(schedule _schedule);

protected:
    void connectRow(ScheduleACItem* row) override;
};
