#pragma once

// What this program's main() wires into the shell: the pages of every page library linked
// in, the dialogs and hooks the lower libraries reach through, the message bar, and the menu
// bar's choosers. Its own library (rur_wiring) above the page libraries, so that the shell
// stays below them.

#include <functional>

class MainWindow;
class QApplication;

// Before the window is built.
void wireApplication();
// Once the window exists.
void wireWindow(MainWindow& window);

// rur's start once the application object exists: the command line, the resources, the
// project, the wiring, the window shown; then the event loop, whose status it returns (or the
// start's exit status when no project could be opened). watch, when given, sees the window
// just before it is shown.
int runApplication(QApplication& app, const std::function<void(MainWindow&)>& watch = {});
