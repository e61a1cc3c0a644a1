#pragma once

#include "setup/RoomDeviceListTab.h"

// The room's air conditioners (numbers 0 and 1), at most two.
class PageSettingRoomManagerAC : public RoomDeviceListTab
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerAC(QWidget* parent = nullptr);
};
