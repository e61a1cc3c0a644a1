#include "items/ReportedValues.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>

#include "link/BroadcastSocket.h"
#include "store/StoreGlobals.h"

namespace
{
struct Marks
{
    QSet<QString> values;
    // The rewrite triggers were asked of the open connection (once: where they cannot be made,
    // a mark stays until the project closes).
    bool tried = false;
};

Marks& marks()
{
    static Marks m;
    static const bool connected = [] {
        QObject::connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, &gl_socket, [] { m.values.clear(); },
                         Qt::DirectConnection);
        // Temporary triggers end with their connection.
        QObject::connect(&gl_sqlite3db, &CppSQLite3DB::closing, &gl_sqlite3db, [] { m.tried = false; },
                         Qt::DirectConnection);
        QObject::connect(&gl_sqlite3db, &CppSQLite3DB::opened, &gl_sqlite3db, [] { m.tried = false; },
                         Qt::DirectConnection);
        return true;
    }();
    Q_UNUSED(connected);
    return m;
}

QString rowPrefix(const char* table, int roomId, int id, int part)
{
    return QString::asprintf("%s/%d/%d/%d/", table, roomId, id, part);
}

// rur_forget_reported(prefix): forgets the marks of a row rewritten.
void forgetReported(sqlite3_context* context, int, sqlite3_value** argv)
{
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString prefix = QString::fromUtf8(text ? text : "");
    if (!prefix.isEmpty()) {
        QSet<QString>& values = marks().values;
        for (auto it = values.begin(); it != values.end();) {
            if (it->startsWith(prefix))
                it = values.erase(it);
            else
                ++it;
        }
    }
    sqlite3_result_null(context);
}

// The key prefix of the row `row` ("old" or "new") of a trigger, as rowPrefix makes it.
QString prefixSql(const char* table, const char* id, const char* part, const char* row)
{
    const QString partSql = part ? QString::asprintf("%s.%s", row, part) : QStringLiteral("0");
    return QString::asprintf("'%s/' || %s.room_id || '/' || %s.%s || '/' || ", table, row, row, id) + partSql
           + QStringLiteral(" || '/'");
}

// Triggers on the rows that hold reported values: a row deleted, added, or given another
// address forgets its marks.
bool watchRewrites()
{
    const QString name = gl_sqlite3db.connectionName();
    if (name.isEmpty())
        return false;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen())
        return false;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection
        || sqlite3_create_function_v2(connection, "rur_forget_reported", 1, SQLITE_UTF8, nullptr, forgetReported,
                                      nullptr, nullptr, nullptr)
               != SQLITE_OK)
        return false;
    const struct
    {
        const char* table;
        const char* id;
        const char* part; // tells rows of one id apart
        const char* address;
    } tables[] = {
        {"tbl_light", "light_id", "rgb", "light_id,room_id,rgb,light_type,subnet_id,device_id,channel"},
        {"tbl_air_conditioner", "air_conditioner_no", nullptr,
         "air_conditioner_no,room_id,air_conditioner_type,subnet_id,device_id,channel"},
    };
    for (const auto& t : tables) {
        const QString forgetOld = QString("select rur_forget_reported(%1);").arg(prefixSql(t.table, t.id, t.part, "old"));
        const QString forgetNew = QString("select rur_forget_reported(%1);").arg(prefixSql(t.table, t.id, t.part, "new"));
        const QStringList statements{
            QString("create temp trigger if not exists rur_reported_%1_delete after delete on main.%1 begin %2 end")
                .arg(t.table, forgetOld),
            QString("create temp trigger if not exists rur_reported_%1_insert after insert on main.%1 begin %2 end")
                .arg(t.table, forgetNew),
            QString("create temp trigger if not exists rur_reported_%1_update after update of %2 on main.%1 "
                    "begin %3 %4 end")
                .arg(t.table, t.address, forgetOld, forgetNew),
        };
        for (const QString& sql : statements) {
            QSqlQuery query(db);
            if (!query.exec(sql))
                return false;
        }
    }
    return true;
}
} // namespace

namespace ReportedValues
{
QString lightRow(int roomId, int lightId, int rgb)
{
    return rowPrefix("tbl_light", roomId, lightId, rgb) + QStringLiteral("level");
}

QString climateRow(int roomId, int number, const char* what)
{
    return rowPrefix("tbl_air_conditioner", roomId, number, 0) + QString::fromLatin1(what);
}

void report(const QString& value)
{
    Marks& m = marks();
    if (!m.tried) {
        m.tried = true;
        watchRewrites();
    }
    m.values.insert(value);
}

bool reported(const QString& value)
{
    return marks().values.contains(value);
}

void clear()
{
    marks().values.clear();
}
} // namespace ReportedValues
