#include "store/SchemaUpgrade.h"

#include "store/DatabaseOpening.h"
#include "store/ProjectSchema.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

#include <QDate>
#include <QDebug>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace {

const char* const kBmsColumns = "bms_id,bms_type,bms_remark,icon_name,subnet_id,device_id,channel,unit,"
                                "measure_low,measure_high,min_value,max_value,open,close,room_id";
const char* const kWaterColumns =
    "water_manager_id,water_manager_remark,water_meter_subnet_id,water_meter_device_id,water_meter_channel,"
    "water_temp_subnet_id,water_temp_device_id,water_temp_channel,water_tank_subnet_id,water_tank_device_id,"
    "water_tank_channel,water_tank_type,water_tank_unit,water_tank_max_capacity,water_tank_min_capacity,"
    "water_tank_max_value,water_tank_min_value,water_pump_subnet_id,water_pump_device_id,water_pump_channel,"
    "room_id";

// Reads a column by name; a missing column or NULL gives 0 or an empty text.
struct RowReader {
    const QSqlQuery& query;
    QSqlRecord record;
    explicit RowReader(const QSqlQuery& q)
        : query(q)
        , record(q.record())
    {
    }
    QVariant raw(const char* name) const
    {
        const int i = record.indexOf(QString::fromLatin1(name));
        return i < 0 ? QVariant() : query.value(i);
    }
    int integer(const char* name) const { return raw(name).toInt(); }
    QString text(const char* name) const { return raw(name).isNull() ? QString("") : raw(name).toString(); }
    // Kept to six decimals, as the stored value has always been written.
    double real(const char* name) const { return QString::number(raw(name).toDouble(), 'f', 6).toDouble(); }
};

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append("?");
    return marks.join(',');
}

int columnCount(const char* columns)
{
    return QString::fromLatin1(columns).split(',').size();
}

bool readBmsRows(QVector<QVariantList>& rows)
{
    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_bms");
    if (!query.isActive())
        return false;
    while (query.next()) {
        const RowReader r(query);
        const int type = r.integer("bms_type");
        rows.append({r.integer("bms_id"), type, r.text("bms_remark"), r.text("icon_name"), r.integer("subnet_id"),
                     r.integer("device_id"), r.integer("channel"), r.text("unit"), 0.0,
                     (type == 0 || type == 1) ? 10.0 : 0.0, r.real("measure_low"), r.real("measure_high"),
                     r.text("open"), r.text("close"), r.integer("room_id")});
    }
    query.finish();
    return true;
}

bool readWaterRows(QVector<QVariantList>& rows)
{
    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_water_manager");
    if (!query.isActive())
        return false;
    while (query.next()) {
        const RowReader r(query);
        rows.append({r.integer("water_manager_id"), r.text("water_manager_remark"),
                     r.integer("water_meter_subnet_id"), r.integer("water_meter_device_id"),
                     r.integer("water_meter_channel"), r.integer("water_temp_subnet_id"),
                     r.integer("water_temp_device_id"), r.integer("water_temp_channel"),
                     r.integer("water_tank_subnet_id"), r.integer("water_tank_device_id"),
                     r.integer("water_tank_channel"), r.integer("water_tank_type"), r.text("water_tank_unit"),
                     r.real("water_tank_max_capacity"), 0.0, r.real("water_tank_max_value"),
                     r.real("water_tank_min_value"), r.integer("water_pump_subnet_id"),
                     r.integer("water_pump_device_id"), r.integer("water_pump_channel"), r.integer("room_id")});
    }
    query.finish();
    return true;
}

// Copies the rows of a scratch table back, unchanged, in their order.
bool readScratchRows(const QString& table, const char* columns, QVector<QVariantList>& rows)
{
    const int count = columnCount(columns);
    QSqlQuery query = gl_sqlite3db.execQuery(QString("select %1 from %2 order by id asc").arg(columns, table));
    if (!query.isActive())
        return false;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < count; ++i)
            row.append(query.value(i));
        rows.append(row);
    }
    query.finish();
    return true;
}

bool insertRows(const QString& table, const char* columns, const QVector<QVariantList>& rows)
{
    const QString sql = QString("insert into %1(%2) values(%3)").arg(table, columns, placeholders(columnCount(columns)));
    for (const QVariantList& row : rows) {
        if (!gl_sqlite3db.execDML(sql, row))
            return false;
    }
    return true;
}

QStringList tableColumns(const QString& table)
{
    QStringList names;
    QSqlQuery query = gl_sqlite3db.execQuery(QString("pragma table_info(%1)").arg(table));
    while (query.next())
        names.append(query.value("name").toString());
    query.finish();
    return names;
}

// True when the table has every one of the columns (it is already in the current layout).
bool hasColumns(const QString& table, const char* columns)
{
    const QStringList present = tableColumns(table);
    for (const QString& column : QString::fromLatin1(columns).split(',')) {
        if (!present.contains(column, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

int rowsIn(const QString& table)
{
    QSqlQuery query = gl_sqlite3db.execQuery(QString("select count(*) from %1").arg(table));
    const int n = query.next() ? query.value(0).toInt() : -1;
    query.finish();
    return n;
}

// Copies the scratch table's rows into the (rebuilt) table and drops the scratch table.
bool copyBack(const QString& table, const QString& scratch, const char* columns)
{
    QVector<QVariantList> rows;
    return readScratchRows(scratch, columns, rows) && insertRows(table, columns, rows)
        && gl_sqlite3db.execDML("drop table " + scratch);
}

// Old rows → scratch table (mapped) → new table (unchanged). Stops at the first failure.
// What an earlier, interrupted run left is taken as it is: a scratch table that holds the
// mapped rows of a table already rebuilt in the current layout is copied back, never
// dropped; when a second mapping would change rows (mapsOnce), such a table is not mapped
// again. A mapping that gives the same rows when run twice always runs: an older table may
// already have every column of today's layout.
bool rebuild(const QString& table, const char* columns, bool (*readOld)(QVector<QVariantList>&), bool mapsOnce)
{
    const QString scratch = table + "_temp";
    const bool rebuilt = hasColumns(table, columns);
    if (gl_sqlite3db.tableExists(scratch)) {
        if (rebuilt && hasColumns(scratch, columns) && rowsIn(scratch) >= rowsIn(table)) {
            // Stopped while copying back: the scratch table holds every mapped row.
            return gl_sqlite3db.execDML("delete from " + table) && copyBack(table, scratch, columns);
        }
        // A partial copy of a table that is still whole.
        if (!gl_sqlite3db.execDML("drop table " + scratch))
            return false;
    }
    if (rebuilt && mapsOnce)
        return true;
    if (!createTable(scratch))
        return false;
    QVector<QVariantList> rows;
    if (!readOld(rows) || !insertRows(scratch, columns, rows))
        return false;
    if (!gl_sqlite3db.execDML("drop table " + table) || !createTable(table))
        return false;
    return copyBack(table, scratch, columns);
}

bool reseedLookupTables()
{
    static const char* const order[] = {"tbl_log_type",   "tbl_message_type", "tbl_message_status",
                                        "tbl_fnt_type",   "tbl_fnt_prm1",     "tbl_comp2_item",
                                        "tbl_comp3_item", "tbl_server_ip",    "tbl_domain",
                                        "tbl_schedule_version", "tbl_energy_version"};
    for (const char* table : order) {
        SeedRoutine seed = seedRoutineOf(QString::fromLatin1(table));
        if (seed && !seed())
            return false;
    }
    return true;
}

} // namespace

bool upgradeDatabase()
{
    QString text;
    if (!getTextFromDb("select version from tbl_version", "version", text))
        return true;
    const float stored = text.toFloat();
    if (!(stored < 3.07f))
        return true;

    StoreTransaction transaction;
    if (!transaction.isActive())
        return false;
    // The RUR mapping moves the measuring range: never twice. The water manager mapping only
    // clears the minimum capacity.
    const bool ok = rebuild("tbl_bms", kBmsColumns, readBmsRows, true)
        && rebuild("tbl_water_manager", kWaterColumns, readWaterRows, false) && reseedLookupTables()
        && gl_sqlite3db.execDML("update tbl_version set version=?,date=?",
                                {currentSchemaVersion(), QDate::currentDate().toString("yyyy-MM-dd")});
    if (!ok) {
        transaction.rollback();
        qDebug() << "database upgrade failed; the file is left as it was.";
        return false;
    }
    return transaction.commit();
}
