#pragma once

// Opening a project database on gl_sqlite3db and bringing it to the current schema.

#include <QString>

// Opens the file (creating it when missing), creates and seeds missing tables, writes what
// the installer supplies into the lookup tables that hold it (applyInstallerValues), creates missing log
// indexes, deletes log and message rows beyond the retention, repairs tbl_network and
// tbl_ip_port_mac (keeping their rows), writes a missing version row and runs the upgrade.
// False when the path is empty or the file cannot be opened.
bool initDatabase(const QString& path);
// What a project database file is, found without changing its content (empty log files
// that an earlier read-only start left behind are removed).
enum class DatabaseFileState {
    Missing,      // no file there
    Good,         // first tbl_version row named "bms", and the start's integrity check passes
    NotDatabase,  // not a project database (another file, or a database of another kind)
    Damaged,      // a project database whose pages fail the start's integrity check (startTablesIntact)
    NotWritable   // the file, its log files or its folder cannot be written; it was not opened
};
// Checks the file on gl_sqlite3db (left open on it when it was opened); a whole-file check
// behind the program (databaseCheck) of this file is dropped, one of another file goes on
// when that file is opened again. A file that cannot be
// written is not opened at all, so that no log file is made beside it; empty log files
// that an earlier read-only start left behind are removed first.
DatabaseFileState checkDatabaseFile(const QString& path);
// The file (when it exists) and its folder can be written: by the file modes for their
// owner as well, so that a file made read-only counts as such for every user.
bool isDatabaseWritable(const QString& path);
// Moves a database file that checkDatabaseFile did not find Good aside as
// "<name>.db3.invalid-<yyyyMMddhhmmss>" (never deletes it). Returns the new path, or an
// empty text when nothing could be moved. Closes gl_sqlite3db first; a whole-file check of
// this file is dropped.
QString moveInvalidDatabaseAside(const QString& path);
// Deletes the tbl_log rows (log_time) and tbl_message_log rows (recv_time) at or before
// now minus the retention days. False when a statement failed.
bool deleteLogsBeyondRetention();
// Copies the first tbl_network row into the network globals.
void getNetworkConfig();

// The schema version written into tbl_version ("3.07").
QString currentSchemaVersion();
