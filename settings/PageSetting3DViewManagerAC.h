#pragma once

#include "settings/MarkerCanvas.h"
#include "settings/MarkerPositions.h"

// The markers of a room's air conditioners (numbers 0 and 1) on the room's picture.
class PageSetting3DViewManagerAC : public MarkerCanvas<acPosition, &acPosition::air_conditioner_no>
{
    Q_OBJECT

public:
    explicit PageSetting3DViewManagerAC(QWidget* parent = nullptr);

protected:
    // A canvas of two other climate numbers (first, first + 1) with its own marker picture.
    PageSetting3DViewManagerAC(const char* className, int firstNo, const char* picture, QWidget* parent);

    QString deviceStatement() const override;
    QString positionTable() const override;
    QString idColumn() const override;
    Marker appendMarker(const QSqlQuery& row) override;
    QString markerPicture(int index) const override;
    QString markerLabel(int index) const override;

private:
    int m_firstNo;
    QString m_picture;
};
