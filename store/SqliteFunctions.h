#pragma once

class QSqlDatabase;

// Registers the store's own SQL functions on an open SQLite connection:
//   first_free_id(value, first, rows)  aggregate: the smallest integer not below first
//       that no value equals (NULL and non-numbers count as 0); rows is an upper bound of
//       the number of values (the table's row count), NULL when there is no value.
bool registerSqliteFunctions(QSqlDatabase& db);
