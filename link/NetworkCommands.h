#pragma once

// Requests to the gateway about its relay server: address, port, password, mode and domain.

#include <QString>

void fn_network_getServerInfo(int subnet_id, int device_id);
// 09, the four address numbers, port (high byte first), four password bytes, mode.
void fn_network_setServerInfo(int subnet_id, int device_id, QString address, QString password,
                              unsigned short port, unsigned char mode);
void fn_network_getServerDomain(int subnet_id, int device_id);
// BD 01 and the domain's UTF-8 bytes in a 48-byte field (cut or zero-filled).
void fn_network_setServerDomain(int subnet_id, int device_id, QString domain);
