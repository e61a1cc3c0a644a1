/*
 * Moves a mood's free commands between tbl_mood_command and diyCommand records, and turns one
 * record into the opcode and data to send. Loading and writing share the (mood, room) key. A
 * rewrite is a delete followed by inserts, so it needs a transaction: rewriteDiyCommands opens one
 * around writeDiyCommands, while other callers of the latter must hold their own.
 */
#include "moods/DiyCommandStore.h"

#include <QSqlQuery>
#include <QVariant>

#include "store/CppSQLite3DB.h"
#include "store/StoreTransaction.h"

bool loadDiyCommands(QList<diyCommand>& list, int moodId, int roomId)
{
    // Cleared before the query, so after a failure the caller holds an empty list and not the
    // commands of an earlier mood.
    list.clear();
    QSqlQuery query = gl_sqlite3db.execQuery(
        "select * from tbl_mood_command where mood_id=? and room_id=? order by command_id asc", {moodId, roomId});
    if (!query.isActive())
        return false;
    while (query.next()) {
        diyCommand c{};
        c.command_id = query.value("command_id").toInt();
        // The masks keep the low byte of a stored number, so 300 would load as 44; a NULL column
        // reads as 0.
        c.subnet_id = static_cast<uint8_t>(query.value("subnet_id").toInt() & 0xFF);
        c.device_id = static_cast<uint8_t>(query.value("device_id").toInt() & 0xFF);
        c.command_type = static_cast<uint8_t>(query.value("command_type").toInt() & 0xFF);
        c.prm1 = static_cast<uint8_t>(query.value("prm1").toInt() & 0xFF);
        c.prm2 = static_cast<uint8_t>(query.value("prm2").toInt() & 0xFF);
        c.prm3 = static_cast<uint8_t>(query.value("prm3").toInt() & 0xFF);
        c.prm4 = static_cast<uint8_t>(query.value("prm4").toInt() & 0xFF);
        list.append(c);
    }
    return true;
}

bool rewriteDiyCommands(const QList<diyCommand>& list, int moodId, int roomId)
{
    StoreTransaction transaction;
    if (!transaction.isActive())
        return false;
    // Returning here leaves the transaction uncommitted, so the delete does not outlive a failed
    // insert.
    if (!writeDiyCommands(list, moodId, roomId))
        return false;
    return transaction.commit();
}

bool writeDiyCommands(const QList<diyCommand>& list, int moodId, int roomId)
{
    if (!gl_sqlite3db.execDML("delete from tbl_mood_command where room_id=? and mood_id=?", {roomId, moodId}))
        return false;
    for (const diyCommand& c : list) {
        // The first failing insert stops the loop with the old rows already deleted and some new
        // ones in place. On false the caller must therefore not commit.
        if (!gl_sqlite3db.execDML("insert into tbl_mood_command(command_id,mood_id,subnet_id,device_id,command_type,"
                                  "prm1,prm2,prm3,prm4,room_id) values(?,?,?,?,?,?,?,?,?,?)",
                                  {c.command_id, moodId, int(c.subnet_id), int(c.device_id), int(c.command_type),
                                   int(c.prm1), int(c.prm2), int(c.prm3), int(c.prm4), roomId}))
            return false;
    }
    return true;
}

bool diyCommandFrame(const diyCommand& c, quint16& opcode, QByteArray& data)
{
    // The four parameters go out in the order prm1 to prm4. Types 112 and 113 share an opcode and
    // differ in the byte put in front: with parameters 1, 2, 3, 4, type 112 gives 01 01 02 03 04
    // and type 113 gives 02 01 02 03 04.
    QByteArray prms;
    prms.append(char(c.prm1)).append(char(c.prm2)).append(char(c.prm3)).append(char(c.prm4));
    data.clear();
    switch (c.command_type) {
    case 85: opcode = 0x0002; data = prms; return true;
    case 86: opcode = 0x001A; data = prms; return true;
    case 88: opcode = 0xE01C; data = prms; return true;
    case 89: opcode = 0x0031; data = prms; return true;
    case 92: opcode = 0xE3E0; data = prms; return true;
    case 95: opcode = 0xE3D8; data = prms; return true;
    case 102: opcode = 0x0104; data = prms; return true;
    case 103: opcode = 0x0218; data = prms; return true;
    case 112: opcode = 0x201A; data = QByteArray(1, char(0x01)) + prms; return true;
    case 113: opcode = 0x201A; data = QByteArray(1, char(0x02)) + prms; return true;
    case 115: opcode = 0x202A; data = prms + QByteArray(1, char(0x00)); return true;
    case 116: opcode = 0x202E; data = prms + QByteArray(1, char(0x00)); return true;
    case 121: opcode = 0x2034; data = prms; return true;
    default: opcode = 0; return false;
    }
}
