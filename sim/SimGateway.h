#pragma once

// The gateway's own settings as a bus device: the relay server it reaches (address, port,
// password, mode) and the server domain, read and written through extended commands
// 08/09 and BC/BD. It also builds the device-join announcement a module sends while its
// PRG button is held.

#include <QByteArray>
#include <QString>
#include <memory>

class SimDevice;

struct SimGatewayState
{
    QByteArray address = QByteArray(4, '\0'); // relay server IPv4, first octet first
    quint16 port = 6010;
    QByteArray password = QByteArray(4, '\0');
    quint8 mode = 0;       // 0 none, 1 server IP, 2 domain
    QByteArray domain;     // up to 48 bytes; empty answers all 0xFF
    bool refuseServerInfo = false; // answer reads and writes of the server information with 0xF5
    bool refuseDomain = false;     // answer domain writes with 0xF5
    bool silentDomain = false;     // answer no domain request
    int serverInfoWrites = 0;
    int domainWrites = 0;
};

// Makes the device answer the gateway's server-settings requests; returns its state.
std::shared_ptr<SimGatewayState> installGateway(SimDevice& device);

// A device-join announcement (opcode 0x000F, to FF FF) from subnet/device with an
// 8-byte MAC; kind is frame byte 45 (0xFB or 0xFC are join announcements).
QByteArray deviceJoinAnnouncement(const QByteArray& host, quint8 subnet, quint8 device, const QByteArray& mac,
                                  quint8 kind = 0xFB);
