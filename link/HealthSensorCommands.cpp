/*
 * Hands the fixed two-byte status request to the shared sender.
 */
#include "link/HealthSensorCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"

void fn_health_sensor_getStatus(int subnet_id, int device_id)
{
    SenderBytes::sendContent(Opcode::extendedCommand, subnet_id, device_id, {0x14, 0x00});
}
