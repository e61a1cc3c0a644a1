#include "moods/MoodsPages.h"

#include "moods/PageSettingRoomManagerMoods.h"
#include "setup/PageSettingRoomManagerEdit.h"

void registerMoodsPages()
{
    PageSettingRoomManagerEdit::setListTab<PageSettingRoomManagerMoods>("Moods");
}
