#pragma once

#include <QString>
#include <QStringList>

// The tables of a project database, in the order in which they are created.
const QStringList& projectTableNames();

// The create statement of a table of projectTableNames(); also of the scratch tables
// "tbl_bms_temp" and "tbl_water_manager_temp" (the layout of tbl_bms and
// tbl_water_manager under the other name). Empty for any other name.
QString createTableSql(const QString& table);

// Runs the create statement of the table on gl_sqlite3db; true when it executed.
bool createTable(const QString& table);

// The seed routine of a lookup table, or nullptr when the table has none.
using SeedRoutine = bool (*)();
SeedRoutine seedRoutineOf(const QString& table);
