/*
 * Reads the machine's identity and platform name through QSysInfo.
 */
#include "link/MachineInfo.h"

#include <QSysInfo>

MachineInfo::MachineInfo(QObject* parent) : QObject(parent) {}

QString MachineInfo::machineUniqueId()
{
    return fromRawId(QSysInfo::machineUniqueId());
}

QString MachineInfo::fromRawId(const QByteArray& raw)
{
    // Without a zero byte indexOf gives -1, and the whole id is kept.
    const int end = raw.indexOf('\0');
    return QString::fromLatin1(end < 0 ? raw : raw.left(end));
}

QString MachineInfo::getOsName()
{
    return QSysInfo::prettyProductName();
}
