#pragma once

// "Security Zones": every security sensor of one room as a grid of sensor tiles.

#include <QList>
#include <QTimer>

#include "shell/MyDialog.h"

class QGridLayout;
class QtMaterialGroupBox;
class QtMaterialLabel;
class RefreshingCtrl;
class SecuritySensorItem;

namespace Ui {
class PageSecurityZones;
}

class PageSecurityZones : public MyDialog
{
    Q_OBJECT

public:
    PageSecurityZones(QString id, QString name, QWidget* parent);
    ~PageSecurityZones() override;

    void updatelist(int roomId);
    void startRefresh() override;

    // Test seams.
    int room() const { return roomId; }
    QList<SecuritySensorItem*> tiles() const { return items; }
    QGridLayout* grid() const { return gridLayout; }
    RefreshingCtrl* refreshStrip() const { return refreshingCtrl; }
    QtMaterialLabel* refreshButton() const { return refreshLabel; }
    bool isRefreshRunning() const { return finishTimer.isActive(); }
    // Columns and horizontal spacing of the grid for a screen width.
    static int columnsFor(int screenWidth);
    static int spacingFor(int screenWidth);

public slots:
    void slotsPageEnter(QString roomId);
    void finishRefresh();
    void labelRefresh_pressed();

private:
    qint32 roomId = 0;
    QTimer finishTimer;
    QtMaterialLabel* refreshLabel;
    RefreshingCtrl* refreshingCtrl;
    QtMaterialGroupBox* groupBox;
    QGridLayout* gridLayout = nullptr;
    QList<SecuritySensorItem*> items;
    Ui::PageSecurityZones* ui;
};
