#pragma once

// Each returns the smallest id not below its first number (1; getACNO 0, getFHNO 2)
// that no counted row of its table holds. Nothing is reserved.
int getRegionId();
int getFloorId();
int getRoomId();
int getLightId();
int getHealthSensorId();
int getBMSId();
int getPanelId();
int getSensorId();
int getWaterManagerId();
int getMessageId();
int getMoodId();
int getACNO(int room_id);
int getFHNO(int room_id);
