/*
 * Hands the mood classes to the room editor, the page factory and the room devices, which create
 * them through these registrations. The page names are lookup keys: the command editor returns to
 * "Moods Information" by that same name after a save.
 */
#include "moods/MoodsPages.h"

#include "moods/MoodItem.h"
#include "moods/PageSettingRoomManagerMoods.h"
#include "moods/PageSettingRoomManagerMoodsDiyCommand.h"
#include "moods/PageSettingRoomManagerMoodsInformation.h"
#include "operate/RoomDevices.h"
#include "setup/PageSettingRoomManagerEdit.h"
#include "shell/PageFactory.h"

namespace {
QWidget* newMoodItem(const mood& record, QWidget* parent)
{
    return new MoodItem(record, parent);
}
} // namespace

void registerMoodsPages()
{
    PageSettingRoomManagerEdit::setListTab<PageSettingRoomManagerMoods>("Moods");
    PageFactory::registerPage("Moods Information", PageFactory::creator<PageSettingRoomManagerMoodsInformation>());
    PageFactory::registerPage("Diy Command", PageFactory::creator<PageSettingRoomManagerMoodsDiyCommand>());
    RoomDevices::setMoodItemFactory(&newMoodItem);
}
