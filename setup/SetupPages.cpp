#include "setup/SetupPages.h"

#include "setup/PageSettingRoomManagerACInformation.h"
#include "setup/PageSettingRoomManagerBMSInformation.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "setup/PageSettingRoomManagerFloorHeatInformation.h"
#include "setup/PageSettingRoomManagerHealthSensorInformation.h"
#include "setup/PageSettingRoomManagerLightInformation.h"
#include "setup/PageSettingRoomManagerPanelInformation.h"
#include "setup/PageSettingRoomManagerSensorInformation.h"
#include "setup/PageSettingRoomManagerWaterManagerInformation.h"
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
    PageFactory::registerPage("Light Information", PageFactory::creator<PageSettingRoomManagerLightInformation>());
    PageFactory::registerPage("Sensor Information", PageFactory::creator<PageSettingRoomManagerSensorInformation>());
    PageFactory::registerPage("Water Manager Information",
                              PageFactory::creator<PageSettingRoomManagerWaterManagerInformation>());
}
