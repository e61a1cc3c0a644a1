#pragma once

#include "setup/RoomDeviceListTab.h"

// The room's lights, one tile per light.
class PageSettingRoomManagerLighting : public RoomDeviceListTab
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerLighting(QWidget* parent = nullptr);
};
