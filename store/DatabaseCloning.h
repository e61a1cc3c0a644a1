#pragma once

#include <QString>

// Makes a new project database at path: a copy of the current project's database with
// everything of the old project emptied (lookup tables and recent gateways kept), a
// default tbl_network row and a fresh version row. The emptying runs in one transaction;
// on failure the copy is removed. Afterwards gl_sqlite3db is on the new file.
// When the current project has no database file, or its own file is the one to be made
// (already moved aside), a new database is made with initDatabase instead.
// False when a step failed or, in that case, a file is still at path.
bool addDatabase(const QString& path);
