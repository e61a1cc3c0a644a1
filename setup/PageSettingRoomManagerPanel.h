/*
 * Declares the wall panel list tab, which builds on RoomDeviceListTab.
 */
#pragma once

#include "setup/RoomDeviceListTab.h"

// The room's wall panels.
class PageSettingRoomManagerPanel : public RoomDeviceListTab
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerPanel(QWidget* parent = nullptr);
};
