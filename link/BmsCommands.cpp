#include "link/BmsCommands.h"

#include "link/SenderBytes.h"

using SenderBytes::sendContent;

void fn_bms_010vInput_420mAInput_getStatus(int subnet_id, int device_id)
{
    sendContent(0xEF00, subnet_id, device_id, {});
}

void fn_bms_temperatureSensor_getStatus(int subnet_id, int device_id)
{
    sendContent(0xE3E7, subnet_id, device_id, {0x00});
}

void fn_bms_digitalInput_getStatus(int subnet_id, int device_id)
{
    sendContent(0x012C, subnet_id, device_id, {});
}

void fn_bms_digitalOutput_analogOutput_getStatus(int subnet_id, int device_id)
{
    sendContent(0x0033, subnet_id, device_id, {});
}
