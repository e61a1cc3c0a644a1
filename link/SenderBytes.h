#pragma once

// Small helpers shared by the command senders: content bytes from ints (low 8 bits each),
// and dotted IPv4 texts read as "%d.%d.%d.%d".

#include <QString>
#include <cstdio>
#include <initializer_list>

#include "link/BroadcastSocket.h"

namespace SenderBytes {

inline unsigned char low8(int v)
{
    return static_cast<unsigned char>(v & 0xFF);
}

// One command frame with the given content to subnet/device.
inline void sendBytes(unsigned short opcode, int subnet_id, int device_id,
                      const unsigned char* content, unsigned int n)
{
    gl_socket.sendCommand(static_cast<unsigned char>(11 + n), opcode, low8(subnet_id),
                          low8(device_id), content, n);
}

inline void sendContent(unsigned short opcode, int subnet_id, int device_id,
                        std::initializer_list<int> bytes)
{
    unsigned char content[16] = {};
    unsigned int n = 0;
    for (int b : bytes)
        content[n++] = low8(b);
    sendBytes(opcode, subnet_id, device_id, content, n);
}

// Four address bytes; numbers the text does not supply are 0, each keeps its low 8 bits.
inline void dottedAddress(const QString& text, unsigned char out[4])
{
    int a[4] = {0, 0, 0, 0};
    std::sscanf(text.toLatin1().constData(), "%d.%d.%d.%d", &a[0], &a[1], &a[2], &a[3]);
    for (int i = 0; i < 4; ++i)
        out[i] = low8(a[i]);
}

} // namespace SenderBytes
