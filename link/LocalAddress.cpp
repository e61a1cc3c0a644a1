/*
 * Picks the IPv4 address the link uses as its own, and answers broadcast and subnet questions from
 * the machine's interfaces. getBroadcastIp looks for the entry that carries gl_host_ip, so
 * getHostIP has to settle that value first. The overloads without a list gather the machine's data
 * and hand it to those that decide.
 */
#include "link/LocalAddress.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QVariantList>

#include "store/StoreGlobals.h"

namespace
{

bool isUsable(const QHostAddress& address)
{
    return !address.isNull() && address != QHostAddress(QHostAddress::LocalHost) &&
           address.protocol() == QAbstractSocket::IPv4Protocol;
}

} // namespace

void getHostIP()
{
    getHostIP(QNetworkInterface::allAddresses());
}

void getHostIP(const QList<QHostAddress>& addresses)
{
    const QHostAddress* first = nullptr;
    for (const QHostAddress& address : addresses) {
        if (!isUsable(address))
            continue;
        // A stored address wins wherever it stands in the list, so the loop runs on past the first
        // usable one; nothing is written then.
        if (address.toString() == gl_host_ip)
            return;
        if (!first)
            first = &address;
    }
    // With no usable address, the global and the table both keep their old value.
    if (!first)
        return;
    gl_host_ip = first->toString();
    gl_sqlite3db.execDML("update tbl_network set host_ip=?", QVariantList{gl_host_ip});
}

QHostAddress getBroadcastIp()
{
    QList<QNetworkAddressEntry> entries;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces())
        entries += iface.addressEntries();
    return getBroadcastIp(entries);
}

QHostAddress getBroadcastIp(const QList<QNetworkAddressEntry>& entries)
{
    for (const QNetworkAddressEntry& entry : entries) {
        const QHostAddress ip = entry.ip();
        // A point-to-point or single-address entry has no broadcast address: never a null target.
        if (ip.protocol() == QAbstractSocket::IPv4Protocol &&
            ip != QHostAddress(QHostAddress::LocalHost) && ip.toString() == gl_host_ip &&
            !entry.broadcast().isNull())
            return entry.broadcast();
    }
    return QHostAddress(QHostAddress::Broadcast);
}

QHostAddress firstIPv4Address(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
        // An IPv4 address written in IPv6 form is one too.
        bool ok = false;
        const quint32 v4 = address.toIPv4Address(&ok);
        if (ok)
            return QHostAddress(v4);
    }
    return QHostAddress();
}

QHostAddress firstIPv4Address(const QString& name)
{
    if (name.isEmpty())
        return QHostAddress();
    return firstIPv4Address(QHostInfo::fromName(name).addresses());
}

bool isInLocalSubnet(const QHostAddress& address)
{
    QList<QNetworkAddressEntry> entries;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        // Addresses of an interface that is down are left out, as nothing can be reached through
        // it.
        if (iface.flags() & QNetworkInterface::IsUp)
            entries += iface.addressEntries();
    }
    return isInLocalSubnet(address, entries);
}

bool isInLocalSubnet(const QHostAddress& address, const QList<QNetworkAddressEntry>& entries)
{
    bool ok = false;
    const QHostAddress v4(address.toIPv4Address(&ok));
    if (!ok || v4.isNull())
        return false;
    for (const QNetworkAddressEntry& entry : entries) {
        const QHostAddress ip = entry.ip();
        if (ip.protocol() == QAbstractSocket::IPv4Protocol && entry.prefixLength() > 0 &&
            v4.isInSubnet(ip, entry.prefixLength()))
            return true;
    }
    return false;
}

bool isValidIpMacAddress(QString text)
{
    if (text.isEmpty())
        return false;
    static const QRegularExpression piece(QStringLiteral("^[0-9A-Fa-f]{1,2}$"));
    // The split keeps empty pieces, so a doubled or trailing dash yields one that the pattern
    // rejects.
    const QStringList pieces = text.split('-');
    if (pieces.size() != 8)
        return false;
    for (const QString& p : pieces) {
        if (!piece.match(p).hasMatch())
            return false;
    }
    return true;
}
