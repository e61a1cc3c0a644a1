/*
 * Turns air-conditioner requests into bus commands with a short list of content bytes and passes
 * them to the sender helpers. Wall panels take their values as plain bytes, while infrared units
 * are driven by a universal-switch number worked out from patch, mode, speed and temperature.
 * Nothing is remembered between calls, so the caller passes all the values a request needs each
 * time.
 */
#include "link/AirConditionerCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"

using SenderBytes::sendContent;

namespace {

// Universal-switch codes of the infrared controller; patch 1 adds 100, other patches give 0.
int patchCode(int patch, int code)
{
    // Tested first, so that a code of 0 (no such mode or speed) stays 0 under patch 1 instead of
    // becoming 100.
    if (code == 0)
        return 0;
    if (patch == 0)
        return code;
    if (patch == 1)
        return code + 100;
    return 0;
}

int irModeCode(int mode)
{
    switch (mode) {
    case 0: return 12;
    case 1: return 32;
    case 2: return 31;
    case 3: return 52;
    case 4: return 51;
    default: return 0;
    }
}

// The code counts down as the speed goes up: for speeds 0 to 3, mode 0 gives 16 to 13, mode 1
// gives 36 to 33 and mode 3 gives 56 to 53. Modes 2 and 4 have no speed codes and give 0.
int irSpeedCode(int mode, int speed)
{
    if (speed < 0 || speed > 3)
        return 0;
    switch (mode) {
    case 0: return 16 - speed;
    case 1: return 36 - speed;
    case 3: return 56 - speed;
    default: return 0;
    }
}

// The temperature itself is part of the switch number: 24 in mode 1 with patch 1 gives 24 + 20 +
// 100 = 144. The patch is already added here, so the result must not go through patchCode as well.
int irTemperatureCode(int patch, int mode, int temperature)
{
    int offset = 0;
    switch (mode) {
    case 0: offset = 0; break;
    case 1: offset = 20; break;
    case 3: offset = 40; break;
    default: return 0;
    }
    if (patch == 1)
        offset += 100;
    else if (patch != 0)
        return 0;
    return (temperature + offset) & 0xFF;
}

void sendSwitch(int subnet_id, int device_id, int code)
{
    sendContent(Opcode::setUniversalSwitch, subnet_id, device_id, {code, 0xFF});
}

} // namespace

void fn_ac_getTemperatureUnit(int subnet_id, int device_id)
{
    sendContent(Opcode::readTemperatureUnit, subnet_id, device_id, {});
}

void fn_ac_panel_getModeSpeedFlag(int subnet_id, int device_id)
{
    sendContent(Opcode::readAcModeSpeedFlags, subnet_id, device_id, {});
}

void fn_ac_panel_getModeSpeedFlag(int subnet_id, int device_id, int channel)
{
    sendContent(Opcode::readAcModeSpeedFlags, subnet_id, device_id, {channel});
}

void fn_ac_panel_getTemperatureRang(int subnet_id, int device_id)
{
    sendContent(Opcode::readAcTemperatureRange, subnet_id, device_id, {});
}

void fn_ac_panel_getTemperatureRang(int subnet_id, int device_id, int channel)
{
    sendContent(Opcode::readAcTemperatureRange, subnet_id, device_id, {channel});
}

void fn_ac_panel_getPrms(int subnet_id, int device_id)
{
    sendContent(Opcode::readAcStatus, subnet_id, device_id, {});
}

void fn_ac_panel_getPrms(int subnet_id, int device_id, int channel)
{
    sendContent(Opcode::readAcStatus, subnet_id, device_id, {channel});
}

// Mode and speed share the third byte, mode in the upper four bits: mode 3 with speed 2 gives 32
// hex. A speed of 16 or more would run into the mode.
void fn_ac_panel_setPrms(int subnet_id, int device_id, airConditioner& ac)
{
    sendContent(Opcode::setAcStatus, subnet_id, device_id,
                {ac.status, ac.current_cool_temperature, (ac.mode << 4) | ac.speed, 0x01,
                 ac.current_heat_temperature, ac.current_auto_temperature,
                 ac.current_dry_temperature, 0x00});
}

void fn_ac_panel_setPrms(int subnet_id, int device_id, int channel, airConditioner& ac)
{
    sendContent(Opcode::setAcStatus, subnet_id, device_id,
                {channel, ac.status, ac.current_cool_temperature, (ac.mode << 4) | ac.speed, 0x01,
                 ac.current_heat_temperature, ac.current_auto_temperature,
                 ac.current_dry_temperature, 0x00});
}

void fn_ac_ir_getRoomTemperature(int subnet_id, int device_id)
{
    sendContent(Opcode::readTemperature, subnet_id, device_id, {0x00});
}

void fn_ac_ir_setStatus(int subnet_id, int device_id, int patch, int on)
{
    sendSwitch(subnet_id, device_id, patchCode(patch, on > 0 ? 11 : 10));
}

void fn_ac_ir_setMode(int subnet_id, int device_id, int patch, int mode)
{
    sendSwitch(subnet_id, device_id, patchCode(patch, irModeCode(mode)));
}

void fn_ac_ir_setSpeed(int subnet_id, int device_id, int patch, int mode, int speed)
{
    sendSwitch(subnet_id, device_id, patchCode(patch, irSpeedCode(mode, speed)));
}

void fn_ac_ir_setTemperature(int subnet_id, int device_id, int patch, int mode, int temperature)
{
    sendSwitch(subnet_id, device_id, irTemperatureCode(patch, mode, temperature));
}

void fn_ac_getSchedule(int subnet_id, int device_id, int number, int page)
{
    sendContent(Opcode::extendedCommand, subnet_id, device_id, {0x28, number, page});
}

void fn_ac_setSchedule(int subnet_id, int device_id, unsigned char* block, unsigned char n)
{
    if (!block)
        return;
    SenderBytes::sendBytes(Opcode::extendedCommand, subnet_id, device_id, block, n);
}
