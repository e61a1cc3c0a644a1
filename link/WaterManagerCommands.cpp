#include "link/WaterManagerCommands.h"

#include "link/SenderBytes.h"

using SenderBytes::sendContent;

void fn_water_manager_getTank(int subnet_id, int device_id)
{
    sendContent(0xEF00, subnet_id, device_id, {});
}

void fn_water_manager_getTemperature(int subnet_id, int device_id)
{
    sendContent(0xE3E7, subnet_id, device_id, {0x00});
}

void fn_water_manager_getConsumption(int subnet_id, int device_id, int channel)
{
    sendContent(0x2024, subnet_id, device_id, {0x60, channel});
}

void fn_water_manager_getPump(int subnet_id, int device_id, int channel)
{
    sendContent(0x0033, subnet_id, device_id, {channel});
}

void fn_water_manager_setPump(int subnet_id, int device_id, int channel, int level)
{
    sendContent(0x0031, subnet_id, device_id, {channel, level, 0x00, 0x00});
}
