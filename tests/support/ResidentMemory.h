#pragma once

#include <QByteArray>
#include <QFile>

// Resident memory of this process in kB (VmRSS of /proc/self/status), -1 where unknown.
inline long residentMemoryKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
