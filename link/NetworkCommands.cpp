/*
 * Builds the content of the relay server requests, all sent as extendedCommand with the
 * sub-command in the first byte. The setters fill zeroed blocks of fixed size, so a short text
 * leaves zeros behind it.
 */
#include "link/NetworkCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"

#include <cstring>

void fn_network_getServerInfo(int subnet_id, int device_id)
{
    SenderBytes::sendContent(Opcode::extendedCommand, subnet_id, device_id, {0x08});
}

void fn_network_setServerInfo(int subnet_id, int device_id, QString address, QString password,
                              unsigned short port, unsigned char mode)
{
    unsigned char content[12] = {};
    content[0] = 0x09;
    SenderBytes::dottedAddress(address, content + 1);
    // Port 6000 is 0x1770, so 0x17 goes first and 0x70 second.
    content[5] = static_cast<unsigned char>(port >> 8);
    content[6] = static_cast<unsigned char>(port & 0xFF);
    // The cut counts UTF-8 bytes, not characters, and keeps the copy within bytes 7 to 10, before
    // the mode.
    const QByteArray pwd = password.toUtf8().left(4);
    std::memcpy(content + 7, pwd.constData(), size_t(pwd.size()));
    content[11] = mode;
    SenderBytes::sendBytes(Opcode::extendedCommand, subnet_id, device_id, content, sizeof(content));
}

void fn_network_getServerDomain(int subnet_id, int device_id)
{
    SenderBytes::sendContent(Opcode::extendedCommand, subnet_id, device_id, {0xBC, 0x01});
}

void fn_network_setServerDomain(int subnet_id, int device_id, QString domain)
{
    unsigned char content[50] = {};
    content[0] = 0xBD;
    content[1] = 0x01;
    // 48 bytes after the two leading ones fill the block of 50 exactly.
    const QByteArray bytes = domain.toUtf8().left(48);
    std::memcpy(content + 2, bytes.constData(), size_t(bytes.size()));
    SenderBytes::sendBytes(Opcode::extendedCommand, subnet_id, device_id, content, sizeof(content));
}
