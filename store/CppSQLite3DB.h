#pragma once

#include <QObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlDatabase;

// The project database connection: one SQLite file through Qt's QSQLITE driver,
// opened on demand, in write-ahead-log mode: while it is open, recent changes may sit in
// "<file>-wal" beside the file. Copy an open database with copyDatabaseFile (FileHelpers.h),
// or close the connection first; close() puts the log back into the file. Statements given
// with a QVariantList bind those values to the "?" placeholders of the text in order (a null
// QString binds as the empty text, an invalid QVariant as NULL).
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

    bool tableExists(const QString& table);
    bool fieldExists(const QString& field, const QString& table);
    QStringList getTableList();
    QString getError() const;

    // The database file set with setDbName.
    QString databaseName() const { return m_dbName; }
    // Name of the connection in use ("default_%d"); empty when there is none.
    QString connectionName() const;

public slots:
    void close();

private:
    void openOnDemand();
    bool run(QSqlQuery& query, const QString& sql, const QVariantList& values);

    QSqlDatabase* m_db = nullptr;
    QSqlError m_lastError;
    QString m_dbName;
    bool m_writeAheadLog = false;   // the open file is in write-ahead-log mode
};

#include "store/StoreGlobals.h"
#include "store/QueryHelpers.h"
