#pragma once

// The room setup asks for the security-area password dialogs through these hooks; the
// security library installs them at start-up (it sits above setup).
using SecurityUnlockHook = bool (*)(int roomId);
using SecurityPasswordHook = bool (*)(int roomId, bool securityPassword);

void setSecurityAreaDialogs(SecurityUnlockHook unlock, SecurityPasswordHook change);

// True when the room's unlock password was typed. False when no dialog is installed.
bool runSecurityUnlockDialog(int roomId);
// True when the password was changed. False when no dialog is installed.
bool runSecurityPasswordDialog(int roomId, bool securityPassword);
