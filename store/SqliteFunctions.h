#pragma once

class QSqlDatabase;
struct sqlite3;

// The connection's own sqlite3 handle, when the driver runs on the SQLite library linked here
// (Debian's Qt does); nullptr otherwise, or when the connection is not open.
sqlite3* sameLibraryHandle(QSqlDatabase& db);

// Registers the store's own SQL functions on an open SQLite connection:
//   first_free_id(value, first, rows)  aggregate: the smallest integer not below first
//       that no value equals (NULL and non-numbers count as 0); rows is an upper bound of
//       the number of values (the table's row count), NULL when there is no value.
bool registerSqliteFunctions(QSqlDatabase& db);
