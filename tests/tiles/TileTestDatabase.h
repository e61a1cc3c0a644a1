#pragma once

#include <QTemporaryDir>

#include "store/ProjectSchema.h"
#include "store/StoreGlobals.h"

// A project database in a temporary folder holding the given tables.
class TileTestDatabase
{
public:
    explicit TileTestDatabase(const QStringList& tables)
    {
        gl_sqlite3db.close();
        gl_sqlite3db.setDbName(m_dir.filePath("test.db3"));
        for (const QString& table : tables)
            createTable(table);
    }
    ~TileTestDatabase() { gl_sqlite3db.close(); }

    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
