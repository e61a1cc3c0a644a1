#include "link/DeviceCommands.h"

#include "link/SenderBytes.h"

void fn_getFirmwareVersion(int subnet_id, int device_id)
{
    SenderBytes::sendContent(0xEFFD, subnet_id, device_id, {});
}
