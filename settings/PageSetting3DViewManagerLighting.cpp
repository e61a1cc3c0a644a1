#include "settings/PageSetting3DViewManagerLighting.h"

#include <QSqlQuery>
#include <QVariant>

#include <cstring>

PageSetting3DViewManagerLighting::PageSetting3DViewManagerLighting(QWidget* parent)
    : PlacementCanvas("PageSetting3DViewManagerLighting", parent)
{
}

PageSetting3DViewManagerLighting::~PageSetting3DViewManagerLighting()
{
    clearMarkers();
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

void PageSetting3DViewManagerLighting::clearMarkers()
{
    qDeleteAll(m_markers);
    m_markers.clear();
}

int PageSetting3DViewManagerLighting::count() const
{
    return m_markers.size();
}

PlacementCanvas::Marker PageSetting3DViewManagerLighting::marker(int index) const
{
    lightPosition* p = m_markers.at(index);
    return {&p->selected, &p->light_id, &p->room_id, &p->xp1, &p->yp1};
}

PlacementCanvas::Marker PageSetting3DViewManagerLighting::appendMarker(const QSqlQuery& row)
{
    auto* p = new lightPosition;
    std::memset(p, 0, sizeof(*p));
    p->light_id = row.value("light_id").toInt();
    p->room_id = row.value("room_id").toInt();
    copyPositionText(p->light_remark, sizeof(p->light_remark), row.value("light_remark").toString());
    copyPositionText(p->icon_name_of_light_on, sizeof(p->icon_name_of_light_on),
                     row.value("icon_name_of_light_on").toString());
    m_markers.append(p);
    return marker(m_markers.size() - 1);
}

QString PageSetting3DViewManagerLighting::markerPicture(int index) const
{
    QString name = QString::fromUtf8(m_markers.at(index)->icon_name_of_light_on);
    if (!name.contains(".png"))
        name += ".png";
    return ":/myImages/png/light/" + name;
}

QString PageSetting3DViewManagerLighting::markerLabel(int index) const
{
    return QString::fromUtf8(m_markers.at(index)->light_remark);
}
