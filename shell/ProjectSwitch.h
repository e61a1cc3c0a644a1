#pragma once

#include <QString>

// Makes a listed project current: opens its database (a file that fails the format check is
// moved aside after an OK/Cancel question and a fresh one made), stores it as current, reads
// its network style and tells the link (project changed, network down, reopen). The open
// project's exchanges end (signalsProjectClosing) only once the chosen one is open. False when
// refused, cancelled or failed; the open project then goes on as it was (exchanges, page,
// whole-file check).
bool switchToProject(const QString& chosen);

// From now on, damage that the whole-file check behind the program (databaseCheck) finds in the
// open project's database is asked about as on a switch: on OK the file is moved aside (kept)
// and a new one made, and the pages and the link start over on it. While a dialog runs
// modally the question waits until none does. Connects once.
void watchDatabaseCheck();
