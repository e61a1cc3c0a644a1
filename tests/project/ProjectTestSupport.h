/*
 * Gives a test a store of its own: Sandbox::start points the store's global folders at a temporary
 * folder and runs initConfig, after which the store's functions work on that sandbox. Since the
 * folders and gl_sqlite3db are global, the sandbox started last is the one in use.
 */
#pragma once

// Sandboxes for the project-store tests: an application folder and a settings home of
// their own, both inside one temporary folder.

#include "store/BusIdentity.h"
#include "store/DatabaseOpening.h"
#include "store/ProjectList.h"
#include "store/SettingsStore.h"
#include "store/StoreGlobals.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class RecordingBusIdentity : public BusIdentity
{
public:
    void setId(unsigned char subnet, unsigned char device) override
    {
        this->subnet = subnet;
        this->device = device;
        ++calls;
    }
    // -1 lies outside the range of an unsigned char, so "never set" differs from an id of 0.
    int subnet = -1;
    int device = -1;
    int calls = 0;
};

struct Sandbox {
    QTemporaryDir root;
    QString app() const { return root.path() + "/app"; }
    QString home() const { return root.path() + "/home"; }
    QString database() const { return app() + "/database/"; }

    // Points the store at this sandbox and runs the start-up's settings step.
    void start()
    {
        QDir().mkpath(app());
        QDir().mkpath(home());
        // Closed first, because the global connection may still hold the database of an earlier
        // sandbox.
        gl_sqlite3db.close();
        setApplicationFolder(app());
        setSettingsHome(home());
        initConfig();
    }
};

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A failed write returns -1 and a short one a smaller count, so both come out as false.
    return file.write(bytes) == bytes.size();
}

inline int rowCount(const QString& table)
{
    QSqlQuery query = gl_sqlite3db.execQuery("select count(*) as n from " + table);
    // -1 marks a query that gave no row, which keeps it apart from an empty table's 0.
    const int n = query.next() ? query.value(0).toInt() : -1;
    query.finish();
    return n;
}

inline const char* freshProjectXml()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<general>\n"
           "    <project>\n"
           "        <name>Home</name>\n"
           "        <electricity_price>0.0</electricity_price>\n"
           "        <indoor_temperature_low>20</indoor_temperature_low>\n"
           "        <indoor_temperature_high>35</indoor_temperature_high>\n"
           "        <network_type>0</network_type>\n"
           "    </project>\n"
           "    <current>\n"
           "        <name>Home</name>\n"
           "    </current>\n"
           "</general>\n";
}
