#pragma once

#include <QTimer>

#include "shell/MyDialog.h"

class QtMaterialComboBox;
class QtMaterialGroupBox;
class QtMaterialLabel;
class QGridLayout;
class RefreshingCtrl;
class ScheduleLightItem;

// The lights of one room that keep schedules, one tile each below the "All" tile, with a
// chooser of the schedule number and a refresh of every tile.
class PageScheduleLight : public MyDialog
{
    Q_OBJECT
public:
    PageScheduleLight(QString id, QString name, QWidget* parent);
    ~PageScheduleLight() override;

    void startRefresh() override;
    void updatelist();
    static bool isLightSchedule(int type, float version);

    // Test seams.
    QList<ScheduleLightItem*> tiles() const;
    QtMaterialComboBox* scheduleBox() const { return comboBox; }
    RefreshingCtrl* refreshStrip() const { return refreshingCtrl; }
    bool refreshRunning() const { return m_timer.isActive(); }

public slots:
    void slotsPageEnter(QString roomId);
    void comboBoxChange(int index);
    void finishRefresh();
    void labelRefresh_pressed();

private:
    int m_roomId = 0;
    QTimer m_timer;
    RefreshingCtrl* refreshingCtrl;
    QtMaterialComboBox* comboBox;
    QtMaterialLabel* labelRefresh;
    QtMaterialGroupBox* groupBox;
    QGridLayout* grid = nullptr;
};
