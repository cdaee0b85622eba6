// The wall clock as the drawing model stores times: whole milliseconds since 1970-01-01 00:00 UTC.
#pragma once

#include <cstdint>

namespace vantiro {

namespace SystemClock {

// The current time in seconds since 1970 times 1000, rounded to the nearest integer with halves away
// from zero.
std::int64_t millisecondsSince1970();

} // namespace SystemClock

} // namespace vantiro
