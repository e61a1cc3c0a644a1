#pragma once

// What this program's main() wires into the shell: the pages of every page library linked
// in, the dialogs and hooks the lower libraries reach through, the message bar, and the menu
// bar's choosers. Compiled into rur itself (and into the whole-application test), not into a
// library, so that the shell stays below the page libraries.

class MainWindow;

// Before the window is built.
void wireApplication();
// Once the window exists.
void wireWindow(MainWindow& window);
