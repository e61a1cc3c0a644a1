/*
 * Turns each meter or consumption query into one sendContent call made of an opcode, the bus
 * address and a few content bytes. The functions keep no state and return nothing. With
 * readMeterData the first content byte is mostly a fixed sub-command, but the consumption and
 * three-phase requests put the caller's number there instead.
 */
#include "link/EnergyMeterCommands.h"

#include "link/Opcodes.h"
#include "link/SenderBytes.h"

using SenderBytes::sendContent;

void fn_energy_consumption_getPower(int subnet_id, int device_id)
{
    sendContent(Opcode::extendedCommand, subnet_id, device_id, {0x34});
}

// channel counts from 1 here but goes out counted from 0: the annual query for channel 3 has the
// content 0x32, 2, 0.
void fn_energy_consumption_getConsumption(int subnet_id, int device_id, int channel, bool annual)
{
    sendContent(Opcode::extendedCommand, subnet_id, device_id, {annual ? 0x32 : 0x30, channel - 1, 0x00});
}

void fn_energy_meter_getAddress(int subnet_id, int device_id)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {0xD2});
}

// Summer range, rental and calculation type share sub-command 0xDC; only the second byte (0, 1 or
// 2) selects which is read.
void fn_energy_meter_getSummerRange(int subnet_id, int device_id)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {0xDC, 0x00});
}

void fn_energy_meter_getRental(int subnet_id, int device_id)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {0xDC, 0x01});
}

void fn_energy_meter_getCalculationType(int subnet_id, int device_id)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {0xDC, 0x02});
}

void fn_energy_meter_getTime(int subnet_id, int device_id)
{
    sendContent(Opcode::readDeviceTime, subnet_id, device_id, {});
}

// The three price requests share sub-command 0xD4 and the index i; the last byte tells them apart:
// 2 for the unit, 0 for tier, 1 for time.
void fn_energy_meter_getPriceUnit(int subnet_id, int device_id, int i)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {0xD4, i, 0x02});
}

void fn_energy_meter_getTierPrice(int subnet_id, int device_id, int i)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {0xD4, i, 0x00});
}

void fn_energy_meter_getTimePrice(int subnet_id, int device_id, int i)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {0xD4, i, 0x01});
}

void fn_energy_meter_getTierPower(int subnet_id, int device_id, int i)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {0xD8, i});
}

void fn_energy_meter_getTariff(int subnet_id, int device_id)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {0xC9});
}

void fn_energy_meter_getBasicInfo(int subnet_id, int device_id)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {0x01});
}

// block takes the place of the sub-command, so block 1 builds the same request as
// fn_energy_meter_getBasicInfo.
void fn_energy_meter_getConsumption(int subnet_id, int device_id, int block)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {block});
}

void fn_energy_meter_get3PhaseMeterParameters(int subnet_id, int device_id, int i)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {i, 0xBC});
}

void fn_energy_meter_get3PhaseMeterBasicInfo(int subnet_id, int device_id, int i)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {i, 0x65});
}

// k is offset by 100: k = 2 sends 102, while k = 1 sends 101 (0x65), the same request as
// fn_energy_meter_get3PhaseMeterBasicInfo.
void fn_energy_meter_get3PhaseMeterConsumption(int subnet_id, int device_id, int i, int k)
{
    sendContent(Opcode::readMeterData, subnet_id, device_id, {i, 100 + k});
}
