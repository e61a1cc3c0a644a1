/*
 * Fills three 3D-view tables with fixed rows and answers, from the same arrays, where a light or
 * climate marker is stored. The insert loops and the position lookups share kLights and kClimate,
 * so an expected position cannot drift from the row written. A separate function paints the
 * one-colour PNG whose base name the bedroom's picture row carries.
 */
#include "support/TestProjectRoomPictures.h"

#include <QImage>

#include "store/CppSQLite3DB.h"
#include "store/StoreGlobals.h"

namespace
{
struct Position
{
    int roomId;
    // A light_id in kLights, an air_conditioner_no in kClimate. Only the second repeats between
    // rooms: 0 and 2 occur in both.
    int key;
    int x;
    int y;
};

const Position kLights[] = {
    {TestProject::kLivingRoom, 1, 100, 100}, {TestProject::kLivingRoom, 2, 300, 100},
    {TestProject::kLivingRoom, 3, 500, 100}, {TestProject::kLivingRoom, 4, 700, 100},
    {TestProject::kLivingRoom, 5, 720, 120}, {TestProject::kKitchen, 7, 40, 40},
};

const Position kClimate[] = {
    {TestProject::kLivingRoom, 0, 100, 300}, {TestProject::kLivingRoom, 2, 300, 300},
    {TestProject::kBedroom, 0, 600, 300},    {TestProject::kBedroom, 2, 100, 400},
    {TestProject::kBedroom, 3, 200, 400},
};

// A failed statement ends the test program through qFatal, so no test runs on half-filled tables.
void run(const QString& sql, const QVariantList& values = {})
{
    if (!gl_sqlite3db.execDML(sql, values))
        qFatal("test project: room picture rows not written");
}
} // namespace

void addTestRoomPictures(TestProject&)
{
    // Emptying the tables first lets a second call leave the same rows instead of duplicates.
    run("delete from tbl_3d_view_manager");
    run("delete from tbl_3d_view_light");
    run("delete from tbl_3d_air_conditioner");
    run("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)", {"3d_view_02", TestProject::kLivingRoom});
    run("insert into tbl_3d_view_manager(icon_name,room_id) values(?,?)", {"photo_3dView_3", TestProject::kBedroom});
    for (const Position& p : kLights)
        run("insert into tbl_3d_view_light(light_id,xp1,yp1,room_id) values(?,?,?,?)", {p.key, p.x, p.y, p.roomId});
    for (const Position& p : kClimate)
        run("insert into tbl_3d_air_conditioner(air_conditioner_no,xp1,yp1,room_id) values(?,?,?,?)",
            {p.key, p.x, p.y, p.roomId});
}

// The id alone is enough because no light id occurs twice in kLights. Light 6 has no entry and
// gives (-1, -1).
QPoint testLightPosition(int lightId)
{
    for (const Position& p : kLights)
        if (p.key == lightId)
            return QPoint(p.x, p.y);
    return QPoint(-1, -1);
}

// Number 0 is (100,300) in the living room but (600,300) in the bedroom, so both arguments must
// match.
QPoint testClimatePosition(int roomId, int airConditionerNo)
{
    for (const Position& p : kClimate)
        if (p.roomId == roomId && p.key == airConditionerNo)
            return QPoint(p.x, p.y);
    return QPoint(-1, -1);
}

QString writeTestRoomPhoto(TestProject& project, const QColor& color, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    const QString path = project.projectFolder() + "/photo_3dView_3.png";
    if (!image.save(path, "PNG"))
        qFatal("test project: room photo not written");
    return path;
}
