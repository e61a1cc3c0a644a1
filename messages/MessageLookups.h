#pragma once

// Shared helpers of the message rows, the alarm pop-up and the message editor: reading a
// tbl_message_log row into a messageRecord, turning a record into texts, and storing a
// handled message.

#include "shell/MessageRecordReader.h"
#include "store/Records.h"

#include <QString>

class QSqlQuery;

// The texts of one logged message; filled only when its tbl_message row exists.
struct MessageTexts {
    bool exists = false;
    QString messageName;
    QString iconName;
    QString panelName;
    QString roomText;
    // The room's own name, the end of roomText.
    QString roomName;
    QString typeName;
    QString statusName;
};

// Runs the lookups of the record; with no tbl_message row only exists=false comes back.
MessageTexts lookupMessageTexts(const messageRecord& record);

// ":/myImages/png/message/" + icon name, ".png" appended when the name does not contain it.
QString builtInMessagePicture(const QString& iconName);



// The record of a tbl_message_log id; false when there is no such row.
bool loadMessageRecord(int id, messageRecord& record);

// The status code of a status name of tbl_message_status; 0 when none matches.
int messageStatusOfName(const QString& name);

// The status names of tbl_message_status in code order.
QStringList messageStatusNames();

// Writes status, remark and handling time of the record to its tbl_message_log row.
bool storeHandledMessage(const messageRecord& record);
// Writes the handling time and, of status and remark, only those asked for.
bool storeMessageEdits(const messageRecord& record, bool status, bool remark);

// Whether signalsRemoveMessage(value, type) takes the record away: type 1 a room id, 2 a panel
// id, 3 a message id, any other type a tbl_message_log id.
bool isRemovedBy(const messageRecord& record, int value, int type);

// The current local time as "yyyy-MM-dd HH:mm:ss".
QString currentDealTime();
