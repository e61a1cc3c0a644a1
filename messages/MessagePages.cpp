/*
 * Ties two page names to creators, from which the page factory can build the pages.
 */
#include "messages/MessagePages.h"

#include "messages/PageLog.h"
#include "messages/PageMessage.h"
#include "shell/PageFactory.h"

void registerMessagePages()
{
    PageFactory::registerPage("Message", PageFactory::creator<PageMessage>());
    PageFactory::registerPage("Log", PageFactory::creator<PageLog>());
}
