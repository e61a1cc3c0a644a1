#pragma once

#include <QHash>
#include <QObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class QSqlDatabase;
struct sqlite3_stmt;

// The rows of a statement run by CppSQLite3DB::execRows, read forward once. Values come as
// QSqlQuery gives them (integers as qlonglong, NULL as a null text).
class StoreRows
{
public:
    bool next();
    QVariant value(int column) const;
    // By column name, ignoring case.
    QVariant value(const QString& column) const;

private:
    friend class CppSQLite3DB;
    StoreRows(sqlite3_stmt* statement, bool firstRow);
    explicit StoreRows(QSqlQuery* query);

    sqlite3_stmt* m_statement = nullptr;
    QSqlQuery* m_query = nullptr;
    bool m_pending = false;   // the first row was stepped to before reading began
    bool m_onRow = false;
};

// The project database connection: one SQLite file through Qt's QSQLITE driver,
// opened on demand, in write-ahead-log mode: while it is open, recent changes may sit in
// "<file>-wal" beside the file. Copy an open database with copyDatabaseFile (FileHelpers.h),
// or close the connection first; close() puts the log back into the file. Statements given
// with a QVariantList bind those values to the "?" placeholders of the text in order (a null
// QString binds as the empty text, an invalid QVariant as NULL).
// execDML and execRows keep their statements prepared (per connection, keyed by the text) and
// reset them after each use, so a kept statement holds no read lock; execQuery hands its query
// to the caller and prepares it anew.
class CppSQLite3DB : public QObject
{
    Q_OBJECT
public:
    CppSQLite3DB();
    ~CppSQLite3DB() override;

    bool isOpen() const;
    void setDbName(const QString& path);
    void open();

    bool execDML(const QString& sql);
    bool execDML(const QString& sql, const QVariantList& values);
    QSqlQuery execQuery(const QString& sql);
    QSqlQuery execQuery(const QString& sql, const QVariantList& values);
    // As execQuery, for one pass from the first row to the last: rows already read are not
    // kept for stepping back, which makes long results much cheaper.
    QSqlQuery execForwardQuery(const QString& sql, const QVariantList& values);
    // Runs sql on its kept statement; read (when given) steps through the rows with next(),
    // once from the first. The statement is reset before this returns. False when it failed.
    bool execRows(const QString& sql, const QVariantList& values, const std::function<void(StoreRows&)>& read);

    bool tableExists(const QString& table);
    bool fieldExists(const QString& field, const QString& table);
    QStringList getTableList();
    QString getError() const;

    // The database file set with setDbName.
    QString databaseName() const { return m_dbName; }
    // Name of the connection in use ("default_%d"); empty when there is none.
    QString connectionName() const;
    // The open file is in write-ahead-log mode: a reader on another connection does not hold
    // up writes on this one.
    bool isWriteAheadLog() const { return isOpen() && m_writeAheadLog; }
    // Statements kept prepared now.
    int keptStatements() const { return m_kept.size(); }

signals:
    // The connection is about to close (emitted only while open).
    void closing();
    // A connection to databaseName() has just been opened.
    void opened();

public slots:
    void close();

private:
    void openOnDemand();
    bool run(QSqlQuery& query, const QString& sql, const QVariantList& values);
    bool runKept(const QString& sql, const QVariantList& values, const std::function<void(StoreRows&)>& read);

    struct Kept {
        ~Kept();
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };
    QHash<QString, std::shared_ptr<Kept>> m_kept;

    QSqlDatabase* m_db = nullptr;
    QSqlError m_lastError;
    QString m_dbName;
    bool m_writeAheadLog = false;   // the open file is in write-ahead-log mode
};

#include "store/StoreGlobals.h"
#include "store/QueryHelpers.h"
