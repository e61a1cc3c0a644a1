#pragma once

// Small helpers of the room setup tests: pressing tiles, typing into fields, reading rows.

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>
#include <QtTest>

#include "shell/DynamicWidget.h"
#include "store/StoreGlobals.h"
#include "support/SentClicks.h"

namespace setuptest {

// A left click in the middle of a widget (press and release inside it).
inline void click(QWidget* w)
{
    sendClick(w);
}

// A press on a tile, as its click handling reports it (tiles inside a kinetic canvas hold
// synthetic clicks back).
inline void press(DynamicWidget* tile)
{
    emit tile->signalsPressed();
}

// Replaces the field's text by typing, as a user would (the validator sees every key).
inline void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Typing, then leaving the field (editingFinished).
inline void typeAndLeave(QLineEdit* edit, const QString& text)
{
    type(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The rows of a select, each as column -> value.
inline QList<QVariantMap> rows(const QString& sql, const QVariantList& values = {})
{
    QList<QVariantMap> result;
    QSqlQuery query = gl_sqlite3db.execQuery(sql, values);
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < query.record().count(); ++i)
            row.insert(query.record().fieldName(i), query.value(i));
        result.append(row);
    }
    query.finish();
    return result;
}

inline int count(const QString& table)
{
    QSqlQuery query = gl_sqlite3db.execQuery("select count(*) from " + table);
    const int n = query.next() ? query.value(0).toInt() : -1;
    query.finish();
    return n;
}

// Makes every write to the table fail from now on (until dropFailure).
inline void failWrites(const QString& table)
{
    for (const char* event : {"insert", "update", "delete"}) {
        QVERIFY(gl_sqlite3db.execDML(QString("create trigger fail_%1_%2 before %2 on %1 "
                                             "begin select raise(abort,'forced failure'); end")
                                         .arg(table, event)));
    }
}

// Makes only inserts into the table fail (a delete before them succeeds).
inline void failInserts(const QString& table)
{
    QVERIFY(gl_sqlite3db.execDML(QString("create trigger fail_%1_insert before insert on %1 "
                                         "begin select raise(abort,'forced failure'); end")
                                     .arg(table)));
}

inline void dropFailures(const QString& table)
{
    for (const char* event : {"insert", "update", "delete"})
        gl_sqlite3db.execDML(QString("drop trigger if exists fail_%1_%2").arg(table, event));
}

} // namespace setuptest
