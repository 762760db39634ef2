// An absolute monotonic deadline makes the sleep exact without spinning: an interrupted sleep
// resumes toward the same deadline instead of starting over.
#include "core/PreciseSleep.h"

#include <cerrno>
#include <ctime>

void preciseSleep(int ms)
{
    if (ms <= 0)
        return;
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}
