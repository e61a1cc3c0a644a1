/*
 * Sets up the shared room device list for floor heating: climateMember receives 6, the ">1" filter
 * and the page title, and getFHNO supplies a room's next number.
 */
#include "setup/PageSettingRoomManagerFloorHeat.h"

#include "setup/PageSettingRoomManagerAC.h"
#include "store/IdAllocators.h"

PageSettingRoomManagerFloorHeat::PageSettingRoomManagerFloorHeat(QWidget* parent)
    : RoomDeviceListTab(PageSettingRoomManagerAC::climateMember("PageSettingRoomManagerFloorHeat", 6, ">1",
                                                                tr("Floor Heat Information"),
                                                                [](int roomId) { return getFHNO(roomId); }),
                        parent)
{
}
