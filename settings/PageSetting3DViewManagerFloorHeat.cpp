/*
 * Reuses the air conditioner canvas for floor heating by passing first number 2 and a picture of
 * its own.
 */
#include "settings/PageSetting3DViewManagerFloorHeat.h"

PageSetting3DViewManagerFloorHeat::PageSetting3DViewManagerFloorHeat(QWidget* parent)
    : PageSetting3DViewManagerAC("PageSetting3DViewManagerFloorHeat", 2,
                                 ":/myImages/png/edit_room/icon-room-floorheat.png", parent)
{
}

PageSetting3DViewManagerFloorHeat::~PageSetting3DViewManagerFloorHeat() = default;
