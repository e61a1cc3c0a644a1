#pragma once

// Plugs the mood pieces into the application: the "Moods" tab of the room editor, the mood
// page and the free-command editor.
void registerMoodsPages();
