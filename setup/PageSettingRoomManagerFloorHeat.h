#pragma once

#include "setup/RoomDeviceListTab.h"

// The room's floor-heating channels (numbers 2 and 3), at most two.
class PageSettingRoomManagerFloorHeat : public RoomDeviceListTab
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerFloorHeat(QWidget* parent = nullptr);
};
