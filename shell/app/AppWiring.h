#pragma once

// What this program's main() wires into the shell: the pages of every page library linked
// in, the dialogs and hooks the lower libraries reach through, the message bar, and the menu
// bar's choosers. Its own library (rur_wiring) above the page libraries, so that the shell
// stays below them.

class MainWindow;

// Before the window is built.
void wireApplication();
// Once the window exists.
void wireWindow(MainWindow& window);
