/*
 * Adapts the air-conditioner schedule page to floor heating by handing PageScheduleAC other
 * sub-commands, another key format and other texts, and by routing row edits through its own slot
 * to writeRowEdit().
 */
#include "PageScheduleFloorHeat.h"

#include "ScheduleACItem.h"
#include "ScheduleCodec.h"

PageScheduleFloorHeat::PageScheduleFloorHeat(QString id, QString name, QWidget* parent)
    : PageScheduleAC(id, name, parent,
                     Kind{ScheduleCodec::kReadFloorHeat, ScheduleCodec::kWriteFloorHeat, "%d_%d_%d_fh_schedule",
                          "PageScheduleFloorHeat", tr("FH Schedule"), tr("Refresh FH Schedules")})
{
}

void PageScheduleFloorHeat::slotsFHScheduleEdit(schedule _schedule)
{
    writeRowEdit(_schedule);
}

void PageScheduleFloorHeat::connectRow(ScheduleACItem* row)
{
    connect(row, &ScheduleACItem::signalsACScheduleEdit, this, &PageScheduleFloorHeat::slotsFHScheduleEdit);
}
