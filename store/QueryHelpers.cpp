#include "store/QueryHelpers.h"

#include "store/StoreGlobals.h"

#include <QSqlQuery>
#include <QVariant>

bool isRecordExist(const QString& sql)
{
    return isRecordExist(sql, QVariantList());
}

bool isRecordExist(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = gl_sqlite3db.execQuery(sql, values);
    const bool found = query.next();
    query.finish();
    return found;
}

bool getTextFromDb(const QString& sql, const QString& column, QString& text)
{
    return getTextFromDb(sql, QVariantList(), column, text);
}

bool getTextFromDb(const QString& sql, const QVariantList& values, const QString& column, QString& text)
{
    QSqlQuery query = gl_sqlite3db.execQuery(sql, values);
    const bool found = query.next();
    if (found)
        text = query.value(column).toString();
    query.finish();
    return found;
}

int getValueFromDb(const QString& sql, const QString& column)
{
    return getValueFromDb(sql, QVariantList(), column);
}

int getValueFromDb(const QString& sql, const QVariantList& values, const QString& column)
{
    QSqlQuery query = gl_sqlite3db.execQuery(sql, values);
    int value = 0;
    if (query.next())
        value = query.value(column).toInt();
    query.finish();
    return value;
}

double getDoubleFromDb(const QString& sql, const QString& column)
{
    return getDoubleFromDb(sql, QVariantList(), column);
}

double getDoubleFromDb(const QString& sql, const QVariantList& values, const QString& column)
{
    QSqlQuery query = gl_sqlite3db.execQuery(sql, values);
    double value = 0.0;
    if (query.next())
        value = query.value(column).toDouble();
    query.finish();
    return value;
}

int getTextsFromDb(const QString& sql, const QString& column, QStringList& list)
{
    return getTextsFromDb(sql, QVariantList(), column, list);
}

int getTextsFromDb(const QString& sql, const QVariantList& values, const QString& column, QStringList& list)
{
    list.clear();
    QSqlQuery query = gl_sqlite3db.execQuery(sql, values);
    while (query.next())
        list.append(query.value(column).toString());
    query.finish();
    return list.size();
}

int getValuesFromDb(const QString& sql, const QString& column, QStringList& list)
{
    return getValuesFromDb(sql, QVariantList(), column, list);
}

int getValuesFromDb(const QString& sql, const QVariantList& values, const QString& column, QStringList& list)
{
    list.clear();
    QSqlQuery query = gl_sqlite3db.execQuery(sql, values);
    while (query.next())
        list.append(QString::asprintf("%d", query.value(column).toInt()));
    query.finish();
    return list.size();
}
