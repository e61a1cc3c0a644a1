#include "store/SeedTables.h"

#include "store/StoreGlobals.h"

#include "store/QueryHelpers.h"
#include "store/SettingsStore.h"

#include <functional>

namespace {
// Runs write inside a savepoint (it nests inside a transaction of the caller as well): on
// failure the tables are left as they were.
bool inSavepoint(const std::function<bool()>& write)
{
    if (!gl_sqlite3db.execDML("savepoint seed_rows"))
        return false;
    const bool ok = write();
    if (!ok)
        gl_sqlite3db.execDML("rollback to seed_rows");
    gl_sqlite3db.execDML("release seed_rows");
    return ok;
}
} // namespace

bool writeSeedRows(const QString& table, const QString& insertSql, const QVector<QVariantList>& rows)
{
    return inSavepoint([&] {
        bool ok = gl_sqlite3db.execDML("delete from " + table);
        for (int i = 0; ok && i < rows.size(); ++i)
            ok = gl_sqlite3db.execDML(insertSql, rows.at(i));
        return ok;
    });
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
// The rows of tbl_server_ip, one per server key in the same order.
const char* const kServerAliases[] = {"OVU Server AUS", "OVU Server ASIA", "OVU Server USA", "OVU Server Europe"};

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
    QVector<QVariantList> rows;
    for (int i = 0; i < 4; ++i)
        rows.append({QString::fromLatin1(kServerAliases[i]), relayValue(kServerKeys[i])});
    return writeSeedRows("tbl_server_ip", "insert into tbl_server_ip(alias,ip) values(?,?)", rows);
}

bool initTableDomain()
{
    QVector<QVariantList> rows;
    for (const char* key : kDomainKeys)
        rows.append({relayValue(key)});
    return writeSeedRows("tbl_domain", "insert into tbl_domain(domain) values(?)", rows);
}

namespace {

// The server of each relay key that holds a value, into the row of its alias (added when the
// project has none); the other rows stay as they are.
bool writeRelayServers()
{
    for (int i = 0; i < 4; ++i) {
        const QString address = relayValue(kServerKeys[i]);
        if (address.isEmpty())
            continue;
        const QString alias = QString::fromLatin1(kServerAliases[i]);
        const bool ok = isRecordExist("select id from tbl_server_ip where alias=?", {alias})
            ? gl_sqlite3db.execDML("update tbl_server_ip set ip=? where alias=?", {address, alias})
            : gl_sqlite3db.execDML("insert into tbl_server_ip(alias,ip) values(?,?)", {alias, address});
        if (!ok)
            return false;
    }
    return true;
}

// The domain of each relay key that holds a value, into its row (the rows in id order follow
// the keys; empty rows are added up to it when the project has fewer); the other rows stay.
bool writeRelayDomains()
{
    for (int i = 0; i < 4; ++i) {
        const QString domain = relayValue(kDomainKeys[i]);
        if (domain.isEmpty())
            continue;
        QStringList ids;
        getValuesFromDb("select id from tbl_domain order by id", "id", ids);
        for (int n = ids.size(); n <= i; ++n) {
            if (!gl_sqlite3db.execDML("insert into tbl_domain(domain) values('')"))
                return false;
        }
        getValuesFromDb("select id from tbl_domain order by id", "id", ids);
        if (ids.size() <= i || !gl_sqlite3db.execDML("update tbl_domain set domain=? where id=?", {domain, ids.at(i)}))
            return false;
    }
    return true;
}

// Runs write inside one savepoint: a failed statement leaves the table as it was.
} // namespace

bool applyInstallerValues(const QString& table)
{
    if (table == QLatin1String("tbl_server_ip"))
        return inSavepoint(writeRelayServers);
    if (table == QLatin1String("tbl_domain"))
        return inSavepoint(writeRelayDomains);
    if (table == QLatin1String("tbl_schedule_version"))
        return initTableScheduleVersion();
    if (table == QLatin1String("tbl_energy_version"))
        return initTableEnergyVersion();
    return true;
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
