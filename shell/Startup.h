#pragma once

// The start-up steps around the application object.

// Before the application object exists: high-DPI scaling and pixmaps, pass-through rounding.
void setHighDpiAttributes();

// After the application object exists: organisation and application names, the primary
// screen's size into screen_cx and screen_cy, the single-instance test, the settings and the
// current project. False when another instance runs (the user has been told).
bool prepareApplication();
