#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

// Seed routines of the lookup tables. Each empties its table and writes its fixed
// rows on gl_sqlite3db inside one savepoint; on a failed statement the table is left
// as it was and the routine returns false.

bool initTableLogType();
bool initTableMessageType();
bool initTableMessageStatus();
bool initTableServerIp();      // addresses from the settings file, group "relay"
bool initTableDomain();        // domains from the settings file, group "relay"

bool initTableScheduleVersion();   // rows from the catalogue file "schedule_version.csv"
bool initTableEnergyVersion();     // rows from the catalogue file "energy_version.csv"

bool initTableFntType();
bool initTableFntPrm1();
bool initTableComP2Item();
bool initTableComP3Item();

// Empties the table and inserts one row per entry with the insert statement
// (its "?" placeholders bound to the entry), all inside one savepoint.
bool writeSeedRows(const QString& table, const QString& insertSql, const QVector<QVariantList>& rows);

// The device catalogue file of that name: the installer's copy in the settings folder
// when there is one, else the built-in (header only) copy.
QString catalogueFilePath(const QString& fileName);
// The installer's readable copy of that catalogue file in the settings folder; empty when none.
QString installerCatalogueFile(const QString& fileName);

// The lookup table holds what the installer supplies, so that opening a project writes it
// (applyInstallerValues): the catalogue tables when the installer's file is there, tbl_server_ip
// and tbl_domain when the settings file gives at least one of their values. Other tables, and
// these when the installer supplies nothing, keep what the project holds.
bool suppliedByInstaller(const QString& table);
// Writes what the installer supplies into an existing project's table of that kind: the whole
// catalogue table from the installer's file; of tbl_server_ip and tbl_domain only the rows
// whose settings key holds a value, the others keeping what the project holds. On a failed
// statement the table is left as it was and the result is false.
bool applyInstallerValues(const QString& table);

// Capability tests on the catalogue tables: a device of the type with that firmware
// version (as getVersion reads it) has the capability when the table lists its type
// with a version not above the device's.
bool isScheduleCapable(int scheduleType, int type, float version);
bool isEnergyCapable(int type, float version);
