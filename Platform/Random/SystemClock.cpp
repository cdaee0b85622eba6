/*
 * Converts the system clock to floating-point seconds before scaling and rounding, so 1.2346
 * seconds gives 1235, not 1234.
 */
#include "Platform/Random/SystemClock.hpp"

#include <chrono>
#include <cmath>

namespace vantiro {

namespace SystemClock {

std::int64_t millisecondsSince1970() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const double seconds = std::chrono::duration<double>(sinceEpoch).count();
    return static_cast<std::int64_t>(std::round(seconds * 1000.0));
}

} // namespace SystemClock

} // namespace vantiro
