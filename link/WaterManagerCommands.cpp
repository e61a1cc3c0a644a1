/*
 * Each function turns its arguments into the content of one command frame for sendContent and
 * keeps no state; numbers go out as their low 8 bits.
 */
#include "link/WaterManagerCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"

using SenderBytes::sendContent;

void fn_water_manager_getTank(int subnet_id, int device_id)
{
    sendContent(Opcode::readAnalogInputs, subnet_id, device_id, {});
}

void fn_water_manager_getTemperature(int subnet_id, int device_id)
{
    sendContent(Opcode::readTemperature, subnet_id, device_id, {0x00});
}

void fn_water_manager_getConsumption(int subnet_id, int device_id, int channel)
{
    sendContent(Opcode::extendedCommand, subnet_id, device_id, {0x60, channel});
}

void fn_water_manager_getPump(int subnet_id, int device_id, int channel)
{
    sendContent(Opcode::readChannelStatus, subnet_id, device_id, {channel});
}

void fn_water_manager_setPump(int subnet_id, int device_id, int channel, int level)
{
    // Channel 2 at level 100 gives 02 64 00 00; a level of 300 would go out as 44.
    sendContent(Opcode::setChannelLevel, subnet_id, device_id, {channel, level, 0x00, 0x00});
}
