#pragma once

// Event-log and message-log rows of the shared test project, written at fixed distances
// before a given moment, so that the pages' default range (the last 7 days) holds some of
// them and not others.

#include <QDateTime>
#include <QList>
#include <QString>

class TestProject;

struct TestLogRow {
    int id;             // tbl_log id
    int minutesAgo;
    int type;           // 0 device status, 1 device alert
    QString address;    // "House-Ground Floor-<room>"
    QString device;
    QString event;
    QString time;       // "yyyy-MM-dd HH:mm:ss"
};

struct TestMessageRow {
    int id;             // tbl_message_log id
    int minutesAgo;
    int messageId;      // 1 "Fire" (alarm), 2 "Room service" (service)
    int type;           // 1 alarm, 0 service
    int status;
    int roomId;
    QString remark;
    QString recvTime;
    QString dealTime;
};

namespace TestProjectLogs {
constexpr int kPanelId = 1;             // "Hall panel" in the living room
constexpr int kFireMessage = 1;         // alarm message
constexpr int kServiceMessage = 2;      // service message
}

// Six log rows, newest first in the returned list; the last one lies 8 days back.
QList<TestLogRow> addTestLogs(TestProject& project, const QDateTime& now);
// A panel, two bound messages and six message-log rows (by id, in insertion order); the one
// with id 5 lies 8 days back.
QList<TestMessageRow> addTestMessages(TestProject& project, const QDateTime& now);
// Writes one more tbl_log row and returns its id.
int insertTestLog(int type, const QString& address, const QString& device, const QString& event,
                  const QString& time);
