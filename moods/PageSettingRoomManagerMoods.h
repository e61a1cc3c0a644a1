#pragma once

#include "setup/RoomDeviceListTab.h"

// The "Moods" tab of the room editor: one tile per mood of the room, then the add tile.
class PageSettingRoomManagerMoods : public RoomDeviceListTab
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerMoods(QWidget* parent = nullptr);
};
