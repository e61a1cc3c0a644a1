/*
 * Keeps two function pointers set by setSecurityAreaDialogs and forwards each dialog request to
 * its own; while a pointer is null, the answer is false.
 */
#include "setup/SecurityAreaDialogs.h"

static SecurityUnlockHook g_unlock = nullptr;
static SecurityPasswordHook g_change = nullptr;

void setSecurityAreaDialogs(SecurityUnlockHook unlock, SecurityPasswordHook change)
{
    g_unlock = unlock;
    g_change = change;
}

bool runSecurityUnlockDialog(int roomId)
{
    return g_unlock && g_unlock(roomId);
}

bool runSecurityPasswordDialog(int roomId, bool securityPassword)
{
    return g_change && g_change(roomId, securityPassword);
}
