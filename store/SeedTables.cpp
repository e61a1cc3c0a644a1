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

const char* const kServerKeys[] = {"server_AUS", "server_ASIA", "server_USA", "server_Europe"};
const char* const kDomainKeys[] = {"domain_AUS", "domain_USA", "domain_ASIA", "domain_Europe"};

template <size_t N>
bool anyRelayValue(const char* const (&keys)[N])
{
    for (const char* key : keys) {
        if (!relayValue(QString::fromLatin1(key)).isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool initTableServerIp()
{
    return writeSeedRows("tbl_server_ip", "insert into tbl_server_ip(alias,ip) values(?,?)",
                         {{"OVU Server AUS", relayValue(kServerKeys[0])},
                          {"OVU Server ASIA", relayValue(kServerKeys[1])},
                          {"OVU Server USA", relayValue(kServerKeys[2])},
                          {"OVU Server Europe", relayValue(kServerKeys[3])}});
}

bool initTableDomain()
{
    return writeSeedRows("tbl_domain", "insert into tbl_domain(domain) values(?)",
                         {{relayValue(kDomainKeys[0])},
                          {relayValue(kDomainKeys[1])},
                          {relayValue(kDomainKeys[2])},
                          {relayValue(kDomainKeys[3])}});
}

bool suppliedByInstaller(const QString& table)
{
    if (table == QLatin1String("tbl_schedule_version"))
        return !installerCatalogueFile("schedule_version.csv").isEmpty();
    if (table == QLatin1String("tbl_energy_version"))
        return !installerCatalogueFile("energy_version.csv").isEmpty();
    if (table == QLatin1String("tbl_server_ip"))
        return anyRelayValue(kServerKeys);
    if (table == QLatin1String("tbl_domain"))
        return anyRelayValue(kDomainKeys);
    return false;
}
