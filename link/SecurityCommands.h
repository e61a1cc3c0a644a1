#pragma once

// Requests to security modules and their sensors.

void fn_security_getStatus(int subnet_id, int device_id, int area);
// Modes 0 (silent panic) and 4 (panic) go as 0x010C setSecurityPanic, the others as 0x0104.
void fn_security_setStatus(int subnet_id, int device_id, int area, int mode);
// 0xA156 readSecurityLogs in a 35-byte long frame.
void fn_security_getLogs(int subnet_id, int device_id, int index, int count);
void fn_security_sensor_getStatus(int subnet_id, int device_id);
