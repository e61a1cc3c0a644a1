#pragma once

// Requests to the building-management (RUR) input and output channels.

void fn_bms_010vInput_420mAInput_getStatus(int subnet_id, int device_id);
void fn_bms_temperatureSensor_getStatus(int subnet_id, int device_id);
void fn_bms_digitalInput_getStatus(int subnet_id, int device_id);
void fn_bms_digitalOutput_analogOutput_getStatus(int subnet_id, int device_id);
