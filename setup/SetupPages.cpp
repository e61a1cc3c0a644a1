#include "setup/SetupPages.h"

#include "setup/PageSettingRoomManagerACInformation.h"
#include "setup/PageSettingRoomManagerBMSInformation.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerFloorHeatInformation.h"
#include "setup/PageSettingRoomManagerHealthSensorInformation.h"
#include "setup/PageSettingRoomManagerPanelInformation.h"
#include "shell/PageFactory.h"

void registerSetupPages()
{
    PageFactory::registerPage("Edit Room", PageFactory::creator<PageSettingRoomManagerEdit>());
    PageFactory::registerPage("AC Information", PageFactory::creator<PageSettingRoomManagerACInformation>());
    PageFactory::registerPage("Floor Heat Information",
                              PageFactory::creator<PageSettingRoomManagerFloorHeatInformation>());
    PageFactory::registerPage("RUR Information", PageFactory::creator<PageSettingRoomManagerBMSInformation>());
    PageFactory::registerPage("Health Sensor Information",
                              PageFactory::creator<PageSettingRoomManagerHealthSensorInformation>());
    PageFactory::registerPage("Panel Information", PageFactory::creator<PageSettingRoomManagerPanelInformation>());
}
