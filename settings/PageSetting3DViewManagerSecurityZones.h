/*
 * Plugs sensor records into the generic marker canvas, which owns them, while the overrides name
 * the tables and read the rows.
 */
#pragma once

#include "settings/MarkerCanvas.h"
#include "settings/MarkerPositions.h"

// The markers of a room's security sensors on the room's picture.
class PageSetting3DViewManagerSecurityZones : public MarkerCanvas<sensorPosition, &sensorPosition::sensor_id>
{
    Q_OBJECT

public:
    explicit PageSetting3DViewManagerSecurityZones(QWidget* parent = nullptr);

protected:
    QString deviceStatement() const override;
    QString positionTable() const override;
    QString idColumn() const override;
    // The returned Marker points into the new record and is valid until clearMarkers deletes it.
    Marker appendMarker(const QSqlQuery& row) override;
    QString markerPicture(int index) const override;
    QString markerLabel(int index) const override;
};
