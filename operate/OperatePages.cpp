#include "OperatePages.h"

#include "operate/PageHome.h"
#include "shell/PageFactory.h"

void registerOperatePages()
{
    PageFactory::registerPage("Home", PageFactory::creator<PageHome>());
}
