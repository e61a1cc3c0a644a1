#include "store/CppSQLite3DB.h"

#include "store/SqliteFunctions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

namespace {
int connectionCounter = 0;

// Statements kept per connection; more distinct texts than this start the cache afresh.
const int kMaxKeptStatements = 128;

// The first word of a statement, lower case.
QString firstWord(const QString& sql)
{
    const QString trimmed = sql.trimmed();
    int end = 0;
    while (end < trimmed.size() && trimmed.at(end).isLetter())
        ++end;
    return trimmed.left(end).toLower();
}

void bindValues(QSqlQuery& query, const QVariantList& values)
{
    for (const QVariant& value : values) {
        // A null QString is stored as the empty text, as a quoted '' would be; NULL is QVariant().
        if (value.type() == QVariant::String && value.toString().isNull())
            query.addBindValue(QString(""));
        else
            query.addBindValue(value);
    }
}

// Statements worth keeping: they change no schema and no connection setting.
bool isKeepable(const QString& word)
{
    return word == "select" || word == "insert" || word == "update" || word == "delete" || word == "replace"
        || word == "begin" || word == "commit" || word == "rollback" || word == "end";
}
} // namespace

CppSQLite3DB::CppSQLite3DB()
    : QObject(nullptr)
{
}

CppSQLite3DB::~CppSQLite3DB()
{
    // At process exit Qt's connection registry may already be gone; only close while
    // the application object still lives.
    if (QCoreApplication::instance())
        close();
}

bool CppSQLite3DB::isOpen() const
{
    return m_db && m_db->isOpen();
}

void CppSQLite3DB::setDbName(const QString& path)
{
    m_dbName = path;
}

void CppSQLite3DB::open()
{
    close();
    const QString name = QString::asprintf("default_%d", connectionCounter++);
    m_db = new QSqlDatabase(QSqlDatabase::addDatabase("QSQLITE", name));
    const bool isNew = !m_dbName.isEmpty() && !QFileInfo::exists(m_dbName);
    m_db->setDatabaseName(m_dbName);
    if (!m_db->open()) {
        qDebug() << "database open error.";
        m_lastError = m_db->lastError();
        return;
    }
    registerSqliteFunctions(*m_db);
    // Write-ahead logging: a commit appends to the log without waiting for the disk, so a burst
    // of writes (a flood of alarms) does not hold up the program; the file stays consistent
    // after a crash and loses at most the last commits. The log is merged back into the file
    // when the connection closes.
    QSqlQuery pragma(*m_db);
    m_writeAheadLog = pragma.exec("pragma journal_mode=WAL") && pragma.next()
        && pragma.value(0).toString().compare("wal", Qt::CaseInsensitive) == 0;
    pragma.finish();
    pragma.exec("pragma synchronous=NORMAL");
    // A project file made here is readable by its owner only.
    if (isNew && QFileInfo::exists(m_dbName))
        QFile::setPermissions(m_dbName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    emit opened();
}

void CppSQLite3DB::close()
{
    if (!m_db)
        return;
    const QString name = m_db->connectionName();
    // Kept statements belong to this connection.
    m_kept.clear();
    if (m_db->isOpen()) {
        emit closing();
        // The write-ahead log goes back into the file, so that the closed file holds everything
        // (also while a statement elsewhere keeps the connection alive a little longer).
        if (m_writeAheadLog) {
            QSqlQuery checkpoint(*m_db);
            checkpoint.exec("pragma wal_checkpoint(TRUNCATE)");
            checkpoint.finish();
        }
        m_db->close();
    }
    m_writeAheadLog = false;
    delete m_db;
    m_db = nullptr;
    QSqlDatabase::removeDatabase(name);
}

QString CppSQLite3DB::connectionName() const
{
    return m_db ? m_db->connectionName() : QString();
}

void CppSQLite3DB::openOnDemand()
{
    if (!m_db || !m_db->isOpen())
        open();
}

bool CppSQLite3DB::run(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    query.prepare(sql);
    bindValues(query, values);
    if (query.exec())
        return true;
    // Only the driver's error: never the statement text or its values.
    qDebug() << "Error: Fail to exec sql." << query.lastError();
    return false;
}

bool CppSQLite3DB::execDML(const QString& sql)
{
    return execDML(sql, QVariantList());
}

bool CppSQLite3DB::runKept(const QString& sql, const QVariantList& values,
                           const std::function<void(QSqlQuery&)>& read)
{
    openOnDemand();
    const QString word = firstWord(sql);
    std::shared_ptr<Kept> kept = m_kept.value(sql);
    if (!kept && isKeepable(word) && m_db->isOpen()) {
        kept = std::make_shared<Kept>();
        kept->query = QSqlQuery(*m_db);
        kept->query.setForwardOnly(true);
        if (!kept->query.prepare(sql)) {
            qDebug() << "Error: Fail to exec sql." << kept->query.lastError();
            return false;
        }
        if (m_kept.size() >= kMaxKeptStatements)
            m_kept.clear();
        m_kept.insert(sql, kept);
    }
    if (!kept || kept->inUse) {
        // Not kept (schema and settings), or already stepping in a caller further up.
        QSqlQuery query(*m_db);
        query.setForwardOnly(true);
        const bool ok = run(query, sql, values);
        if (ok && read)
            read(query);
        query.finish();
        // Kept statements may name what has just changed.
        if (word == "create" || word == "drop" || word == "alter")
            m_kept.clear();
        return ok;
    }
    QSqlQuery& query = kept->query;
    bindValues(query, values);
    if (!query.exec()) {
        qDebug() << "Error: Fail to exec sql." << query.lastError();
        query.finish();
        m_kept.remove(sql);
        return false;
    }
    if (read) {
        kept->inUse = true;
        read(query);
        kept->inUse = false;
    }
    // Reset: no cursor and no read lock stay behind.
    query.finish();
    return true;
}

bool CppSQLite3DB::execRows(const QString& sql, const QVariantList& values,
                            const std::function<void(QSqlQuery&)>& read)
{
    return runKept(sql, values, read);
}

bool CppSQLite3DB::execDML(const QString& sql, const QVariantList& values)
{
    return runKept(sql, values, {});
}

QSqlQuery CppSQLite3DB::execQuery(const QString& sql)
{
    return execQuery(sql, QVariantList());
}

QSqlQuery CppSQLite3DB::execQuery(const QString& sql, const QVariantList& values)
{
    openOnDemand();
    QSqlQuery query(*m_db);
    run(query, sql, values);
    return query;
}

bool CppSQLite3DB::tableExists(const QString& table)
{
    openOnDemand();
    return m_db->tables(QSql::Tables).contains(table, Qt::CaseSensitive);
}

bool CppSQLite3DB::fieldExists(const QString& field, const QString& table)
{
    openOnDemand();
    if (!m_db->isOpen())
        return false;
    QSqlQuery query(*m_db);
    query.prepare("select * from sqlite_master where name=? and sql like ?");
    query.addBindValue(table);
    query.addBindValue(QString("%" + field + "%"));
    return query.exec() && query.next();
}

QStringList CppSQLite3DB::getTableList()
{
    openOnDemand();
    return m_db->tables(QSql::Tables);
}

QString CppSQLite3DB::getError() const
{
    return m_lastError.text();
}

QSqlQuery CppSQLite3DB::execForwardQuery(const QString& sql, const QVariantList& values)
{
    openOnDemand();
    QSqlQuery query(*m_db);
    query.setForwardOnly(true);
    run(query, sql, values);
    return query;
}
