#pragma once

#include "setup/RoomDeviceListTab.h"

// The room's RUR channels, each tile showing the channel's picture.
class PageSettingRoomManagerBMS : public RoomDeviceListTab
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerBMS(QWidget* parent = nullptr);
};
