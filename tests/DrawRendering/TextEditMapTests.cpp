/*
 * Checks the map between offsets in the stored text and offsets in the text as displayed, in both
 * directions. The helpers normalise a source, describe its display lines and build the map from
 * the two; the tests then compare spans or ask for single offsets and ranges. Offsets count UTF-16
 * units, and a range is a start and a length. Affinity chooses a side where one source offset has
 * two display positions.
 */
#include "DrawRendering/Text/TextEditMap.hpp"

#include "DrawRendering/Text/TextNormalization.hpp"

#include <gtest/gtest.h>

namespace vantiro {
namespace {

using enum TextOffsetAffinity;
using enum TextDisplayBreakKind;

// The map a layout builds for the given stored text and display lines (display range, normalised
// range, dropped units, whether the line ends its logical line).
TextEditMap mapOf(const std::string& source, const std::string& display,
                  const std::vector<TextDisplayLineExtent>& lines) {
    // Two steps are joined here: `normalized.map` relates the source to the normalised text, and
    // the line extents relate the normalised text to the display.
    const NormalizedText normalized = TextNormalization::normalize(source);
    return TextEditMap::build(source, display, normalized.map, TextEditMap::displaySegments(lines));
}

// One display line per logical line, as the unwrapped modes make them.
TextEditMap unwrappedMapOf(const std::string& source) {
    const NormalizedText normalized = TextNormalization::normalize(source);
    std::vector<TextDisplayLineExtent> lines;
    // Without wrapping the display is the normalised text itself, so one range serves as both, no
    // units are dropped, and each line ends its logical line.
    for (const TextRange& line : normalized.logicalLines)
        lines.push_back(TextDisplayLineExtent{line, line, 0, true});
    return mapOf(source, normalized.display, lines);
}

TextEditSpan span(TextRange source, TextRange display,
                  std::optional<TextDisplayBreakKind> kind = std::nullopt) {
    return TextEditSpan{source, display, kind};
}

TEST(TextEditMap, WrappedLinesMapTheirInsertedBreak) {
    // "abcdef" wrapped three characters a line.
    const TextEditMap map =
        mapOf("abcdef", "abc\ndef", {{{0, 3}, {0, 3}, 0, false}, {{4, 3}, {3, 3}, 0, true}});
    // The inserted newline occupies display unit 3 but comes from no source text, so its span
    // pairs {3, 0} with {3, 1}. Everything after it is shifted by one.
    EXPECT_EQ(map.spans(),
              (std::vector{span({0, 3}, {0, 3}), span({3, 0}, {3, 1}, materialized), span({3, 3}, {4, 3})}));
    // Source offset 3 touches both sides of the break: upstream is the end of "abc" at 3,
    // downstream the start of "def" at 4.
    EXPECT_EQ(map.displayOffset(3, upstream), 3);
    EXPECT_EQ(map.displayOffset(3, downstream), 4);
    EXPECT_EQ(map.sourceRange({3, 1}), (TextRange{3, 0}));
    EXPECT_EQ(map.breakKind(3), materialized);
    EXPECT_EQ(map.breakKind(0), std::nullopt);
    EXPECT_EQ(map.sourceLength(), 6);
    EXPECT_EQ(map.displayLength(), 7);
}

TEST(TextEditMap, SpaceAtAWrapIsTheSourceOfItsBreak) {
    const TextEditMap map =
        mapOf("one two", "one\ntwo", {{{0, 3}, {0, 3}, 1, false}, {{4, 3}, {4, 3}, 0, true}});
    // The one dropped unit is the space, and the break takes its place: source {3, 1} shows as
    // display {3, 1}, so the second line is not shifted and starts at 4 on both sides.
    EXPECT_EQ(map.spans(),
              (std::vector{span({0, 3}, {0, 3}), span({3, 1}, {3, 1}, materialized), span({4, 3}, {4, 3})}));
    EXPECT_EQ(map.sourceRange({3, 1}), (TextRange{3, 1}));
}

TEST(TextEditMap, DroppedTrailingSpacesMapToTheEnd) {
    const TextEditMap map = mapOf("ab  ", "ab", {{{0, 2}, {0, 2}, 2, true}});
    // The two dropped spaces keep a span of their own with display length 0, so source offset 4
    // still has an answer: the display's end, 2.
    EXPECT_EQ(map.spans(), (std::vector{span({0, 2}, {0, 2}), span({2, 2}, {2, 0})}));
    EXPECT_EQ(map.displayOffset(4, downstream), 2);
    EXPECT_EQ(map.displayOffset(4, upstream), 2);
}

TEST(TextEditMap, CrLfIsOneDisplayedBreak) {
    const TextEditMap map = unwrappedMapOf("a\r\nb");
    EXPECT_EQ(map.display(), "a\nb");
    EXPECT_EQ(map.spans(),
              (std::vector{span({0, 1}, {0, 1}), span({1, 2}, {1, 1}, authored), span({3, 1}, {2, 1})}));
    // Deleting the displayed break deletes both characters.
    EXPECT_EQ(map.sourceRange({1, 1}), (TextRange{1, 2}));
    // Source offset 2 lies between the CR and the LF. They form one break, so both affinities
    // return its start, 1.
    EXPECT_EQ(map.displayOffset(2, downstream), 1);
    EXPECT_EQ(map.displayOffset(2, upstream), 1);
    EXPECT_EQ(map.breakKind(1), authored);
}

TEST(TextEditMap, TabMapsAsAWhole) {
    const TextEditMap map = unwrappedMapOf("a\tb");
    // The tab becomes eight display units, 1 to 8, and "b" follows at 9. The width is not cut to
    // reach a tab stop at column 8, although "a" comes before it.
    EXPECT_EQ(map.displayOffset(2, downstream), 9);
    EXPECT_EQ(map.sourceOffset(5, upstream), 1);
    EXPECT_EQ(map.sourceOffset(5, downstream), 1);
    // Both ends, 3 and 5, lie inside the tab and snap to source offset 1, so the range comes out
    // empty instead of taking in the tab.
    EXPECT_EQ(map.sourceRange({3, 2}), (TextRange{1, 0}));
    EXPECT_EQ(map.displayRange({1, 1}), (TextRange{1, 8}));
}

TEST(TextEditMap, OffsetsSnapToCharacters) {
    struct Case {
        const char* label;
        std::string source;
        std::int64_t sourceOffset;
        std::int64_t displayOffset;
    };
    // In UTF-16 the emoji is two units and each regional indicator two. The family is 2 + 1 + 2,
    // so offset 3 falls just after its joiner. Offsets inside a cluster go back to its start, 0,
    // while 2 in the last row is already a boundary and stays.
    const Case cases[] = {
        {.label = "inside e and a combining acute",
         .source = "e\u0301x",
         .sourceOffset = 1,
         .displayOffset = 0},
        {.label = "between the halves of an emoji",
         .source = "\U0001F600x",
         .sourceOffset = 1,
         .displayOffset = 0},
        {.label = "inside a flag (two regional indicators)",
         .source = "\U0001F1EB\U0001F1F7x",
         .sourceOffset = 2,
         .displayOffset = 0},
        {.label = "inside a family joined by ZWJ",
         .source = "\U0001F468\u200D\U0001F469x",
         .sourceOffset = 3,
         .displayOffset = 0},
        {.label = "after a whole cluster", .source = "e\u0301x", .sourceOffset = 2, .displayOffset = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TextEditMap map = unwrappedMapOf(c.source);
        EXPECT_EQ(map.displayOffset(c.sourceOffset, downstream), c.displayOffset);
        // These sources display unchanged, so the same number also serves as a display offset and
        // has to snap to the same place on the way back.
        EXPECT_EQ(map.sourceOffset(c.sourceOffset, upstream), c.displayOffset);
    }
    // An empty display range inside a cluster grows to the whole cluster.
    EXPECT_EQ(unwrappedMapOf("e\u0301").sourceRange({1, 0}), (TextRange{0, 2}));
    EXPECT_EQ(unwrappedMapOf("\U0001F600").displayRange({1, 0}), (TextRange{0, 2}));
}

TEST(TextEditMap, ClampsEverythingOutOfRange) {
    const TextEditMap map = unwrappedMapOf("abc");
    EXPECT_EQ(map.displayOffset(-5, downstream), 0);
    EXPECT_EQ(map.displayOffset(1000, upstream), 3);
    // A negative length counts as 0. In the next check start plus length would overflow if simply
    // added; the start is limited to 3, which leaves no room for a length.
    EXPECT_EQ(map.sourceRange({2, -4}), (TextRange{2, 0}));
    EXPECT_EQ(map.sourceRange({INT64_MAX, INT64_MAX}), (TextRange{3, 0}));
    // The empty map has a single valid offset, 0, and every request ends there.
    const TextEditMap empty = TextEditMap::empty();
    EXPECT_EQ(empty.displayOffset(7, downstream), 0);
    EXPECT_EQ(empty.sourceOffset(-7, upstream), 0);
    EXPECT_EQ(empty.sourceRange({3, 4}), (TextRange{0, 0}));
}

} // namespace
} // namespace vantiro
