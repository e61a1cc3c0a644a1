#pragma once

#include "shell/MyDialog.h"

class QGridLayout;
class QtMaterialGroupBox;
class DetailItem;

// The air conditioners or floor-heating channels of one room that keep schedules, one row each;
// a row opens the schedule page of its device.
class PageScheduleDetail : public MyDialog
{
    Q_OBJECT
public:
    PageScheduleDetail(QString id, QString name, QWidget* parent);
    ~PageScheduleDetail() override;

    void updatelist();
    static bool isACSchedule(int type, float version);
    static bool isFHSchedule(int type, float version);

    // Test seam: the rows in grid order.
    QList<DetailItem*> rows() const;

public slots:
    void slotsPageEnter(QString roomId, QString type);

private slots:
    void slotsItemChanged(QString channel_name, int subnet_id, int device_id, int channel);

private:
    int m_roomId = 0;
    int m_scheduleType = 0;
    QtMaterialGroupBox* groupBox;
    QGridLayout* grid = nullptr;
};
