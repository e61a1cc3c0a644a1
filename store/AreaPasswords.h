#pragma once

#include <QString>

// The passwords of a room's security area while the room has no tbl_security row.
// Settings "security/unlock_password" and "security/security_password"; an empty or
// missing value means the built-in default.
QString defaultUnlockPassword();
QString defaultSecurityPassword();
