/*
 * Gives each device of a room a marker position. The constructor reads the stored positions once
 * into a hash; place() answers from it and, for a key it lacks, adds a row to the table and an
 * entry to the hash. Rows changed elsewhere later are not seen by an existing object.
 */
#include "shell/MarkerPlaces.h"

#include "material/QtMaterialStyle.h"
#include "shell/PictureScrollArea.h"
#include "store/StoreGlobals.h"

#include <QFontMetrics>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

QPoint MarkerPlaces::startPlace(int n)
{
    constexpr int kGap = 10;
    // Under the tallest name the font writes, so that a longer name set later hides no marker.
    const int top =
        kNameY + QFontMetrics(QtMaterialStyle::instance().themeFont(Material::FontBody1)).height() + 2 + kGap;
    // The picture is never narrower than on a full-HD panel (a smaller panel scrolls it).
    const int perRow = std::max(1, (PictureScrollArea::kFullWidth - kNameX - kGap) / (kMarkerSize + kGap));
    // With 21 markers to a row, n = 22 gives column 1 of row 1: 90 pixels right of kNameX and 90
    // below top.
    return QPoint(kNameX + (n % perRow) * (kMarkerSize + kGap), top + (n / perRow) * (kMarkerSize + kGap));
}

MarkerPlaces::MarkerPlaces(const QString& table, const QString& keyColumn, int roomId)
    : m_table(table), m_keyColumn(keyColumn), m_roomId(roomId)
{
    QSqlQuery rows = gl_sqlite3db.execQuery(
        "select " + m_keyColumn + " as k,xp1,yp1 from " + m_table + " where room_id=?", {m_roomId});
    while (rows.next())
        m_places.insert(rows.value("k").toInt(), QPoint(rows.value("xp1").toInt(), rows.value("yp1").toInt()));
}

QPoint MarkerPlaces::place(int key)
{
    const auto stored = m_places.constFind(key);
    if (stored != m_places.constEnd())
        return *stored;
    const QList<QPoint> taken = m_places.values();
    QPoint start = startPlace(m_nextStart++);
    // Only an exactly equal corner counts as taken. m_nextStart never goes back, so one object
    // tries each start place once.
    while (taken.contains(start))
        start = startPlace(m_nextStart++);
    gl_sqlite3db.execDML("insert into " + m_table + "(" + m_keyColumn + ",xp1,yp1,room_id) values(?,?,?,?)",
                         {key, start.x(), start.y(), m_roomId});
    m_places.insert(key, start);
    return start;
}
