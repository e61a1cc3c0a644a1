#pragma once

#include <QString>

// Writes one event to tbl_log unless it repeats the newest event of the same device,
// room address and log type, or the room, its floor or its region has no row.
void commitLog(const QString& device, const QString& event, int roomId, int logType);
