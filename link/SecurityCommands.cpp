/*
 * Most requests here hand a few content bytes to sendContent; the log request lays out its whole
 * frame by hand and gives it to gl_socket itself.
 */
#include "link/SecurityCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"
#include "store/StoreGlobals.h"

#include <cstring>

using SenderBytes::low8;
using SenderBytes::sendContent;

void fn_security_getStatus(int subnet_id, int device_id, int area)
{
    sendContent(Opcode::readSecurityMode, subnet_id, device_id, {area});
}

void fn_security_setStatus(int subnet_id, int device_id, int area, int mode)
{
    // Both modes share the panic opcode and differ in the content: for area 1, mode 0 sends 01 00
    // 20 00 and mode 4 sends 01 04 00 00.
    const bool panic = (mode == 0 || mode == 4);
    sendContent(panic ? Opcode::setSecurityPanic : Opcode::setSecurityMode, subnet_id, device_id,
                {area, mode, mode == 0 ? 0x20 : 0x00, 0x00});
}

void fn_security_getLogs(int subnet_id, int device_id, int index, int count)
{
    unsigned char frame[35];
    std::memcpy(frame, gl_socket.sendBuffer(), 14);
    frame[14] = 0xBB;
    frame[15] = 0xBB;
    frame[16] = 0x00;
    // The length takes two bytes here: 0x0013 is 19, counted from frame[16] through the two CRC
    // bytes that packCrc puts at frame[33] and frame[34].
    frame[17] = 0x13;
    frame[18] = low8(gl_subId.toInt());
    frame[19] = low8(gl_devId.toInt());
    frame[20] = static_cast<unsigned char>(Frame::kSystemLongType >> 8);
    frame[21] = static_cast<unsigned char>(Frame::kSystemLongType & 0xFF);
    frame[22] = static_cast<unsigned char>(Opcode::readSecurityLogs >> 8);
    frame[23] = static_cast<unsigned char>(Opcode::readSecurityLogs & 0xFF);
    frame[24] = low8(subnet_id);
    frame[25] = low8(device_id);
    frame[26] = 0x04;
    frame[27] = 0x01;
    frame[28] = low8(index >> 8);
    frame[29] = low8(index);
    frame[30] = low8(count >> 8);
    frame[31] = low8(count);
    frame[32] = 0xFF;
    packCrc(frame + 16, 17);
    gl_socket.send(frame, sizeof(frame));
}

void fn_security_sensor_getStatus(int subnet_id, int device_id)
{
    sendContent(Opcode::readInputStatus, subnet_id, device_id, {});
}
