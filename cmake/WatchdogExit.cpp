// Linked into every test. Qt Test runs a watchdog thread beside the test functions; it is a
// detached thread, and the data Qt keeps for it is freed by the thread's own exit, which may come
// only after main() has returned. The leak checker of the sanitizer build
// runs at exit and reads no thread's local storage (see scripts/test.sh): found half gone, that
// data would be a leak. So the exit waits until the thread is gone; nothing is left out of the
// check.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>

namespace
{

// The watchdog is a plain QThread, which Qt names after its class; no other thread of the tests
// has that name (Qt's own threads and the system's have names of their own).
bool watchdogRunning()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    bool found = false;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/self/task/%s/comm", task->d_name);
        if (FILE* file = std::fopen(path, "r")) {
            char name[32] = {};
            found = std::fgets(name, sizeof(name), file) && std::strcmp(name, "QThread\n") == 0;
            std::fclose(file);
        }
        if (found)
            break;
    }
    closedir(tasks);
    return found;
}

// Registered after the leak checker's own exit handler, so it runs before it. The thread ends
// at once after the last test function; the 10 s are a guard against one that never does.
void awaitWatchdog()
{
    const timespec step{0, 1000 * 1000};
    for (int i = 0; i < 10000 && watchdogRunning(); ++i)
        nanosleep(&step, nullptr);
}

const int registered = std::atexit(awaitWatchdog);

} // namespace
