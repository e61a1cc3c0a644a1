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
    const QString messageSql = "select * from tbl_message where message_id=?";
    const QVariantList messageKey = {record.message_id};
    if (!isRecordExist(messageSql, messageKey))
        return texts;
    texts.exists = true;
    getTextFromDb(messageSql, messageKey, "message_remark", texts.messageName);
    getTextFromDb(messageSql, messageKey, "icon_name", texts.iconName);
    getTextFromDb("select panel_remark from tbl_panel where panel_id=?", {record.panel_id}, "panel_remark",
                  texts.panelName);

    const QString roomSql = "select * from tbl_room where room_id=?";
    const QVariantList roomKey = {record.room_id};
    QString roomName;
    getTextFromDb(roomSql, roomKey, "room_name", roomName);
    const int floorId = getValueFromDb(roomSql, roomKey, "floor_id");
    const int regionId = getValueFromDb(roomSql, roomKey, "region_id");
    QString regionName;
    getTextFromDb("select region_name from tbl_region where region_id=?", {regionId}, "region_name", regionName);
    QString floorName;
    getTextFromDb("select floor_name from tbl_floor where floor_id=? and region_id=?", {floorId, regionId},
                  "floor_name", floorName);
    texts.roomText = QString("%1-%2-%3").arg(regionName, floorName, roomName);

    getTextFromDb("select message_type_name from tbl_message_type where message_type=?", {record.message_type},
                  "message_type_name", texts.typeName);
    getTextFromDb("select message_status_name from tbl_message_status where message_status=?",
                  {record.message_status}, "message_status_name", texts.statusName);
    return texts;
}

QString builtInMessagePicture(const QString& iconName)
{
    QString name = iconName;
    if (!name.contains(".png"))
        name += ".png";
    return ":/myImages/png/message/" + name;
}

bool loadMessageRecord(int id, messageRecord& record)
{
    QSqlQuery query = gl_sqlite3db.execQuery("select * from tbl_message_log where id=?", {id});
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
    default:
        return record.id == value;
    }
}

QString currentDealTime()
{
    return QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
}
