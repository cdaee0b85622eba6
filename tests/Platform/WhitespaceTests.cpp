/*
 * Checks that white space and newlines, ASCII or not, are trimmed from both ends of UTF-8 text and
 * kept inside it.
 */
#include "Platform/Unicode/Whitespace.hpp"

#include <gtest/gtest.h>

namespace vantiro {
namespace {

TEST(UnicodeWhitespace, TrimsWhiteSpaceAndNewlinesAtBothEnds) {
    struct Case {
        const char* label;
        std::string_view text;
        std::string_view trimmed;
    };
    // U+0085 and U+00A0 take two bytes, U+2028 and U+3000 three, so trimming has to step by whole
    // characters. The byte FF ends the trimming, but the space after it still goes.
    const Case cases[] = {
        {"nothing to trim", "embeddable", "embeddable"},
        {"inner spaces stay", " a b\n", "a b"},
        {"tabs, returns and line feeds", "\t\r\nframe\n\n", "frame"},
        {"no-break, ideographic and line separator", "\u00a0\u3000x\u2028", "x"},
        {"next line U+0085", "\u0085y\u0085", "y"},
        {"only white space", " \n\t ", ""},
        {"empty", "", ""},
        {"zero-width space is not white space", "\u200bz", "\u200bz"},
        {"an ill-formed byte stays", "\xff ", "\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Unicode::trimmingWhitespaceAndNewlines(c.text), c.trimmed);
    }
}

} // namespace
} // namespace vantiro
