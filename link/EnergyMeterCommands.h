/*
 * Declares queries that take the bus address first and return nothing, so a caller learns neither
 * the answer nor a failed send from the call itself.
 */
#pragma once

// Requests to energy meters (0x2010 readMeterData sub-commands, the meter clock) and the
// energy-consumption requests of a room's devices (0x2024).

void fn_energy_consumption_getPower(int subnet_id, int device_id);
// channel starts at 1; annual changes only the first content byte.
void fn_energy_consumption_getConsumption(int subnet_id, int device_id, int channel, bool annual);

void fn_energy_meter_getAddress(int subnet_id, int device_id);
void fn_energy_meter_getSummerRange(int subnet_id, int device_id);
void fn_energy_meter_getRental(int subnet_id, int device_id);
void fn_energy_meter_getCalculationType(int subnet_id, int device_id);
void fn_energy_meter_getTime(int subnet_id, int device_id);
void fn_energy_meter_getPriceUnit(int subnet_id, int device_id, int i);
void fn_energy_meter_getTierPrice(int subnet_id, int device_id, int i);
void fn_energy_meter_getTimePrice(int subnet_id, int device_id, int i);
void fn_energy_meter_getTierPower(int subnet_id, int device_id, int i);
void fn_energy_meter_getTariff(int subnet_id, int device_id);
void fn_energy_meter_getBasicInfo(int subnet_id, int device_id);
// block is the sole content byte, sent as given.
void fn_energy_meter_getConsumption(int subnet_id, int device_id, int block);
void fn_energy_meter_get3PhaseMeterParameters(int subnet_id, int device_id, int i);
void fn_energy_meter_get3PhaseMeterBasicInfo(int subnet_id, int device_id, int i);
// i goes out first and unchanged; k goes out as 100 + k, so 5 becomes 105.
void fn_energy_meter_get3PhaseMeterConsumption(int subnet_id, int device_id, int i, int k);
