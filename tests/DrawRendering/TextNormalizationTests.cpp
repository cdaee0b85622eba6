/*
 * Checks that TextNormalization turns a source string into display text, a source map and logical
 * line ranges, then that the map carries single offsets in both directions. Tabs become eight
 * spaces, and CR LF and lone CR become one line feed. All positions are UTF-16 units although the
 * strings are UTF-8.
 */
#include "DrawRendering/Text/TextNormalization.hpp"

#include <gtest/gtest.h>

namespace vantiro {
namespace {

using Runs = std::vector<TextSourceRun>;
using Lines = std::vector<TextRange>;

// The first pair of arguments is the source range and the second pair the display range.
TextSourceRun run(std::int64_t sourceLocation, std::int64_t sourceLength, std::int64_t displayLocation,
                  std::int64_t displayLength) {
    return TextSourceRun{TextRange{sourceLocation, sourceLength}, TextRange{displayLocation, displayLength}};
}

TEST(TextNormalization, TabsBreaksAndUtf16Runs) {
    struct Case {
        const char* label;
        std::string source;
        std::string display;
        Runs runs;
        Lines lines;
    };
    // Units mapped one to one merge into a single run, and a change of length starts a new one. In
    // "ab\tc\r\nd" the tab at source 2 covers display 2 to 9, "c" moves to 10, CR LF shrinks to 11
    // and "d" lands on 12. A lone CR keeps its length, so it stays in the identity run.
    const Case cases[] = {
        {"empty text", "", "", {}, {{0, 0}}},
        {"a tab is eight spaces",
         "a\tb",
         "a        b",
         {run(0, 1, 0, 1), run(1, 1, 1, 8), run(2, 1, 9, 1)},
         {{0, 10}}},
        {"tab and CR LF interrupt the identity runs",
         "ab\tc\r\nd",
         "ab        c\nd",
         {run(0, 2, 0, 2), run(2, 1, 2, 8), run(3, 1, 10, 1), run(4, 2, 11, 1), run(6, 1, 12, 1)},
         {{0, 11}, {12, 1}}},
        {"a lone LF is an identity run", "a\n", "a\n", {run(0, 2, 0, 2)}, {{0, 1}, {2, 0}}},
        {"LF then lone CR give three empty lines",
         "\n\r",
         "\n\n",
         {run(0, 2, 0, 2)},
         {{0, 0}, {1, 0}, {2, 0}}},
        {"CR LF is one line feed", "\r\n", "\n", {run(0, 2, 0, 1)}, {{0, 0}, {1, 0}}},
        {"an astral scalar counts two units", "\U0001F600", "\U0001F600", {run(0, 2, 0, 2)}, {{0, 2}}},
        {"other separators stay inside their line",
         "a\u2028b\vc",
         "a\u2028b\vc",
         {run(0, 5, 0, 5)},
         {{0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const NormalizedText normalized = TextNormalization::normalize(c.source);
        EXPECT_EQ(normalized.display, c.display);
        EXPECT_EQ(normalized.map.runs, c.runs);
        EXPECT_EQ(normalized.logicalLines, c.lines);
    }
}

TEST(TextNormalization, SourceMapCarriesOffsetsBothWays) {
    const TextSourceMap map = TextNormalization::normalize("a\tb").map;
    struct Case {
        const char* label;
        std::int64_t from;
        std::int64_t to;
    };
    // Source offsets 0, 1, 2 and 3 map to display 0, 1, 9 and 10; offsets outside the text are
    // clamped to its ends.
    const Case toDisplay[] = {
        {"after the tab", 2, 9}, {"at the tab", 1, 1}, {"past the end", 7, 10}, {"before the start", -3, 0}};
    for (const Case& c : toDisplay) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(map.displayOffset(c.from), c.to);
    }
    // Display offsets 1 to 8 belong to the one tab, so a position inside them, such as 5, goes
    // back to the tab's start at 1.
    const Case toSource[] = {{"inside the spaces", 5, 1}, {"after the spaces", 9, 2}, {"the end", 10, 3}};
    for (const Case& c : toSource) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(map.sourceOffset(c.from), c.to);
    }
    // A map without runs sends the offset to 0.
    EXPECT_EQ(TextSourceMap{}.displayOffset(4), 0);
    // An offset between CR and LF goes to the start of their line feed.
    EXPECT_EQ(TextNormalization::normalize("a\r\nb").map.displayOffset(2), 1);
}

} // namespace
} // namespace vantiro
