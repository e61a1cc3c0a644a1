#pragma once

// Requests to health sensors.

// 0x2024 with 14 00; the sensor answers 0x2025.
void fn_health_sensor_getStatus(int subnet_id, int device_id);
