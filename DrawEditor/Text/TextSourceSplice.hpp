// A range of a text, counted in UTF-16 units as the overlay and input methods count, replaced by another
// text. The range comes from outside and is not trusted: it is clamped into the text, and a cut through a
// surrogate pair leaves U+FFFD instead of a broken string.
#pragma once

#include <cstdint>
#include <string>

namespace vantiro {

namespace TextSourceSplice {

// start = min(n, max(location, 0)); end = min(n, max(location + length, start)), the sum saturating
// instead of overflowing; the units start ..< end replaced, ill-formed sequences decoded as U+FFFD.
std::string replacing(const std::string& source, std::int64_t location, std::int64_t length,
                      const std::string& replacement);

} // namespace TextSourceSplice

} // namespace vantiro
