#pragma once

#include <QByteArray>
#include <QFile>

// A line of /proc/self/status in kB, e.g. "VmRSS" or "VmHWM"; -1 where unknown.
inline long statusKb(const char* key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Resident memory of this process in kB (VmRSS), -1 where unknown.
inline long residentMemoryKb() { return statusKb("VmRSS"); }

extern "C" void __asan_init() __attribute__((weak));

// False when the address sanitizer's allocator runs the process: it keeps freed blocks in
// quarantine, so resident memory then grows with what was freed, not with what is held.
inline bool residentMemoryTellsWhatIsHeld() { return __asan_init == nullptr; }
