/*
 * Builds floor-heating requests whose content depends on the channel. The two getters choose
 * between empty content and a channel byte themselves, while both setters pass a function code and
 * a value to sendPanelFunction, which picks the layout. Schedules travel under extendedCommand
 * instead and take no channel.
 */
#include "link/FloorHeatCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"

using SenderBytes::sendContent;

namespace {
// Setting 25 degrees (function 0x18) on channel 0 sends 0x18, 25, 0, 0, 1; from channel 1 on it
// sends 0x23, 0x18, 25.
void sendPanelFunction(int subnet_id, int device_id, int channel, int function, int value)
{
    if (channel >= 1)
        sendContent(Opcode::setPanelFunction, subnet_id, device_id, {0x23, function, value});
    else
        sendContent(Opcode::setPanelFunction, subnet_id, device_id, {function, value, 0x00, 0x00, 0x01});
}
} // namespace

void fn_fh_getTemperatureRange(int subnet_id, int device_id, int channel)
{
    if (channel >= 1)
        sendContent(Opcode::readFloorHeatTemperatureRange, subnet_id, device_id, {channel});
    else
        sendContent(Opcode::readFloorHeatTemperatureRange, subnet_id, device_id, {});
}

void fn_fh_getStatus(int subnet_id, int device_id, int channel)
{
    if (channel >= 1)
        sendContent(Opcode::readFloorHeatStatus, subnet_id, device_id, {channel});
    else
        sendContent(Opcode::readFloorHeatStatus, subnet_id, device_id, {});
}

void fn_fh_setStatus(int subnet_id, int device_id, int channel, int status)
{
    sendPanelFunction(subnet_id, device_id, channel, 0x14, status);
}

void fn_fh_setTemperature(int subnet_id, int device_id, int channel, int temperature)
{
    sendPanelFunction(subnet_id, device_id, channel, 0x18, temperature);
}

void fn_fh_getSchedule(int subnet_id, int device_id, int number, int page)
{
    sendContent(Opcode::extendedCommand, subnet_id, device_id, {0x2A, number, page});
}

// A null block sends nothing; otherwise block must hold at least n readable bytes.
void fn_fh_setSchedule(int subnet_id, int device_id, unsigned char* block, unsigned char n)
{
    if (!block)
        return;
    SenderBytes::sendBytes(Opcode::extendedCommand, subnet_id, device_id, block, n);
}
