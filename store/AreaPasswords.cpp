/*
 * Both lookups go through one helper that asks the settings store on each call and keeps no copy
 * here.
 */
#include "store/AreaPasswords.h"

#include "store/SettingsStore.h"

static QString configured(const char* key, const char* fallback)
{
    QString value;
    getConfig("security", key, value);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

QString defaultUnlockPassword()
{
    return configured("unlock_password", "5281");
}

QString defaultSecurityPassword()
{
    return configured("security_password", "5173");
}
