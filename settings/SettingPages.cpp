/*
 * Pairs page names with creators for the settings page classes and hands each pair to the page
 * factory. The function itself constructs no page; it passes on only a name and a creator. The
 * names are plain literals and not tr() calls, so the registered keys are the same in every
 * interface language. Code that asks the factory for one of these pages needs the exact same
 * spelling, and needs this function to have run before.
 */
#include "settings/SettingPages.h"

#include "settings/PageSetting.h"
#include "settings/PageSetting3DViewManager.h"
#include "settings/PageSetting3DViewManagerEdit.h"
#include "settings/PageSettingAbout.h"
#include "settings/PageSettingChangeDeviceAddress.h"
#include "settings/PageSettingMessageManager.h"
#include "settings/PageSettingMessageManagerMessageInformation.h"
#include "settings/PageSettingNetwork.h"
#include "settings/PageSettingProject.h"
#include "settings/PageSettingProjectInformation.h"
#include "settings/PageSettingRoomManager.h"
#include "shell/PageFactory.h"

void registerSettingPages()
{
    PageFactory::registerPage("Setting", PageFactory::creator<PageSetting>());
    PageFactory::registerPage("Network Setting", PageFactory::creator<PageSettingNetwork>());
    PageFactory::registerPage("Project Setting", PageFactory::creator<PageSettingProject>());
    PageFactory::registerPage("Project Information", PageFactory::creator<PageSettingProjectInformation>());
    PageFactory::registerPage("Change Device Address", PageFactory::creator<PageSettingChangeDeviceAddress>());
    PageFactory::registerPage("Rooms Manager", PageFactory::creator<PageSettingRoomManager>());
    PageFactory::registerPage("Message Manager", PageFactory::creator<PageSettingMessageManager>());
    PageFactory::registerPage("Message Information",
                              PageFactory::creator<PageSettingMessageManagerMessageInformation>());
    PageFactory::registerPage("3D View Manager", PageFactory::creator<PageSetting3DViewManager>());
    // Here the key does not follow the class name: "3D View Setting" leads to the edit page, "3D
    // View Manager" to the manager page.
    PageFactory::registerPage("3D View Setting", PageFactory::creator<PageSetting3DViewManagerEdit>());
    PageFactory::registerPage("About", PageFactory::creator<PageSettingAbout>());
}
