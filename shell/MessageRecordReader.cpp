/*
 * Turns a message log row into a messageRecord with fixed-size text fields: numbers are read by
 * column name, texts pass through copyRecordText().
 */
#include "MessageRecordReader.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QVariant>

#include <cstring>

void copyRecordText(char (&field)[256], const QString& text)
{
    // Zeroing all 256 bytes also supplies the terminator, as at most 255 are copied below.
    std::memset(field, 0, sizeof(field));
    const QByteArray bytes = text.toUtf8();
    int n = qMin(bytes.size(), 255);
    // Back up to the start of a character so a cut never leaves half of one.
    if (n < bytes.size()) {
        // bytes.at(n) is the first byte left out. If a three-byte character starts at 254, byte
        // 255 is a continuation byte, so n drops to 254 and the whole character goes.
        while (n > 0 && (static_cast<unsigned char>(bytes.at(n)) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(field, bytes.constData(), static_cast<size_t>(n));
}

messageRecord readMessageRecord(const QSqlQuery& query)
{
    messageRecord record;
    std::memset(&record, 0, sizeof(record));
    record.id = query.value("id").toInt();
    record.message_id = query.value("message_id").toInt();
    record.message_type = query.value("message_type").toInt();
    record.message_status = query.value("message_status").toInt();
    record.panel_id = query.value("panel_id").toInt();
    record.room_id = query.value("room_id").toInt();
    copyRecordText(record.message_log_remark, query.value("message_log_remark").toString());
    copyRecordText(record.recv_time, query.value("recv_time").toString());
    copyRecordText(record.deal_time, query.value("deal_time").toString());
    return record;
}
