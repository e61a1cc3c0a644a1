#include "moods/MoodsPages.h"

#include "moods/MoodItem.h"
#include "moods/PageSettingRoomManagerMoods.h"
#include "operate/RoomDevices.h"
#include "setup/PageSettingRoomManagerEdit.h"

namespace {
QWidget* newMoodItem(const mood& record, QWidget* parent)
{
    return new MoodItem(record, parent);
}
} // namespace

void registerMoodsPages()
{
    PageSettingRoomManagerEdit::setListTab<PageSettingRoomManagerMoods>("Moods");
    RoomDevices::setMoodItemFactory(&newMoodItem);
}
