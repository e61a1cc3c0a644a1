#pragma once

// File and folder helpers, firmware version reading and temperature units.

#include <QString>

// Copies a file to target (backslashes in target become slashes). True when the target
// holds the copy, or when source and target are the same path.
bool copyFileToPath(const QString& source, QString target, bool overwrite);
// Copies a folder recursively (hidden entries and symbolic links are not copied).
bool copyDirToPath(const QString& source, const QString& target, bool overwrite);
// Copies a project database through SQLite, so that the copy holds everything, also what the
// write-ahead log of an open connection still keeps beside the file. An existing target is
// replaced; the copy is readable by its owner only. False when the source is no database or
// the copy fails (then no target is left).
bool copyDatabaseFile(const QString& source, const QString& target);
// Empties a folder that lies strictly inside the database folder; refuses any other.
bool clearDir(const QString& path);
// Removes a folder with all its content, only when it lies strictly inside the database folder.
bool removeDirInsideDatabase(const QString& path);

// One digit, the point and one or two digits of the first "d.d" in the text; 0.0 if none.
float getVersion(const QString& text);
bool checkNumber(unsigned char c);
int get_Celsius_Temperature(int fahrenheit);
int get_Fahrenheit_Temperature(int celsius);
