/*
 * Turns tbl_message_log rows into records and display texts, and writes handled records back, all
 * through the shared database object. The lookups start from the ids and codes in a messageRecord
 * and read the small name tables one after another. The store functions go the other way and
 * convert the record's UTF-8 text fields to QString before binding them.
 */
#include "messages/MessageLookups.h"

#include "store/StoreGlobals.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cstring>

MessageTexts lookupMessageTexts(const messageRecord& record)
{
    MessageTexts texts;
    // One read per table: the texts of a new row are looked up for every arriving message.
    QSqlQuery message = gl_sqlite3db.execQuery("select message_remark,icon_name from tbl_message where message_id=?",
                                               {record.message_id});
    // Nothing further is looked up without a tbl_message row, so a caller has to test exists
    // before using the other texts.
    if (!message.next())
        return texts;
    texts.exists = true;
    texts.messageName = message.value(0).toString();
    texts.iconName = message.value(1).toString();
    // Ends the select, so that it is not left open while the following lookups run.
    message.finish();
    getTextFromDb("select panel_remark from tbl_panel where panel_id=?", {record.panel_id}, "panel_remark",
                  texts.panelName);

    QString roomName;
    int floorId = 0;
    int regionId = 0;
    QSqlQuery room = gl_sqlite3db.execQuery("select room_name,floor_id,region_id from tbl_room where room_id=?",
                                            {record.room_id});
    // The room row leads to the floor and the region. Without it both ids stay 0 and the lookups
    // below still run with 0; if all three names stay empty, roomText is "--".
    if (room.next()) {
        roomName = room.value(0).toString();
        floorId = room.value(1).toInt();
        regionId = room.value(2).toInt();
    }
    room.finish();
    QString regionName;
    getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name", regionName);
    QString floorName;
    // The floor is matched by floor id and region id together, which keeps equal floor ids of
    // different regions apart.
    getTextFromDb("select floor_name from tbl_floor where floor_id=? and region_id=?", {floorId, regionId},
                  "floor_name", floorName);
    texts.roomText = QString("%1-%2-%3").arg(regionName, floorName, roomName);
    texts.roomName = roomName;

    getTextFromDb("select message_type_name from tbl_message_type where message_type=?", {record.message_type},
                  "message_type_name", texts.typeName);
    getTextFromDb("select message_status_name from tbl_message_status where message_status=?",
                  {record.message_status}, "message_status_name", texts.statusName);
    return texts;
}

QString builtInMessagePicture(const QString& iconName)
{
    QString name = iconName;
    // The test is case-sensitive and looks anywhere in the name: "door" becomes "door.png", while
    // "door.png" stays as it is.
    if (!name.contains(".png"))
        name += ".png";
    return ":/myImages/png/message/" + name;
}

bool loadMessageRecord(int id, messageRecord& record)
{
    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_message_log where id=?", {id});
    // The caller's record is left untouched when the id has no row.
    if (!query.next())
        return false;
    record = readMessageRecord(query);
    query.finish();
    return true;
}

int messageStatusOfName(const QString& name)
{
    return getValueFromDb("select message_status from tbl_message_status where message_status_name=?", {name},
                          "message_status");
}

QStringList messageStatusNames()
{
    QStringList names;
    // Only names are returned; messageStatusOfName() leads from a chosen name back to its code.
    getTextsFromDb("select message_status_name from tbl_message_status order by message_status asc",
                   "message_status_name", names);
    return names;
}

bool storeHandledMessage(const messageRecord& record)
{
    return gl_sqlite3db.execDML(
        "update tbl_message_log set message_status=?,message_log_remark=?,deal_time=? where id=?",
        {record.message_status, QString::fromUtf8(record.message_log_remark), QString::fromUtf8(record.deal_time),
         record.id});
}

bool storeMessageEdits(const messageRecord& record, bool status, bool remark)
{
    // The placeholders are bound by position, so each piece of SQL and its value are added in the
    // same step and the id goes last. With only remark set, the values are deal_time, remark and
    // id.
    QString sql = "update tbl_message_log set deal_time=?";
    QVariantList values{QString::fromUtf8(record.deal_time)};
    if (status) {
        sql += ",message_status=?";
        values << record.message_status;
    }
    if (remark) {
        sql += ",message_log_remark=?";
        values << QString::fromUtf8(record.message_log_remark);
    }
    sql += " where id=?";
    values << record.id;
    return gl_sqlite3db.execDML(sql, values);
}

bool isRemovedBy(const messageRecord& record, int value, int type)
{
    switch (type) {
    case 1:
        return record.room_id == value;
    case 2:
        return record.panel_id == value;
    case 3:
        return record.message_id == value;
    // PageMessage announces a deleted log row with type 0, which arrives here and compares the
    // row's own id.
    default:
        return record.id == value;
    }
}

QString currentDealTime()
{
    // Fixed-width fields from year down to second make these texts sort as strings in time order.
    return QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
}
