/*
 * Turns the raw entries of a log page into colored text lines. The high half of an entry's first
 * byte selects its layout, a mode request or a zone state, and the last four bytes hold the time.
 * The event text is built first, and the record is appended only if its time is not zero.
 */
#include "security/SecurityLogRecord.h"

#include "link/Frames.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{
constexpr uint32_t kModeColor = 0xFFFFC043;
constexpr uint32_t kDetectedColor = 0xFFE35151;
constexpr uint32_t kPlainColor = 0xFFFFFFFF;

void formatTime(int64_t time, char (&out)[256])
{
    const std::time_t t = std::time_t(time);
    std::tm parts;
    std::memset(&parts, 0, sizeof parts);
    // strftime leaves the buffer undefined when it returns 0, so a failure is turned into an empty
    // string.
    if (!gmtime_r(&t, &parts) || std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &parts) == 0)
        out[0] = '\0';
}
} // namespace

void parseSecurityLogEntries(const unsigned char* entries, int length, QList<securityLogRecord>& out)
{
    if (!entries || length <= 0)
        return;
    for (int at = 0; at + 16 <= length; at += 16) {
        const unsigned char* e = entries + at;
        // A first byte of 0x11 gives kind 1 and state 1, a zone line ending in "Detected".
        const int kind = e[0] >> 4;
        securityLogRecord r;
        std::memset(&r, 0, sizeof r);
        char event[64] = {0};
        if (kind == 2) {
            const char* name = nullptr;
            switch (e[3]) {
            case 1: name = "Ask for Vacation Mode"; break;
            case 2: name = "Ask for Away Mode"; break;
            case 3: name = "Ask for Night Mode"; break;
            case 6: name = "Ask for DisArm Mode"; break;
            default: break;
            }
            if (!name)
                continue;
            std::snprintf(event, sizeof event, "%d-%d %s", e[1], e[2], name);
            r.color = kModeColor;
        } else if (kind == 1) {
            const int state = e[0] & 0x0F;
            const char* words[] = {"Normal", "Detected", "Tampered"};
            if (state > 2)
                continue;
            // The zone name ends at the first NUL; ten bytes 0xFF give an empty name.
            unsigned char zone[11] = {0};
            letterFilter(zone, e + 2, 10, false);
            std::snprintf(event, sizeof event, "%.10s %s", reinterpret_cast<const char*>(zone), words[state]);
            r.color = state == 1 ? kDetectedColor : kPlainColor;
        } else {
            // This leaves the loop and drops the later entries too, while the continue branches
            // skip just one entry.
            break;
        }
        // Big-endian seconds: the bytes 0, 0, 1, 44 give 300.
        const uint32_t time = (uint32_t(e[12]) << 24) | (uint32_t(e[13]) << 16) | (uint32_t(e[14]) << 8) | e[15];
        if (time == 0)
            continue;
        r.time = int64_t(time);
        formatTime(r.time, r.time_text);
        // The precisions cap the line at 19 + 1 + 63 + 2 = 85 characters, well within log_text.
        std::snprintf(r.log_text, sizeof r.log_text, "%.19s %.63s\r\n", r.time_text, event);
        out.append(r);
    }
}
