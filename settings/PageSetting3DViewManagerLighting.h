#pragma once

#include "settings/MarkerCanvas.h"
#include "settings/MarkerPositions.h"

// The markers of a room's lights (one per light: its main row) on the room's picture.
class PageSetting3DViewManagerLighting : public MarkerCanvas<lightPosition, &lightPosition::light_id>
{
    Q_OBJECT

public:
    explicit PageSetting3DViewManagerLighting(QWidget* parent = nullptr);

protected:
    QString deviceStatement() const override;
    QString positionTable() const override;
    QString idColumn() const override;
    Marker appendMarker(const QSqlQuery& row) override;
    QString markerPicture(int index) const override;
    QString markerLabel(int index) const override;
};
