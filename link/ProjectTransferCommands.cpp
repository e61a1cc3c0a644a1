/*
 * Packs the content of two broadcast frames and leaves framing and sending to gl_socket, through
 * SenderBytes.
 */
#include "link/ProjectTransferCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"

void fn_upload_db_broadcast()
{
    SenderBytes::sendContent(Opcode::extendedCommand, 0xFF, 0xFF, {0x38});
}

void fn_download_db_broadcastAddress(unsigned short code, QString host, unsigned short port)
{
    unsigned char content[9];
    content[0] = 0x38;
    // High byte first: code 0x1234 goes out as 0x12, 0x34. The address then fills content[3] to
    // content[6].
    content[1] = static_cast<unsigned char>(code >> 8);
    content[2] = static_cast<unsigned char>(code & 0xFF);
    SenderBytes::dottedAddress(host, content + 3);
    content[7] = static_cast<unsigned char>(port >> 8);
    content[8] = static_cast<unsigned char>(port & 0xFF);
    SenderBytes::sendBytes(Opcode::extendedCommandReply, 0xFF, 0xFF, content, sizeof(content));
}
