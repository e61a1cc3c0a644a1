#pragma once

// The X display's hand (a thread that moves the pointer on the wall clock) asks for a real-time
// slot where the system grants one (root outside a user namespace), so that a loaded machine holds
// it back less often. Where it is refused the hand runs as any thread: the display stamps each
// move as it comes, and a test judges its rows by those times (see XPointer::movesAfterPress).

#include <pthread.h>
#include <sched.h>

inline void keepHandsPace()
{
    sched_param param{};
    param.sched_priority = 1;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}
