#pragma once

// Requests to air conditioners: wall-panel units (with or without a channel byte), infrared
// units driven through universal switches, and their schedules.

#include "store/Records.h"

void fn_ac_getTemperatureUnit(int subnet_id, int device_id);

// The overloads with a channel address the second unit on of a panel (channel = number - 1).
void fn_ac_panel_getModeSpeedFlag(int subnet_id, int device_id);
void fn_ac_panel_getModeSpeedFlag(int subnet_id, int device_id, int channel);
void fn_ac_panel_getTemperatureRang(int subnet_id, int device_id);
void fn_ac_panel_getTemperatureRang(int subnet_id, int device_id, int channel);
void fn_ac_panel_getPrms(int subnet_id, int device_id);
void fn_ac_panel_getPrms(int subnet_id, int device_id, int channel);
void fn_ac_panel_setPrms(int subnet_id, int device_id, airConditioner& ac);
void fn_ac_panel_setPrms(int subnet_id, int device_id, int channel, airConditioner& ac);

// Infrared units: patch is the controller output (0 or 1); each call sends one
// universal-switch number with the state FF.
void fn_ac_ir_getRoomTemperature(int subnet_id, int device_id);
void fn_ac_ir_setStatus(int subnet_id, int device_id, int patch, int on);
void fn_ac_ir_setMode(int subnet_id, int device_id, int patch, int mode);
void fn_ac_ir_setSpeed(int subnet_id, int device_id, int patch, int mode, int speed);
void fn_ac_ir_setTemperature(int subnet_id, int device_id, int patch, int mode, int temperature);

void fn_ac_getSchedule(int subnet_id, int device_id, int number, int page);
// block: a writeAcSchedule block of n bytes, sent unchanged.
void fn_ac_setSchedule(int subnet_id, int device_id, unsigned char* block, unsigned char n);
