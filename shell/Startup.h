#pragma once

// The start-up steps around the application object.

#include <QStringList>

// Before the application object exists: high-DPI scaling and pixmaps, pass-through rounding.
void setHighDpiAttributes();

// Opens the current project at start-up. Tells the user what is wrong with the project list
// or the program folder and where; asks before a damaged database is replaced (it is kept
// aside). False when no project database could be opened (or the user declined).
bool openStartupProject();

// After the application object exists: organisation and application names, the primary
// screen's size into screen_cx and screen_cy, the single-instance test, the settings and the
// current project. False when another instance runs (the user has been told).
bool prepareApplication();

// The program's own options: "--simulator" points the link at rur-sim on this computer
// (every network style, see link/SimulatorPorts.h). Call after the application object exists.
void readCommandLine(const QStringList& arguments);
