#pragma once

// Installs the area password dialogs for the room setup.
void registerSecurityDialogs();
