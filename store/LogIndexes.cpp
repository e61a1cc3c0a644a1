#include "store/LogIndexes.h"

#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

namespace {

struct LogIndex {
    const char* name;
    const char* table;
    const char* columns;
};

const LogIndex kIndexes[] = {
    {"idx_log_time", "tbl_log", "log_time"},
    // The writer's repeat test: the row written last (highest id) of one type, address and device.
    {"idx_log_device", "tbl_log", "log_type,log_address,log_device"},
    {"idx_message_log_recv_time", "tbl_message_log", "recv_time"},
    // The message page's filters, each newest first within its value.
    {"idx_message_log_room", "tbl_message_log", "room_id,recv_time"},
    {"idx_message_log_status", "tbl_message_log", "message_status,recv_time"},
    {"idx_message_log_type", "tbl_message_log", "message_type,recv_time"},
    {"idx_room_room_id", "tbl_room", "room_id"},
    {"idx_floor_floor_id", "tbl_floor", "floor_id,region_id"},
    {"idx_region_region_id", "tbl_region", "region_id"},
};

// The columns of an existing index, empty when there is none.
QString indexColumns(const QString& name)
{
    QStringList columns;
    getTextsFromDb(QString("pragma index_info(%1)").arg(name), "name", columns);
    return columns.join(',');
}

} // namespace

QStringList logIndexNames()
{
    QStringList names;
    for (const LogIndex& index : kIndexes)
        names.append(QString::fromLatin1(index.name));
    return names;
}

bool createLogIndexes()
{
    bool ok = true;
    for (const LogIndex& index : kIndexes) {
        if (!gl_sqlite3db.tableExists(QString::fromLatin1(index.table)))
            continue;
        // An index of an earlier layout under the same name is made again.
        const QString existing = indexColumns(QString::fromLatin1(index.name));
        if (!existing.isEmpty() && existing != QLatin1String(index.columns))
            ok = gl_sqlite3db.execDML(QString("drop index %1").arg(index.name)) && ok;
        ok = gl_sqlite3db.execDML(QString("create index if not exists %1 on %2(%3)")
                                      .arg(index.name, index.table, index.columns))
             && ok;
    }
    return ok;
}
