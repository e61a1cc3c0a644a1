#pragma once

// Plugs the mood pieces into the application: the "Moods" tab of the room editor.
void registerMoodsPages();
