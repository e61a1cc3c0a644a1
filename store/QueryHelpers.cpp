/*
 * Each helper passes a statement and a callback to gl_sqlite3db.execRows, and the callback copies
 * what is needed into a local or the caller's variable. Forms without values forward an empty list
 * to the binding form. The result of execRows is not looked at, so when no row is delivered the
 * preset result stands.
 */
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
    bool found = false;
    gl_sqlite3db.execRows(sql, values, [&](StoreRows& query) { found = query.next(); });
    return found;
}

bool getTextFromDb(const QString& sql, const QString& column, QString& text)
{
    return getTextFromDb(sql, QVariantList(), column, text);
}

// False leaves text as it was, so callers can preset a default. A row holding null still returns
// true, with text empty.
bool getTextFromDb(const QString& sql, const QVariantList& values, const QString& column, QString& text)
{
    bool found = false;
    gl_sqlite3db.execRows(sql, values, [&](StoreRows& query) {
        found = query.next();
        if (found)
            text = query.value(column).toString();
    });
    return found;
}

int getValueFromDb(const QString& sql, const QString& column)
{
    return getValueFromDb(sql, QVariantList(), column);
}

// 0 can mean no row, a null, text such as "abc" or a stored 0; use isRecordExist to tell a missing
// row apart.
int getValueFromDb(const QString& sql, const QVariantList& values, const QString& column)
{
    int value = 0;
    gl_sqlite3db.execRows(sql, values, [&](StoreRows& query) {
        if (query.next())
            value = query.value(column).toInt();
    });
    return value;
}

double getDoubleFromDb(const QString& sql, const QString& column)
{
    return getDoubleFromDb(sql, QVariantList(), column);
}

double getDoubleFromDb(const QString& sql, const QVariantList& values, const QString& column)
{
    double value = 0.0;
    gl_sqlite3db.execRows(sql, values, [&](StoreRows& query) {
        if (query.next())
            value = query.value(column).toDouble();
    });
    return value;
}

int getTextsFromDb(const QString& sql, const QString& column, QStringList& list)
{
    return getTextsFromDb(sql, QVariantList(), column, list);
}

// Old entries are dropped even when no row arrives. Null rows add an empty string, so the count
// equals the rows read.
int getTextsFromDb(const QString& sql, const QVariantList& values, const QString& column, QStringList& list)
{
    list.clear();
    gl_sqlite3db.execRows(sql, values, [&](StoreRows& query) {
        while (query.next())
            list.append(query.value(column).toString());
    });
    return list.size();
}

int getValuesFromDb(const QString& sql, const QString& column, QStringList& list)
{
    return getValuesFromDb(sql, QVariantList(), column, list);
}

// Values pass through int, so stored text "007" is listed as "7" and null as "0".
int getValuesFromDb(const QString& sql, const QVariantList& values, const QString& column, QStringList& list)
{
    list.clear();
    gl_sqlite3db.execRows(sql, values, [&](StoreRows& query) {
        while (query.next())
            list.append(QString::asprintf("%d", query.value(column).toInt()));
    });
    return list.size();
}
