#include "store/SeedTables.h"

#include "store/StoreGlobals.h"

#include "store/SettingsStore.h"

bool writeSeedRows(const QString& table, const QString& insertSql, const QVector<QVariantList>& rows)
{
    // A savepoint nests inside a transaction of the caller as well.
    if (!gl_sqlite3db.execDML("savepoint seed_rows"))
        return false;
    bool ok = gl_sqlite3db.execDML("delete from " + table);
    for (int i = 0; ok && i < rows.size(); ++i)
        ok = gl_sqlite3db.execDML(insertSql, rows.at(i));
    if (!ok)
        gl_sqlite3db.execDML("rollback to seed_rows");
    gl_sqlite3db.execDML("release seed_rows");
    return ok;
}

bool initTableLogType()
{
    return writeSeedRows("tbl_log_type",
                         "insert into tbl_log_type(log_type,log_type_name) values(?,?)",
                         {{0, "device status"}, {1, "device alert"}});
}

bool initTableMessageType()
{
    return writeSeedRows("tbl_message_type",
                         "insert into tbl_message_type(message_type,message_type_name) values(?,?)",
                         {{0, "service message"}, {1, "alarm message"}});
}

bool initTableMessageStatus()
{
    return writeSeedRows("tbl_message_status",
                         "insert into tbl_message_status(message_status,message_status_name) values(?,?)",
                         {{0, "suspend"}, {1, "user cancel"}, {2, "processing"}, {3, "processed"},
                          {4, "secured"}});
}

namespace {

// A deployment value of the settings file, group "relay"; empty when not set.
QString relayValue(const QString& key)
{
    QString value;
    getConfig("relay", key, value);
    return value;
}

} // namespace

bool initTableServerIp()
{
    return writeSeedRows("tbl_server_ip", "insert into tbl_server_ip(alias,ip) values(?,?)",
                         {{"OVU Server AUS", relayValue("server_AUS")},
                          {"OVU Server ASIA", relayValue("server_ASIA")},
                          {"OVU Server USA", relayValue("server_USA")},
                          {"OVU Server Europe", relayValue("server_Europe")}});
}

bool initTableDomain()
{
    return writeSeedRows("tbl_domain", "insert into tbl_domain(domain) values(?)",
                         {{relayValue("domain_AUS")},
                          {relayValue("domain_USA")},
                          {relayValue("domain_ASIA")},
                          {relayValue("domain_Europe")}});
}
