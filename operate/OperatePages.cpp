/*
 * Fills the page factory with one creator per operation page, each stored under a fixed page name.
 * No page is built by name here: the function only hands over the creators, so it has to run
 * before the factory is asked for one of these names.
 */
#include "OperatePages.h"

#include "operate/PageDeviceOperate.h"
#include "operate/PageEnergyConsumption.h"
#include "operate/PageEnergyDetail.h"
#include "operate/PageHome.h"
#include "operate/PageRoomOperate.h"
#include "operate/PageRoomOperate3DView.h"
#include "operate/PageRooms.h"
#include "shell/PageFactory.h"

void registerOperatePages()
{
    PageFactory::registerPage("Home", PageFactory::creator<PageHome>());
    // The ten keys from here to "RUR" stand for subclasses of PageDeviceOperate, which differ only
    // in the configuration they pass to that base.
    PageFactory::registerPage("Lighting", PageFactory::creator<PageDeviceOperateLighting>());
    PageFactory::registerPage("AC", PageFactory::creator<PageDeviceOperateAC>());
    PageFactory::registerPage("Floor Heat", PageFactory::creator<PageDeviceOperateFloorHeat>());
    PageFactory::registerPage("Security", PageFactory::creator<PageDeviceOperateSecurity>());
    PageFactory::registerPage("Energy Meter", PageFactory::creator<PageDeviceOperateEnergyMeter>());
    PageFactory::registerPage("Moods", PageFactory::creator<PageDeviceOperateMoods>());
    PageFactory::registerPage("Weather Station", PageFactory::creator<PageDeviceOperateWeatherStation>());
    PageFactory::registerPage("Health Sensor", PageFactory::creator<PageDeviceOperateHealthSensor>());
    PageFactory::registerPage("Water Manager", PageFactory::creator<PageDeviceOperateWaterManager>());
    // This key differs from its class name: "RUR" opens the page configured with kind 9.
    PageFactory::registerPage("RUR", PageFactory::creator<PageDeviceOperateBMS>());
    PageFactory::registerPage("Rooms", PageFactory::creator<PageRooms>());
    PageFactory::registerPage("Operate Room", PageFactory::creator<PageRoomOperate>());
    PageFactory::registerPage("3D View", PageFactory::creator<Page3DView>());
    PageFactory::registerPage("Energy Detail", PageFactory::creator<PageEnergyDetail>());
    PageFactory::registerPage("Energy Consumption", PageFactory::creator<PageEnergyConsumption>());
    // A separate entry from "3D View" above, with its own class.
    PageFactory::registerPage("Operate Room 3D View", PageFactory::creator<PageRoomOperate3DView>());
}
