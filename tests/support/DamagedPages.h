#pragma once

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Overwrites the first page of a table's tree with bytes no page holds; the rest of the
// file (the version row among it) still reads. The file must not be open elsewhere.
inline bool damageTablePages(const QString& path, const QString& table)
{
    int root = 0;
    int pageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery query(db);
        if (query.exec("pragma page_size") && query.next())
            pageSize = query.value(0).toInt();
        query.prepare("select rootpage from sqlite_master where name=?");
        query.addBindValue(table);
        if (query.exec() && query.next())
            root = query.value(0).toInt();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("damage");
    QFile file(path);
    if (root < 2 || pageSize <= 0 || !file.open(QIODevice::ReadWrite) || !file.seek(qint64(root - 1) * pageSize))
        return false;
    return file.write(QByteArray(pageSize, '\xff')) == pageSize;
}
