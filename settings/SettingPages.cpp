#include "settings/SettingPages.h"

#include "settings/PageSetting.h"
#include "settings/PageSettingAbout.h"
#include "settings/PageSettingChangeDeviceAddress.h"
#include "settings/PageSettingNetwork.h"
#include "settings/PageSettingProject.h"
#include "settings/PageSettingProjectInformation.h"
#include "shell/PageFactory.h"

void registerSettingPages()
{
    PageFactory::registerPage("Setting", PageFactory::creator<PageSetting>());
    PageFactory::registerPage("Network Setting", PageFactory::creator<PageSettingNetwork>());
    PageFactory::registerPage("Project Setting", PageFactory::creator<PageSettingProject>());
    PageFactory::registerPage("Project Information", PageFactory::creator<PageSettingProjectInformation>());
    PageFactory::registerPage("Change Device Address", PageFactory::creator<PageSettingChangeDeviceAddress>());
    PageFactory::registerPage("About", PageFactory::creator<PageSettingAbout>());
}
