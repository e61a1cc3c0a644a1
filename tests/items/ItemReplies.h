#pragma once

// Helpers of the item tests: hand a frame to the link's listeners as if it had arrived, and
// read the event-log rows of one device.

#include <QByteArray>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "link/BroadcastSocket.h"
#include "sim/SimFrame.h"
#include "store/StoreGlobals.h"
#include "support/TestProject.h"

// A command frame from subnet-device to the program, delivered through dataIsComming.
inline void feedReply(int subnet, int device, quint16 opcode, const QByteArray& content, quint16 deviceType = 0)
{
    QByteArray frame = SimFrame::command(SimFrame::hostBytes(QHostAddress(QHostAddress::LocalHost)), quint8(subnet),
                                         quint8(device), deviceType, opcode, TestProject::kSubnet,
                                         TestProject::kOwnDevice, content);
    emit gl_socket.dataIsComming(reinterpret_cast<quint8*>(frame.data()), frame.size());
}

inline QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// The log events of a device source, oldest first.
inline QStringList logEvents(const QString& device)
{
    QStringList events;
    QSqlQuery query = gl_sqlite3db.execQuery("select log_event from tbl_log where log_device=? order by id", {device});
    while (query.next())
        events << query.value(0).toString();
    return events;
}
