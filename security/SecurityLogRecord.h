#pragma once

#include <QList>

#include <cstdint>

// One line of a security module's event log as the log page shows it.
struct securityLogRecord {
    uint32_t color;      // ARGB, always opaque
    int64_t time;        // seconds since 1970, as the module sent it
    char time_text[256]; // "%Y-%m-%d %H:%M:%S" of gmtime(time)
    char log_text[256];  // time_text, a blank, the event text, CR LF
};

// Parses the entries of one readSecurityLogsReply page (16 bytes each) and appends the kept
// ones to out. A rest shorter than 16 bytes is ignored; an entry of an unknown kind ends
// the reading.
void parseSecurityLogEntries(const unsigned char* entries, int length, QList<securityLogRecord>& out);
