/*
 * Registers the network page alone with the page factory, as "Network Setting".
 */
#include "settings/SettingsPages.h"

#include "settings/PageSettingNetwork.h"
#include "shell/PageFactory.h"

void registerSettingsPages()
{
    PageFactory::registerPage("Network Setting", PageFactory::creator<PageSettingNetwork>());
}
