#include "moods/MoodsPages.h"

#include "moods/PageSettingRoomManagerMoods.h"
#include "moods/PageSettingRoomManagerMoodsDiyCommand.h"
#include "moods/PageSettingRoomManagerMoodsInformation.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "shell/PageFactory.h"

void registerMoodsPages()
{
    PageSettingRoomManagerEdit::setListTab<PageSettingRoomManagerMoods>("Moods");
    PageFactory::registerPage("Moods Information", PageFactory::creator<PageSettingRoomManagerMoodsInformation>());
    PageFactory::registerPage("Diy Command", PageFactory::creator<PageSettingRoomManagerMoodsDiyCommand>());
}
