/*
 * Sends the firmware version request as a command with empty content.
 */
#include "link/DeviceCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"

void fn_getFirmwareVersion(int subnet_id, int device_id)
{
    SenderBytes::sendContent(Opcode::readFirmwareVersion, subnet_id, device_id, {});
}
