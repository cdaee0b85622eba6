/*
 * Converts the text to UTF-16, clamps the requested range into it, swaps in the replacement and
 * converts the result back to UTF-8.
 */
#include "DrawEditor/Text/TextSourceSplice.hpp"

#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <limits>

namespace vantiro {

namespace TextSourceSplice {

std::string replacing(const std::string& source, std::int64_t location, std::int64_t length,
                      const std::string& replacement) {
    std::u16string units = Unicode::toUtf16(source);
    const auto count = static_cast<std::int64_t>(units.size());
    std::int64_t upper = 0;
    if (__builtin_add_overflow(location, length, &upper))
        upper =
            length > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    const std::int64_t start = std::min(count, std::max<std::int64_t>(location, 0));
    // A negative length puts upper below start, so end becomes start and the replacement is a
    // plain insertion. In "hello", location -2 and length 4 give 0 ..< 2, replacing "he".
    const std::int64_t end = std::min(count, std::max(upper, start));
    units.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start),
                  Unicode::toUtf16(replacement));
    return Unicode::fromUtf16(units);
}

} // namespace TextSourceSplice

} // namespace vantiro
