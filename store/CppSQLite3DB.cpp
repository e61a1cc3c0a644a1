#include "store/CppSQLite3DB.h"

#include "store/SqliteFunctions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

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

// Values that the kept statements bind themselves, as the QSQLITE driver binds them; others
// go through the driver.
bool bindsDirectly(const QVariantList& values)
{
    for (const QVariant& value : values) {
        switch (value.userType()) {
        case QMetaType::UnknownType:
        case QMetaType::Int:
        case QMetaType::Bool:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::QString:
        case QMetaType::QByteArray:
            break;
        default:
            return false;
        }
    }
    return true;
}

int bindDirectly(sqlite3_stmt* statement, int index, const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(statement, index);
    case QMetaType::QString: {
        // A null QString is stored as the empty text, as a quoted '' would be.
        const QString text = value.toString().isNull() ? QString("") : value.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        if (value.isNull())
            return sqlite3_bind_null(statement, index);
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    }
    default:
        if (value.isNull())
            return sqlite3_bind_null(statement, index);
        if (value.userType() == QMetaType::Double)
            return sqlite3_bind_double(statement, index, value.toDouble());
        if (value.userType() == QMetaType::Int || value.userType() == QMetaType::Bool)
            return sqlite3_bind_int(statement, index, value.toInt());
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    }
}

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    return handle.isValid() ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
}

// The driver's error, in the form QSqlQuery gives it (no statement text).
QSqlError driverError(sqlite3* db, int rc)
{
    return QSqlError(QStringLiteral("Unable to execute statement"),
                     db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(), QSqlError::StatementError,
                     QString::number(rc));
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

CppSQLite3DB::Kept::~Kept()
{
    sqlite3_finalize(statement);
}

bool CppSQLite3DB::runKept(const QString& sql, const QVariantList& values,
                           const std::function<void(StoreRows&)>& read)
{
    openOnDemand();
    const QString word = firstWord(sql);
    std::shared_ptr<Kept> kept = m_kept.value(sql);
    if (!kept && isKeepable(word) && m_db->isOpen() && bindsDirectly(values)) {
        sqlite3* db = handleOf(*m_db);
        sqlite3_stmt* statement = nullptr;
        const void* tail = nullptr;
        const int rc = db ? sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(QChar)), &statement, &tail)
                          : SQLITE_MISUSE;
        const bool single = rc == SQLITE_OK && statement
            && QString(static_cast<const QChar*>(tail)).trimmed().isEmpty();
        if (!single) {
            sqlite3_finalize(statement);
            qDebug() << "Error: Fail to exec sql." << driverError(db, rc);
            return false;
        }
        kept = std::make_shared<Kept>();
        kept->statement = statement;
        if (m_kept.size() >= kMaxKeptStatements)
            m_kept.clear();
        m_kept.insert(sql, kept);
    }
    if (!kept || kept->inUse || !bindsDirectly(values)) {
        // Not kept (schema and settings), or already stepping in a caller further up.
        QSqlQuery query(*m_db);
        query.setForwardOnly(true);
        const bool ok = run(query, sql, values);
        if (ok && read) {
            StoreRows rows(&query);
            read(rows);
        }
        query.finish();
        // Kept statements may name what has just changed.
        if (word == "create" || word == "drop" || word == "alter")
            m_kept.clear();
        return ok;
    }
    sqlite3_stmt* statement = kept->statement;
    int rc = SQLITE_OK;
    for (int i = 0; i < values.size() && rc == SQLITE_OK; ++i)
        rc = bindDirectly(statement, i + 1, values.at(i));
    if (rc == SQLITE_OK && sqlite3_bind_parameter_count(statement) != values.size())
        rc = SQLITE_RANGE;
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const QSqlError error = driverError(sqlite3_db_handle(statement), rc);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        qDebug() << "Error: Fail to exec sql." << error;
        m_kept.remove(sql);
        return false;
    }
    if (read) {
        kept->inUse = true;
        StoreRows rows(statement, rc == SQLITE_ROW);
        read(rows);
        kept->inUse = false;
    }
    // Reset: no cursor and no read lock stay behind. It also tells whether a later step of
    // the read failed (a damaged page, a busy file), which is no end of the rows.
    const int end = sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (end != SQLITE_OK) {
        qDebug() << "Error: Fail to exec sql." << driverError(sqlite3_db_handle(statement), end);
        m_kept.remove(sql);
        return false;
    }
    return true;
}

bool CppSQLite3DB::execRows(const QString& sql, const QVariantList& values,
                            const std::function<void(StoreRows&)>& read)
{
    return runKept(sql, values, read);
}

StoreRows::StoreRows(sqlite3_stmt* statement, bool firstRow)
    : m_statement(statement)
    , m_pending(firstRow)
{
}

StoreRows::StoreRows(QSqlQuery* query)
    : m_query(query)
{
}

bool StoreRows::next()
{
    if (m_query)
        return m_query->next();
    if (m_pending) {
        m_pending = false;
        m_onRow = true;
    } else if (m_onRow) {
        m_onRow = sqlite3_step(m_statement) == SQLITE_ROW;
    }
    return m_onRow;
}

QVariant StoreRows::value(int column) const
{
    if (m_query)
        return m_query->value(column);
    if (!m_onRow || column < 0 || column >= sqlite3_column_count(m_statement))
        return QVariant();
    // As the QSQLITE driver reads a column.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                                   sqlite3_column_bytes(m_statement, column)));
    case SQLITE_NULL:
        return QVariant(QVariant::String);
    default:
        return QVariant(QString(static_cast<const QChar*>(sqlite3_column_text16(m_statement, column)),
                                sqlite3_column_bytes16(m_statement, column) / int(sizeof(QChar))));
    }
}

QVariant StoreRows::value(const QString& column) const
{
    if (m_query)
        return m_query->value(column);
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        if (column.compare(QString::fromUtf8(sqlite3_column_name(m_statement, i)), Qt::CaseInsensitive) == 0)
            return value(i);
    }
    qWarning("StoreRows::value: unknown field name '%s'", qPrintable(column));
    return QVariant();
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
