#pragma once

#include <QString>

#include "store/Records.h"

class QSqlQuery;

// Copies a text into a record's 256-byte field as UTF-8, cut to 255 bytes at a character
// boundary and terminated.
void copyRecordText(char (&field)[256], const QString& text);

// A messageRecord from the current row of a "select * from tbl_message_log" query.
messageRecord readMessageRecord(const QSqlQuery& query);
