#pragma once

// The start-up steps around the application object.

#include <QStringList>

// Before the application object exists: high-DPI scaling and pixmaps, pass-through rounding.
void setHighDpiAttributes();

// Opens the current project at start-up. Tells the user what is wrong with the project list
// or the program folder and where; asks before a damaged database is replaced (it is kept
// aside). False when no project database could be opened (or the user declined).
bool openStartupProject();

// The question asked before a database that failed its check is replaced (kept aside):
// one text for a file that is no project database, one for a damaged one.
QString formatQuestion(bool damaged);

// After the application object exists: organisation and application names, the primary
// screen's size into screen_cx and screen_cy, the single-instance test, the settings and the
// current project. False when another instance runs or no project database could be opened
// (the user has been told); then exitStatus (when given) gets the program's exit status:
// 1 when no project database could be opened, 0 when another instance runs.
bool prepareApplication(int* exitStatus = nullptr);

// The program's own options: "--simulator" points the link at rur-sim on this computer
// (every network style, see link/SimulatorPorts.h). Call after the application object exists.
void readCommandLine(const QStringList& arguments);
