#pragma once

// Requests to floor-heating channels. channel is the channel number minus one: the first
// unit is addressed without a channel byte, later ones with it (getters) or in the
// three-byte form beginning 23 (setters).

void fn_fh_getTemperatureRange(int subnet_id, int device_id, int channel);
void fn_fh_getStatus(int subnet_id, int device_id, int channel);
void fn_fh_setStatus(int subnet_id, int device_id, int channel, int status);
void fn_fh_setTemperature(int subnet_id, int device_id, int channel, int temperature);
void fn_fh_getSchedule(int subnet_id, int device_id, int number, int page);
// block: a writeFloorHeatSchedule block of n bytes, sent unchanged.
void fn_fh_setSchedule(int subnet_id, int device_id, unsigned char* block, unsigned char n);
