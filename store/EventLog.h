#pragma once

#include <QString>

#include <functional>

// Writes one event to tbl_log unless it repeats the newest event of the same device,
// room address and log type, or the room, its floor or its region has no row.
void commitLog(const QString& device, const QString& event, int roomId, int logType);

// The same for a device told apart by `deviceKey` (its bus address), whatever its name: the
// repeat test looks at the newest row this device wrote, also where another device of the room
// has the same name. The rows carry no address, so the store remembers, while the connection
// lasts, which row each device wrote last (an event whose row was deleted since is written
// again). A device that wrote none yet since then is compared with the newest row of its name
// written before, unless `nameShared` says that another device of the room has the name: then
// its first event is written.
void commitLog(const QString& device, const QString& event, int roomId, int logType, const QString& deviceKey,
               const std::function<bool()>& nameShared = {});

// For `nameShared`: true when more than one device of the room has the name, counted as distinct
// `idColumn` values of the rows of `table` in the room whose `nameColumn` holds the name (and
// that meet `where`, when given). Table, columns and condition are fixed texts.
bool roomDevicesShareName(const QString& table, const QString& idColumn, const QString& nameColumn,
                          const QString& name, int roomId, const QString& where = QString());
