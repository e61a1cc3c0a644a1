#pragma once

// Gives the main window this library's message bar; call before the window is built.
void registerMessageBar();
