#pragma once

#include <QString>

// Writes one event to tbl_log unless it repeats the newest event of the same device,
// room address and log type, or the room, its floor or its region has no row.
void commitLog(const QString& device, const QString& event, int roomId, int logType);

// The same for a device told apart by `deviceKey` (its bus address), whatever its name: the
// repeat test looks at the newest row this device wrote, also where another device of the room
// has the same name. The rows carry no address, so the store remembers, while the connection
// lasts, which row each device wrote last (an event whose row was deleted since is written
// again); a device that wrote none yet since then is compared with the newest row of its name
// written before.
void commitLog(const QString& device, const QString& event, int roomId, int logType, const QString& deviceKey);
