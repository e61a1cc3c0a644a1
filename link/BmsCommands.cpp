/*
 * Sends the status requests for analog inputs, temperature sensors, digital inputs and output
 * channels, one bus command per call.
 */
#include "link/BmsCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"

using SenderBytes::sendContent;

void fn_bms_010vInput_420mAInput_getStatus(int subnet_id, int device_id)
{
    sendContent(Opcode::readAnalogInputs, subnet_id, device_id, {});
}

void fn_bms_temperatureSensor_getStatus(int subnet_id, int device_id)
{
    // Unlike the other three requests, this one carries a content byte, a fixed 0.
    sendContent(Opcode::readTemperature, subnet_id, device_id, {0x00});
}

void fn_bms_digitalInput_getStatus(int subnet_id, int device_id)
{
    sendContent(Opcode::readInputStatus, subnet_id, device_id, {});
}

void fn_bms_digitalOutput_analogOutput_getStatus(int subnet_id, int device_id)
{
    sendContent(Opcode::readChannelStatus, subnet_id, device_id, {});
}
