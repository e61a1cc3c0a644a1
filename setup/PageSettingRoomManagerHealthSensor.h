/*
 * Declares the health sensor list tab, which builds on RoomDeviceListTab.
 */
#pragma once

#include "setup/RoomDeviceListTab.h"

// The room's health sensors.
class PageSettingRoomManagerHealthSensor : public RoomDeviceListTab
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerHealthSensor(QWidget* parent = nullptr);
};
