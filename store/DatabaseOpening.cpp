#include "store/DatabaseOpening.h"

#include "store/DatabaseCheck.h"
#include "store/LogIndexes.h"
#include "store/ProjectSchema.h"
#include "store/SchemaUpgrade.h"
#include "store/SeedTables.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <unistd.h>

namespace {

const double kSchemaVersion = 3.07;

QStringList columnsOf(const QString& table)
{
    QStringList columns;
    QSqlQuery query = gl_sqlite3db.execQuery(QString("pragma table_info(%1)").arg(table));
    while (query.next())
        columns.append(query.value("name").toString());
    query.finish();
    return columns;
}

bool insertDefaultNetworkRow()
{
    return gl_sqlite3db.execDML("insert into tbl_network(subnet_id,device_id,ip_port_mac,password,server_ip,domain_name,"
                         "host_ip,server_type,static_server_ip,static_domain) values(?,?,?,?,?,?,?,?,?,?)",
                         {0, 0, QString(""), QString(""), QString(""), QString(""), QString(gl_host_ip), 0,
                          QString(""), QString("")});
}

bool insertVersionRow()
{
    return gl_sqlite3db.execDML("insert into tbl_version(name,version,date) values(?,?,?)",
                         {QString("bms"), currentSchemaVersion(),
                          QDate::currentDate().toString("yyyy-MM-dd")});
}

bool deleteBeyondRetention(const QString& table, const QString& column)
{
    const int days = retentionDays(gl_retainDays);
    const QString cutoff = QDateTime::currentDateTime().addDays(-days).toString("yyyy-MM-dd HH:mm:ss");
    return gl_sqlite3db.execDML(QString("delete from %1 where %2 <=?").arg(table, column), {cutoff});
}

// Adds what an older tbl_network lacks; its rows and other columns stay.
bool prepareNetworkTable(bool exists)
{
    if (!exists)
        return createTable("tbl_network") && insertDefaultNetworkRow();
    static const struct {
        const char* name;
        const char* type;
    } needed[] = {{"subnet_id", "integer"},
                  {"device_id", "integer"},
                  {"server_type", "integer"},
                  {"static_server_ip", "nvarchar"},
                  {"static_domain", "nvarchar"}};
    const QStringList columns = columnsOf("tbl_network");
    bool repaired = false;
    for (const auto& column : needed) {
        if (!columns.contains(QString::fromLatin1(column.name), Qt::CaseInsensitive)) {
            if (!gl_sqlite3db.execDML(
                    QString("alter table tbl_network add column %1 %2").arg(column.name, column.type)))
                return false;
            repaired = true;
        }
    }
    if (repaired && !isRecordExist("select id from tbl_network"))
        return insertDefaultNetworkRow();
    return true;
}

bool prepareIpPortMacTable(bool exists)
{
    if (!exists) {
        if (!createTable("tbl_ip_port_mac"))
            return false;
    } else if (!columnsOf("tbl_ip_port_mac").contains("update_time", Qt::CaseInsensitive)) {
        if (!gl_sqlite3db.execDML("alter table tbl_ip_port_mac add column update_time nvarchar"))
            return false;
    }
    return gl_sqlite3db.execDML("delete from tbl_ip_port_mac where update_time not in "
                         "(select update_time from tbl_ip_port_mac order by update_time desc limit 10)");
}

bool prepareVersionTable(bool exists)
{
    if (!exists && !createTable("tbl_version"))
        return false;
    if (!isRecordExist("select id from tbl_version"))
        return insertVersionRow();
    return true;
}

} // namespace

QString currentSchemaVersion()
{
    return QString::asprintf("%.2f", kSchemaVersion);
}

bool deleteLogsBeyondRetention()
{
    const bool logs = deleteBeyondRetention("tbl_log", "log_time");
    const bool messages = deleteBeyondRetention("tbl_message_log", "recv_time");
    return logs && messages;
}

bool initDatabase(const QString& path)
{
    if (path.isEmpty())
        return false;
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(path);
    const QStringList existing = gl_sqlite3db.getTableList();
    if (!gl_sqlite3db.isOpen())
        return false;

    {
        // One commit for the whole walk: a new file is written at once, not per row, and a
        // walk that fails anywhere leaves the file as it was.
        StoreTransaction transaction;
        if (!transaction.isActive())
            return false;
        bool ok = true;
        for (const QString& table : projectTableNames()) {
            const bool exists = existing.contains(table, Qt::CaseSensitive);
            if (table == "tbl_network") {
                ok = prepareNetworkTable(exists);
            } else if (table == "tbl_ip_port_mac") {
                ok = prepareIpPortMacTable(exists);
            } else if (table == "tbl_version") {
                ok = prepareVersionTable(exists);
            } else if (!exists) {
                ok = createTable(table);
                if (ok) {
                    if (SeedRoutine seed = seedRoutineOf(table))
                        ok = seed();
                }
            } else if (suppliedByInstaller(table)) {
                // The installer's catalogue and relay values reach a project made before them.
                ok = applyInstallerValues(table);
            }
            if (!ok) {
                qDebug() << "database open error:" << table;
                return false;
            }
        }
        // The purge below and every log read and write go through these.
        createLogIndexes();
        if (!deleteBeyondRetention("tbl_log", "log_time") || !deleteBeyondRetention("tbl_message_log", "recv_time"))
            return false;
        if (!transaction.commit())
            return false;
    }
    getNetworkConfig();

    if (QFileInfo(path).isFile())
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    if (!upgradeDatabase())
        return false;
    return gl_sqlite3db.isOpen();
}

namespace {

// Writable for this user, and not made read-only for its owner when that is this user
// (a superuser could write it anyway, but the file was meant to stay as it is).
bool isWritableEntry(const QFileInfo& info)
{
    if (!info.isWritable())
        return false;
    return info.ownerId() != uint(::geteuid()) || info.permission(QFileDevice::WriteOwner);
}

// Log files of a read-only start: an empty write-ahead log and its index that cannot be
// written. They hold nothing; SQLite makes them again.
void removeStaleLogFiles(const QString& path)
{
    const QFileInfo wal(path + "-wal");
    const QFileInfo shm(path + "-shm");
    if (!wal.exists() && !shm.exists())
        return;
    if (wal.exists() && wal.size() != 0)
        return;
    if ((wal.exists() && !isWritableEntry(wal)) || (shm.exists() && !isWritableEntry(shm))) {
        QFile::remove(wal.filePath());
        QFile::remove(shm.filePath());
    }
}

bool hasSqliteHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

} // namespace

bool isDatabaseWritable(const QString& path)
{
    const QFileInfo file(path);
    if (!isWritableEntry(QFileInfo(file.absolutePath())))
        return false;
    if (!file.exists())
        return true;
    if (!isWritableEntry(file))
        return false;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QFileInfo log(path + suffix);
        if (log.exists() && !isWritableEntry(log))
            return false;
    }
    return true;
}

DatabaseFileState checkDatabaseFile(const QString& path)
{
    // The file is checked anew; a check of the file open so far goes on when it is opened again.
    databaseCheck().drop(path);
    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(path);
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return DatabaseFileState::Missing;
    if (!info.isFile())
        return DatabaseFileState::NotDatabase;
    if (isWritableEntry(info) && isWritableEntry(QFileInfo(info.absolutePath())))
        removeStaleLogFiles(path);
    // Opening it would make log files that this user cannot use later.
    if (!isDatabaseWritable(path))
        return DatabaseFileState::NotWritable;
    // The rest of the file is checked behind the program once it is open (databaseCheck).
    if (hasSqliteHeader(path) && !startTablesIntact())
        return DatabaseFileState::Damaged;
    if (!gl_sqlite3db.tableExists("tbl_version") || !gl_sqlite3db.fieldExists("name", "tbl_version"))
        return DatabaseFileState::NotDatabase;
    QString name;
    if (!getTextFromDb("select name from tbl_version", "name", name))
        return DatabaseFileState::NotDatabase;
    return name == "bms" ? DatabaseFileState::Good : DatabaseFileState::NotDatabase;
}

QString moveInvalidDatabaseAside(const QString& path)
{
    databaseCheck().drop(path);
    gl_sqlite3db.close();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    const QString base = path + ".invalid-" + QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + "-journal"); ++n)
        target = base + QString("-%1").arg(n);
    if (!QFile::rename(path, target))
        return QString();
    // A journal left beside the old file must not be taken for the new file's.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, target + suffix);
    }
    return target;
}

void getNetworkConfig()
{
    const QString sql = "select * from tbl_network";
    if (!isRecordExist(sql))
        return;
    getTextFromDb(sql, "ip_port_mac", gl_ip_port_mac);
    getTextFromDb(sql, "password", gl_password);
    getTextFromDb(sql, "server_ip", gl_server_ip);
    getTextFromDb(sql, "domain_name", gl_domain_name);
    getTextFromDb(sql, "host_ip", gl_host_ip);
}
