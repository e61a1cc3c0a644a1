#include "store/DatabaseCloning.h"

#include "store/DatabaseOpening.h"
#include "store/FileHelpers.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"
#include "store/StoreTransaction.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

bool addDatabase(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString source = projectDatabasePath(currentProjectName());
    // With no other project file to copy (or the current project's own file being
    // replaced), a new file is made from nothing: the same tables, seed rows and defaults.
    if (!QFileInfo(source).isFile() || QFileInfo(source).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
        if (QFileInfo::exists(path))
            return false;
        return initDatabase(path);
    }
    // Copied through SQLite: the copy holds what the open connection's log still keeps aside.
    gl_sqlite3db.close();
    if (!copyDatabaseFile(source, path))
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    gl_sqlite3db.close();
    gl_sqlite3db.setDbName(path);

    static const char* const emptied[] = {
        "tbl_log", "tbl_region", "tbl_floor", "tbl_room", "tbl_3d_view_manager", "tbl_3d_view_light",
        "tbl_3d_air_conditioner", "tbl_3d_view_sensor", "tbl_light", "tbl_air_conditioner", "tbl_power_meter",
        "tbl_mood", "tbl_mood_light_status", "tbl_mood_air_conditioner_status", "tbl_mood_command", "tbl_weather",
        "tbl_health_sensor", "tbl_security", "tbl_sensor", "tbl_water_manager", "tbl_panel", "tbl_bms",
        "tbl_message", "tbl_message_log", "tbl_network"};

    bool ok = false;
    {
        StoreTransaction transaction;
        ok = transaction.isActive();
        for (const char* table : emptied) {
            if (!ok)
                break;
            ok = gl_sqlite3db.execDML(QString("delete from %1").arg(table));
        }
        ok = ok
            && gl_sqlite3db.execDML("insert into tbl_network(subnet_id,device_id,ip_port_mac,password,server_ip,"
                                    "domain_name,host_ip,server_type,static_server_ip,static_domain) "
                                    "values(?,?,?,?,?,?,?,?,?,?)",
                                    {0, 0, QString(""), QString(""), QString(""), QString(""), QString(gl_host_ip),
                                     0, QString(""), QString("")})
            && gl_sqlite3db.execDML("delete from tbl_last_update") && gl_sqlite3db.execDML("delete from tbl_version")
            && gl_sqlite3db.execDML("insert into tbl_version(name,version,date) values(?,?,?)",
                                    {QString("bms"), currentSchemaVersion(),
                                     QDate::currentDate().toString("yyyy-MM-dd")});
        ok = ok && transaction.commit();
    }
    if (!ok) {
        // The copy still holds the old project's content: it must not stay as a new project.
        gl_sqlite3db.close();
        QFile::remove(path);
        return false;
    }
    return true;
}
