/*
 * Turns each light request into one opcode and a short run of content bytes, passed to SenderBytes
 * with the subnet and device ids. No state is kept here, and the callers get no result back.
 */
#include "link/LightCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"

using SenderBytes::sendContent;

void fn_light_getChannelStatus(int subnet_id, int device_id, int channel)
{
    sendContent(Opcode::readChannelStatus, subnet_id, device_id, {channel});
}

void fn_light_setChannelStatus(int subnet_id, int device_id, int channel, int level)
{
    sendContent(Opcode::setChannelLevel, subnet_id, device_id, {channel, level, 0x00, 0x00});
}

void fn_light_getHSBRgbStatus(int subnet_id, int device_id, int channel)
{
    sendContent(Opcode::readHsbRgbStatus, subnet_id, device_id, {channel});
}

void fn_light_setHSBRgbStatus(int subnet_id, int device_id, int channel, int first, int second,
                              int third)
{
    // The third value follows a fixed zero byte: channel 1 with 10, 20, 30 goes out as 1, 10, 20,
    // 0, 30.
    sendContent(Opcode::setHsbRgbStatus, subnet_id, device_id, {channel, first, second, 0x00, third});
}

void fn_light_setSceneStatus(int subnet_id, int device_id, int area, int scene)
{
    sendContent(Opcode::runScene, subnet_id, device_id, {area, scene});
}

void fn_light_setScene(int subnet_id, int device_id, int area, bool up)
{
    // The two directions differ only in the top bit of the second byte.
    sendContent(Opcode::stepScene, subnet_id, device_id, {area, up ? 0x87 : 0x07});
}

void fn_light_getSchedule(int subnet_id, int device_id, int channel)
{
    sendContent(Opcode::extendedCommand, subnet_id, device_id, {0x22, 0xFF, channel});
}

void fn_light_setSchedule(int subnet_id, int device_id, unsigned char* block, int n)
{
    // A negative n would become a huge length in the unsigned cast below.
    if (!block || n < 0)
        return;
    SenderBytes::sendBytes(Opcode::extendedCommand, subnet_id, device_id, block, static_cast<unsigned int>(n));
}
