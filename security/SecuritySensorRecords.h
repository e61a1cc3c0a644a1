#pragma once

#include <QVector>

#include "store/Records.h"

// The room's tbl_sensor rows in sensor_id order; names cut to 127 bytes.
QVector<securitySensor> readRoomSecuritySensors(int roomId);
