#pragma once

// Requests to lights: channel levels, HSB/RGB colour channels, scenes and schedules.

void fn_light_getChannelStatus(int subnet_id, int device_id, int channel);
void fn_light_setChannelStatus(int subnet_id, int device_id, int channel, int level);
void fn_light_getHSBRgbStatus(int subnet_id, int device_id, int channel);
void fn_light_setHSBRgbStatus(int subnet_id, int device_id, int channel, int first, int second,
                              int third);
void fn_light_setSceneStatus(int subnet_id, int device_id, int area, int scene);
void fn_light_setScene(int subnet_id, int device_id, int area, bool up);
void fn_light_getSchedule(int subnet_id, int device_id, int channel);
// block: a writeLightSchedule block of n bytes, sent unchanged.
void fn_light_setSchedule(int subnet_id, int device_id, unsigned char* block, int n);
