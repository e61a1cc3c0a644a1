#pragma once

// Requests to the devices of a water manager: tank level, water temperature, water meter
// and pump.

void fn_water_manager_getTank(int subnet_id, int device_id);
void fn_water_manager_getTemperature(int subnet_id, int device_id);
void fn_water_manager_getConsumption(int subnet_id, int device_id, int channel);
void fn_water_manager_getPump(int subnet_id, int device_id, int channel);
void fn_water_manager_setPump(int subnet_id, int device_id, int channel, int level);
