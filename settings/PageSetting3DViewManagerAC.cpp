/*
 * Supplies the marker canvas with the statement, names and picture for two consecutive climate
 * numbers. The public constructor picks 0 and 1, while the protected one lets a subclass pick
 * another pair and picture. A device row becomes a record in the list, and the returned Marker
 * points into it.
 */
#include "settings/PageSetting3DViewManagerAC.h"

#include <QSqlQuery>
#include <QVariant>

PageSetting3DViewManagerAC::PageSetting3DViewManagerAC(QWidget* parent)
    : PageSetting3DViewManagerAC("PageSetting3DViewManagerAC", 0, ":/myImages/png/edit_room/icon-room-ac.png",
                                 parent)
{
}

PageSetting3DViewManagerAC::PageSetting3DViewManagerAC(const char* className, int firstNo, const char* picture,
                                                       QWidget* parent)
    : MarkerCanvas(className, parent), m_firstNo(firstNo), m_picture(QString::fromLatin1(picture))
{
}

QString PageSetting3DViewManagerAC::deviceStatement() const
{
    // Only the two numbers are formatted in; room_id stays a bound placeholder. With m_firstNo 2
    // the statement asks for numbers 2 and 3.
    return QString::asprintf("select * from tbl_air_conditioner where room_id=? and (air_conditioner_no=%d or "
                             "air_conditioner_no=%d) order by air_conditioner_no asc",
                             m_firstNo, m_firstNo + 1);
}

QString PageSetting3DViewManagerAC::positionTable() const
{
    return "tbl_3d_air_conditioner";
}

QString PageSetting3DViewManagerAC::idColumn() const
{
    return "air_conditioner_no";
}

PlacementCanvas::Marker PageSetting3DViewManagerAC::appendMarker(const QSqlQuery& row)
{
    // The record comes zeroed, so xp1 and yp1 are still 0 on return.
    acPosition* p = newMarker();
    p->air_conditioner_no = row.value("air_conditioner_no").toInt();
    p->room_id = row.value("room_id").toInt();
    copyPositionText(p->remark, sizeof(p->remark), row.value("remark").toString());
    return marker(count() - 1);
}

QString PageSetting3DViewManagerAC::markerPicture(int) const
{
    return m_picture;
}

QString PageSetting3DViewManagerAC::markerLabel(int index) const
{
    return QString::fromUtf8(m_markers.at(index)->remark);
}
