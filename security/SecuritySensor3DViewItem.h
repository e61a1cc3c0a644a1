#pragma once

// A room's picture with one round marker per security sensor at its stored place; each
// marker shows the sensor's icon, name and state. Pressing a marker shows the sensor's tile
// in the middle of the view; pressing elsewhere hides it.

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "store/Records.h"

class SecuritySensorItem;

struct sensorMarker {
    qint32 xp1;
    qint32 yp1;
    securitySensor sensor;
    SecuritySensorItem* tile;
};

class SecuritySensor3DViewItem : public QWidget
{
    Q_OBJECT

public:
    explicit SecuritySensor3DViewItem(QWidget* parent);

    void updatelist(int roomId);
    virtual void startRefresh();
    bool status() const { return refreshed; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Test seams.
    QString picture() const { return pictureName; }
    QList<sensorMarker> markerList() const { return markers; }
    // The picture file or resource drawn; empty when there is none.
    QString picturePath() const;

public slots:
    void finishRefresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString pictureName;
    bool refreshed = false;
    QTimer finishTimer;
    QList<sensorMarker> markers;
};
