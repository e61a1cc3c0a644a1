#include "settings/PageSetting3DViewManagerSecurityZones.h"

#include <QSqlQuery>
#include <QVariant>

#include <cstring>

PageSetting3DViewManagerSecurityZones::PageSetting3DViewManagerSecurityZones(QWidget* parent)
    : PlacementCanvas("PageSetting3DViewManagerSecurityZones", parent)
{
}

PageSetting3DViewManagerSecurityZones::~PageSetting3DViewManagerSecurityZones()
{
    clearMarkers();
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

void PageSetting3DViewManagerSecurityZones::clearMarkers()
{
    qDeleteAll(m_markers);
    m_markers.clear();
}

int PageSetting3DViewManagerSecurityZones::count() const
{
    return m_markers.size();
}

PlacementCanvas::Marker PageSetting3DViewManagerSecurityZones::marker(int index) const
{
    sensorPosition* p = m_markers.at(index);
    return {&p->selected, &p->sensor_id, &p->room_id, &p->xp1, &p->yp1};
}

PlacementCanvas::Marker PageSetting3DViewManagerSecurityZones::appendMarker(const QSqlQuery& row)
{
    auto* p = new sensorPosition;
    std::memset(p, 0, sizeof(*p));
    p->sensor_id = row.value("sensor_id").toInt();
    p->room_id = row.value("room_id").toInt();
    copyPositionText(p->sensor_remark, sizeof(p->sensor_remark), row.value("sensor_remark").toString());
    copyPositionText(p->icon_name, sizeof(p->icon_name), row.value("icon_name").toString());
    m_markers.append(p);
    return marker(m_markers.size() - 1);
}

QString PageSetting3DViewManagerSecurityZones::markerPicture(int index) const
{
    QString name = QString::fromUtf8(m_markers.at(index)->icon_name);
    if (!name.contains(".png"))
        name += ".png";
    return ":/myImages/png/sensor/green/" + name;
}

QString PageSetting3DViewManagerSecurityZones::markerLabel(int index) const
{
    return QString::fromUtf8(m_markers.at(index)->sensor_remark);
}
