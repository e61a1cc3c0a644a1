#pragma once

// The installation's settings: the INI file of organisation "OVU", application "RUR"
// (user scope) and the property list "com.ovucontrol.plist" of the same names.

#include <QString>

// Where the settings live. Empty (the default) means Qt's own place for the INI file and
// the home folder for the property list; a folder given here holds both
// ("<folder>/OVU/RUR.ini" and "<folder>/OVU/RUR/com.ovucontrol.plist").
void setSettingsHome(const QString& folder);
// The application folder that initConfig puts into gl_curPath; empty (the default) means
// QCoreApplication::applicationDirPath().
void setApplicationFolder(const QString& folder);

QString settingsFilePath();
QString propertyListPath();

void getConfig(const QString& group, const QString& key, QString& value);
// False when the file could not be written.
bool setConfig(const QString& group, const QString& key, const QString& value);
void getRegKey(const QString& key, QString& value);
bool setRegKey(const QString& key, const QString& value);

// Reads the settings into the globals, writes missing defaults and gives the link its
// own bus address.
void initConfig();
// Tells whether another instance runs; it makes no test.
bool checkOnly();

// The log retention in whole days: the setting when it is a whole number from
// kMinRetainDays to kMaxRetainDays, else the default 30.
constexpr int kMinRetainDays = 1;
constexpr int kMaxRetainDays = 3650;
int retentionDays(const QString& setting);

// The application lock password, kept only as a salted PBKDF2-SHA256 hash under
// "address/lock_password_hash". A plain "lock_password" is migrated and removed.
bool checkLockPassword(const QString& password);
// Stores a new password; an empty text means unchanged. False when it could not be stored.
bool setLockPassword(const QString& password);
