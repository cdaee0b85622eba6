// Trimming text the way the platform's whitespace-and-newline set means it: the Unicode White_Space
// characters (spaces of every width, tabs, line and paragraph breaks, U+0085).
#pragma once

#include <string>
#include <string_view>

namespace vantiro {

namespace Unicode {

// The text without white space at either end. Ill-formed UTF-8 at an end is not white space and stays.
std::string trimmingWhitespaceAndNewlines(std::string_view text);

} // namespace Unicode

} // namespace vantiro
