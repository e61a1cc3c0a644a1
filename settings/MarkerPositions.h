#pragma once

// The records of the markers on a room's picture: one device each, with the top-left corner
// (xp1, yp1) of its 80 x 80 marker box in the drawing widget's own pixels.

#include <QString>

#include <cstddef>
#include <cstdint>

struct lightPosition
{
    uint8_t selected;  // 1 while the marker is dragged
    int32_t light_id;
    int32_t room_id;
    int32_t xp1;
    int32_t yp1;
    char icon_name_of_light_on[64];
    char light_remark[128];
};

struct sensorPosition
{
    uint8_t selected;
    int32_t sensor_id;
    int32_t room_id;
    int32_t xp1;
    int32_t yp1;
    char icon_name[64];
    char sensor_remark[128];
};

struct acPosition
{
    uint8_t selected;
    int32_t air_conditioner_no;  // 0-1 air conditioners, 2-3 floor heating
    int32_t room_id;
    int32_t xp1;
    int32_t yp1;
    char remark[128];
};

// Copies text as UTF-8 into a record field, NUL-terminated and cut to fit without splitting a
// character.
void copyPositionText(char* field, std::size_t size, const QString& text);
