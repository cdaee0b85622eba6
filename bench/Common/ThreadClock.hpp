// The processor time this thread has used. On a shared machine, unlike the wall clock, it does not count
// the time other programs hold the processor, so the benchmarks that compare two timings read it.
#pragma once

#include <ctime>

namespace vantiro {

namespace ThreadClock {

inline double seconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace ThreadClock

} // namespace vantiro
