#pragma once

// A project database with one room, one panel and two bound messages (an alarm on switch
// 10 and a service message on switch 11), and the helpers the message tests share.

#include "store/ProjectSchema.h"
#include "store/StoreGlobals.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include "resources/RurResources.h"

#include <cstring>

namespace MessagesTest {

constexpr int kPanelSubnet = 1;
constexpr int kPanelDevice = 20;
constexpr int kPanelId = 5;
constexpr int kRoomId = 3;
constexpr int kAlarmMessage = 1;   // message_id, switch 10
constexpr int kServiceMessage = 2; // message_id, switch 11
constexpr int kAlarmSwitch = 10;
constexpr int kServiceSwitch = 11;

inline void initResources()
{
    initRurResources();
}

// Seeds the tables the messages read, on the open gl_sqlite3db.
inline void seedProject()
{
    for (const QString& table : projectTableNames()) {
        if (!gl_sqlite3db.tableExists(table)) {
            createTable(table);
            if (SeedRoutine seed = seedRoutineOf(table))
                seed();
        }
    }
    gl_sqlite3db.execDML("delete from tbl_region");
    gl_sqlite3db.execDML("delete from tbl_floor");
    gl_sqlite3db.execDML("delete from tbl_room");
    gl_sqlite3db.execDML("delete from tbl_panel");
    gl_sqlite3db.execDML("delete from tbl_message");
    gl_sqlite3db.execDML("delete from tbl_message_log");
    gl_sqlite3db.execDML("insert into tbl_region(region_name,region_id) values('North Wing',2)");
    gl_sqlite3db.execDML("insert into tbl_floor(floor_name,floor_id,region_id) values('Ground',4,2)");
    gl_sqlite3db.execDML("insert into tbl_room(room_name,icon_name,room_id,floor_id,region_id) "
                         "values('Kitchen','room_01',3,4,2)");
    gl_sqlite3db.execDML("insert into tbl_panel(panel_id,panel_remark,subnet_id,device_id,room_id) "
                         "values(5,'Hall panel',1,20,3)");
    gl_sqlite3db.execDML("insert into tbl_message(message_id,message_type,message_remark,icon_name,"
                         "universal_switch_no) values(1,1,'Fire','message_03',10)");
    gl_sqlite3db.execDML("insert into tbl_message(message_id,message_type,message_remark,icon_name,"
                         "universal_switch_no) values(2,0,'Room service','message_05.png',11)");
}

// A temporary project database of its own, seeded.
class Database
{
public:
    Database()
    {
        gl_sqlite3db.close();
        gl_sqlite3db.setDbName(m_dir.filePath("test.db3"));
        // A throw-away file: no waiting for the disk.
        gl_sqlite3db.execDML("PRAGMA synchronous=OFF");
        gl_sqlite3db.execDML("PRAGMA journal_mode=MEMORY");
        seedProject();
    }
    ~Database() { gl_sqlite3db.close(); }

private:
    QTemporaryDir m_dir;
};

inline int logRowCount()
{
    QSqlQuery query = gl_sqlite3db.execQuery("select count(*) from tbl_message_log");
    return query.next() ? query.value(0).toInt() : -1;
}

// Writes a tbl_message_log row and returns its id.
inline int insertLogRow(int messageId, int type, int status, const QString& recvTime, int panelId = kPanelId,
                        int roomId = kRoomId)
{
    QSqlQuery query = gl_sqlite3db.execQuery(
        "insert into tbl_message_log(message_id,message_type,message_status,panel_id,room_id,"
        "message_log_remark,recv_time,deal_time) values(?,?,?,?,?,'',?,'')",
        {messageId, type, status, panelId, roomId, recvTime});
    return query.lastInsertId().toInt();
}

inline QVariant logValue(int id, const QString& column)
{
    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_message_log where id=?", {id});
    return query.next() ? query.value(column) : QVariant();
}

} // namespace MessagesTest
