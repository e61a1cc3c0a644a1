#pragma once

// A test's hand (a thread that moves the pointer or finger on the wall clock) keeps its pace as
// an input device does, whatever else the machine runs: it asks for a real-time slot, where the
// system grants one (root), and runs as any thread where it does not.

#include <pthread.h>
#include <sched.h>

inline void keepHandsPace()
{
    sched_param param{};
    param.sched_priority = 1;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}
