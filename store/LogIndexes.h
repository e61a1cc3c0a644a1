#pragma once

// Indexes that keep the event log and the message log fast as they grow: the time columns
// (page ranges, retention purge), the message page's filters and the columns the event log
// writer looks up.

#include <QStringList>

// The index names, in creation order.
QStringList logIndexNames();
// Creates every missing index on gl_sqlite3db; tables that do not exist are skipped.
// False when a statement failed.
bool createLogIndexes();
