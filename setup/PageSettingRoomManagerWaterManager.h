/*
 * A device list tab whose whole setup is passed in its constructor.
 */
#pragma once

#include "setup/RoomDeviceListTab.h"

// The room's water managers.
class PageSettingRoomManagerWaterManager : public RoomDeviceListTab
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerWaterManager(QWidget* parent = nullptr);
};
