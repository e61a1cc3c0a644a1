#pragma once

// Reading the device records of one room from the project database. Lights are read by
// items/LightRecords. A failing statement yields no records.

#include <QVector>

#include "store/Records.h"

// Air conditioners (air_conditioner_no 0 and 1), with the default set points and limits.
QVector<airConditioner> readRoomAirConditioners(int roomId);
// Floor-heating channels (air_conditioner_no 2 and 3), with the default limits.
QVector<airConditioner> readRoomFloorHeats(int roomId);
QVector<bmsDevice> readRoomBms(int roomId);
// The room's first meter row; false when it has none.
bool readRoomEnergyMeter(int roomId, energyMeter& out);
QVector<healthSensor> readRoomHealthSensors(int roomId);
QVector<mood> readRoomMoods(int roomId);
// The room's security area, or address and area 0 for a room with sensors only; false
// when it has neither.
bool readRoomSecurity(int roomId, security& out);
QVector<waterManager> readRoomWaterManagers(int roomId);
// The room's first weather station row; false when it has none.
bool readRoomWeatherStation(int roomId, weatherStation& out);

