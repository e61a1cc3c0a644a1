#pragma once

// Plugs the mood pieces into the application: the "Moods" tab of the room editor, the mood
// page, the free-command editor and the mood tiles of the operation pages.
void registerMoodsPages();
