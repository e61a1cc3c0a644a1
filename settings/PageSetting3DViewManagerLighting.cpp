/*
 * Supplies the marker canvas with a room's lights: the device statement, the position table with
 * its id column, and each marker's picture and caption. A device row is copied into a fixed-size
 * record, whose texts are read back as UTF-8 when asked for. The returned Marker points into that
 * record, so the base works on it without knowing its type.
 */
#include "settings/PageSetting3DViewManagerLighting.h"

#include <QSqlQuery>
#include <QVariant>

PageSetting3DViewManagerLighting::PageSetting3DViewManagerLighting(QWidget* parent)
    : MarkerCanvas("PageSetting3DViewManagerLighting", parent)
{
}

QString PageSetting3DViewManagerLighting::deviceStatement() const
{
    return "select * from tbl_light where room_id=? and (rgb=0 or rgb=1) order by light_id asc";
}

QString PageSetting3DViewManagerLighting::positionTable() const
{
    return "tbl_3d_view_light";
}

QString PageSetting3DViewManagerLighting::idColumn() const
{
    return "light_id";
}

PlacementCanvas::Marker PageSetting3DViewManagerLighting::appendMarker(const QSqlQuery& row)
{
    lightPosition* p = newMarker();
    p->light_id = row.value("light_id").toInt();
    p->room_id = row.value("room_id").toInt();
    copyPositionText(p->light_remark, sizeof(p->light_remark), row.value("light_remark").toString());
    copyPositionText(p->icon_name_of_light_on, sizeof(p->icon_name_of_light_on),
                     row.value("icon_name_of_light_on").toString());
    return marker(count() - 1);
}

QString PageSetting3DViewManagerLighting::markerPicture(int index) const
{
    QString name = QString::fromUtf8(m_markers.at(index)->icon_name_of_light_on);
    // A stored name lamp becomes lamp.png, while lamp.png stays as it is.
    if (!name.contains(".png"))
        name += ".png";
    return ":/myImages/png/light/" + name;
}

QString PageSetting3DViewManagerLighting::markerLabel(int index) const
{
    return QString::fromUtf8(m_markers.at(index)->light_remark);
}
