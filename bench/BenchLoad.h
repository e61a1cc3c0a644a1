#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QThread>

// The load averages of the machine over 1, 5 and 15 minutes, printed beside a figure.
inline QString machineLoad()
{
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("load unknown");
    const QList<QByteArray> parts = file.readAll().split(' ');
    if (parts.size() < 3)
        return QStringLiteral("load unknown");
    return QString("load %1 %2 %3 on %4 cores")
        .arg(QString::fromLatin1(parts.at(0)), QString::fromLatin1(parts.at(1)), QString::fromLatin1(parts.at(2)))
        .arg(QThread::idealThreadCount());
}
