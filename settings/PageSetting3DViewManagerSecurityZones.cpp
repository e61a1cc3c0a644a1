/*
 * Supplies the marker canvas with a room's sensors in the order of sensor_id. Each row becomes a
 * record in the list, with its remark and icon name cut to the record's fields. Pictures come from
 * the green sensor folder and captions from the remark.
 */
#include "settings/PageSetting3DViewManagerSecurityZones.h"

#include <QSqlQuery>
#include <QVariant>

PageSetting3DViewManagerSecurityZones::PageSetting3DViewManagerSecurityZones(QWidget* parent)
    : MarkerCanvas("PageSetting3DViewManagerSecurityZones", parent)
{
}

QString PageSetting3DViewManagerSecurityZones::deviceStatement() const
{
    return "select * from tbl_sensor where room_id=? order by sensor_id asc";
}

QString PageSetting3DViewManagerSecurityZones::positionTable() const
{
    return "tbl_3d_view_sensor";
}

QString PageSetting3DViewManagerSecurityZones::idColumn() const
{
    return "sensor_id";
}

PlacementCanvas::Marker PageSetting3DViewManagerSecurityZones::appendMarker(const QSqlQuery& row)
{
    sensorPosition* p = newMarker();
    p->sensor_id = row.value("sensor_id").toInt();
    p->room_id = row.value("room_id").toInt();
    copyPositionText(p->sensor_remark, sizeof(p->sensor_remark), row.value("sensor_remark").toString());
    copyPositionText(p->icon_name, sizeof(p->icon_name), row.value("icon_name").toString());
    // newMarker appended the record, so its index is the last one, count() - 1.
    return marker(count() - 1);
}

QString PageSetting3DViewManagerSecurityZones::markerPicture(int index) const
{
    QString name = QString::fromUtf8(m_markers.at(index)->icon_name);
    // A stored name door becomes door.png; a name that already contains .png is kept.
    if (!name.contains(".png"))
        name += ".png";
    return ":/myImages/png/sensor/green/" + name;
}

QString PageSetting3DViewManagerSecurityZones::markerLabel(int index) const
{
    return QString::fromUtf8(m_markers.at(index)->sensor_remark);
}
