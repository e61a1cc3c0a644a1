#pragma once

#include "settings/PageSetting3DViewManagerAC.h"

// The markers of a room's floor heating channels (numbers 2 and 3) on the room's picture.
class PageSetting3DViewManagerFloorHeat : public PageSetting3DViewManagerAC
{
    Q_OBJECT

public:
    explicit PageSetting3DViewManagerFloorHeat(QWidget* parent = nullptr);
    ~PageSetting3DViewManagerFloorHeat() override;
};
