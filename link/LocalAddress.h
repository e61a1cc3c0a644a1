#pragma once

// Where the link stands on the network: the host address of the frame prefix,
// the broadcast address of its interface, and the form of a gateway MAC text.

#include <QHostAddress>
#include <QList>
#include <QNetworkAddressEntry>
#include <QString>

// Keeps gl_host_ip when it still belongs to this machine, else takes the first
// usable IPv4 address and stores it in tbl_network.
void getHostIP();
// The same choice over a given address list (the machine's, in Qt's order).
void getHostIP(const QList<QHostAddress>& addresses);

// Broadcast address of the interface entry carrying gl_host_ip (one that has a broadcast
// address), else 255.255.255.255.
QHostAddress getBroadcastIp();
// The same over given address entries (the machine's, interface by interface in Qt's order).
QHostAddress getBroadcastIp(const QList<QNetworkAddressEntry>& entries);

// The first IPv4 address of a list (null when there is none), and of a name's lookup: the
// link speaks IPv4 only, whatever order the resolver answers in.
QHostAddress firstIPv4Address(const QList<QHostAddress>& addresses);
QHostAddress firstIPv4Address(const QString& name);
// True when address is an IPv4 address inside the subnet of one of this machine's
// interfaces that are up.
bool isInLocalSubnet(const QHostAddress& address);
// The same over given address entries.
bool isInLocalSubnet(const QHostAddress& address, const QList<QNetworkAddressEntry>& entries);

// True for eight dash-separated pieces of one or two hexadecimal digits.
bool isValidIpMacAddress(QString text);
