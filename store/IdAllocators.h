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

// Deletes the rows of tbl_mood_command whose mood (mood id and room) has no row in tbl_mood.
// False when the statement failed.
bool deleteOrphanMoodCommands();
