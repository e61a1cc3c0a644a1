/*
 * Finds the lowest unused number in an id column and clears mood commands left without a mood.
 * Each getter hands its table, column and filter to firstFree, which asks the database in one
 * statement and turns to firstFreeBySql when that statement fails on an existing table. Two calls
 * without an insert between them give the same number.
 */
#include "store/IdAllocators.h"

#include "store/StoreGlobals.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Without the store's SQL function: the candidates are the first number and every taken
// value + 1; the answer is the smallest candidate that no row holds.
int firstFreeBySql(const char* table, const char* column, const char* where, const QVariantList& whereValues,
                   int first)
{
    // Null counts as 0. A null left in the "not in" list would keep the test from ever being true,
    // and no candidate would pass.
    const QString value = QString("coalesce(cast(%1 as integer),0)").arg(QLatin1String(column));
    const QString rows = QString("from %1%2").arg(QLatin1String(table), QLatin1String(where));
    // With ids 1, 2 and 4 and first 1, the candidates are 1, 2, 3 and 5; 3 and 5 are free, and 3
    // is the answer. An empty table leaves only first.
    const QString sql = "select min(c) as id from (select ? as c union all select " + value + "+1 " + rows
                        + ") where c>=? and c not in (select " + value + " " + rows + ")";
    QVariantList values;
    // The order follows the placeholders: the filter stands in the statement twice, so its values
    // are bound twice.
    values << first << whereValues << first << whereValues;
    QSqlQuery query = gl_sqlite3db.execQuery(sql, values);
    int id = first;
    if (query.next() && !query.value(0).isNull())
        id = query.value(0).toInt();
    query.finish();
    return id;
}

// One query and one pass over the rows: first_free_id (SqliteFunctions.h) marks
// the counted values and answers the smallest free number not below the first one.
int firstFree(const char* table, const char* column, const char* where, const QVariantList& whereValues,
              int first)
{
    // The count leaves the filter out, so it needs no bound values and is never below the number
    // of counted rows.
    const QString sql = QString("select first_free_id(%1,?,(select count(*) from %2)) as id from %2%3")
                            .arg(QLatin1String(column), QLatin1String(table), QLatin1String(where));
    QVariantList values;
    values << first << whereValues;
    QSqlQuery query = gl_sqlite3db.execQuery(sql, values);
    // An inactive query means that the statement failed. If the table itself is missing, the
    // fallback would fail too, and first is returned.
    if (!query.isActive() && gl_sqlite3db.tableExists(QLatin1String(table)))
        return firstFreeBySql(table, column, where, whereValues, first);
    int id = first;
    if (query.next() && !query.value(0).isNull())
        id = query.value(0).toInt();
    query.finish();
    return id;
}

} // namespace

int getRegionId() { return firstFree("tbl_region", "region_id", "", {}, 1); }
int getFloorId() { return firstFree("tbl_floor", "floor_id", "", {}, 1); }
int getRoomId() { return firstFree("tbl_room", "room_id", "", {}, 1); }
// Rows with another rgb, or none, are not counted, so a light_id that only they hold can be
// returned.
int getLightId() { return firstFree("tbl_light", "light_id", " where (rgb=0 or rgb=1)", {}, 1); }
int getHealthSensorId() { return firstFree("tbl_health_sensor", "health_sensor_id", "", {}, 1); }
int getBMSId() { return firstFree("tbl_bms", "bms_id", "", {}, 1); }
int getPanelId() { return firstFree("tbl_panel", "panel_id", "", {}, 1); }
int getSensorId() { return firstFree("tbl_sensor", "sensor_id", "", {}, 1); }
int getWaterManagerId() { return firstFree("tbl_water_manager", "water_manager_id", "", {}, 1); }
int getMessageId() { return firstFree("tbl_message", "message_id", "", {}, 1); }
int getMoodId() { return firstFree("tbl_mood", "mood_id", "", {}, 1); }

bool deleteOrphanMoodCommands()
{
    // Without either table there is nothing to compare, which counts as success.
    if (!gl_sqlite3db.tableExists("tbl_mood_command") || !gl_sqlite3db.tableExists("tbl_mood"))
        return true;
    // getMoodId gives freed ids out again, so a command left behind would attach itself to a new
    // mood with the same id and room.
    return gl_sqlite3db.execDML("delete from tbl_mood_command where not exists (select 1 from tbl_mood where "
                                "tbl_mood.mood_id=tbl_mood_command.mood_id and "
                                "tbl_mood.room_id=tbl_mood_command.room_id)");
}

int getACNO(int room_id)
{
    return firstFree("tbl_air_conditioner", "air_conditioner_no", " where room_id=? and air_conditioner_no<=1",
                     {room_id}, 0);
}

int getFHNO(int room_id)
{
    // Shares the column with getACNO, which counts the numbers up to 1. If a room holds 0, 2 and
    // 4, the answer here is 3 and there 1.
    return firstFree("tbl_air_conditioner", "air_conditioner_no", " where room_id=? and air_conditioner_no>1",
                     {room_id}, 2);
}
