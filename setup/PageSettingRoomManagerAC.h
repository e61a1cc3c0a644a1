#pragma once

#include "setup/RoomDeviceListTab.h"

// The room's air conditioners (numbers 0 and 1), at most two.
class PageSettingRoomManagerAC : public RoomDeviceListTab
{
    Q_OBJECT

public:
    explicit PageSettingRoomManagerAC(QWidget* parent = nullptr);

    // A tab of the room's climate channels, at most two, whose number meets numbers ("<=1", ">1").
    static Member climateMember(const char* className, int kind, const char* numbers, const QString& page,
                                std::function<int(int roomId)> nextId);
};
