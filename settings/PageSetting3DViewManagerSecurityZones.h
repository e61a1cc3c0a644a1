#pragma once

#include "settings/MarkerPositions.h"
#include "settings/PlacementCanvas.h"

#include <QList>

// The markers of a room's security sensors on the room's picture.
class PageSetting3DViewManagerSecurityZones : public PlacementCanvas
{
    Q_OBJECT

public:
    explicit PageSetting3DViewManagerSecurityZones(QWidget* parent = nullptr);
    ~PageSetting3DViewManagerSecurityZones() override;

    const QList<sensorPosition*>& markers() const { return m_markers; }

protected:
    QString deviceStatement() const override;
    QString positionTable() const override;
    QString idColumn() const override;
    void clearMarkers() override;
    int count() const override;
    Marker marker(int index) const override;
    Marker appendMarker(const QSqlQuery& row) override;
    QString markerPicture(int index) const override;
    QString markerLabel(int index) const override;

private:
    QList<sensorPosition*> m_markers;
};
