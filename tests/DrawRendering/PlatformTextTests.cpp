#include "Platform/Text/ShapedLine.hpp"
#include "Platform/Text/SystemFonts.hpp"
#include "Platform/Text/TextBoundaries.hpp"
#include "Platform/Text/Typesetter.hpp"

#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace vantiro {
namespace {

Text::Font bundledFont(const std::string& fileName, double size) {
    const auto face = Text::FontFace::fromFile(RenderingTest::sourceBundle() / "Fonts" / (fileName + ".ttf"));
    return Text::Font(face, size, Text::SystemFonts::defaultCascade(*face));
}

TEST(PlatformText, UnreadableFilesGiveNoFace) {
    RenderingTest::TemporaryFolder folder;
    std::ofstream(folder.path() / "not-a-font.ttf") << "plain text";
    EXPECT_EQ(Text::FontFace::fromFile(folder.path() / "not-a-font.ttf"), nullptr);
    EXPECT_EQ(Text::FontFace::fromFile(folder.path() / "missing.ttf"), nullptr);
}

TEST(PlatformText, SuggestedBreaksPreferWordsThenCharacters) {
    const Text::Font mono = bundledFont("CascadiaCode-Regular", 10);
    const double advance = Text::ShapedLine::shape(u"a", mono).advanceWidth();
    struct Case {
        const char* label;
        std::u16string text;
        std::size_t start;
        double widthInCharacters;
        std::size_t units;
    };
    const Case cases[] = {
        {.label = "the space after a word that fits goes with it",
         .text = u"one two",
         .start = 0,
         .widthInCharacters = 5,
         .units = 4},
        {.label = "trailing spaces hang past the width",
         .text = u"one     two",
         .start = 0,
         .widthInCharacters = 3,
         .units = 8},
        {.label = "from a later start",
         .text = u"one two three",
         .start = 4,
         .widthInCharacters = 9,
         .units = 9},
        {.label = "everything fits", .text = u"one two", .start = 0, .widthInCharacters = 100, .units = 7},
        {.label = "no word fits: as many characters as fit",
         .text = u"abcdef",
         .start = 0,
         .widthInCharacters = 4.5,
         .units = 4},
        {.label = "no character fits: still one",
         .text = u"abc",
         .start = 0,
         .widthInCharacters = 0.1,
         .units = 1},
        {.label = "one character is a whole cluster",
         .text = u"e\u0301bc",
         .start = 0,
         .widthInCharacters = 0.1,
         .units = 2},
        {.label = "a surrogate pair is never split",
         .text = u"\U0001F600bc",
         .start = 0,
         .widthInCharacters = 0.1,
         .units = 2},
        {.label = "a line separator ends the line",
         .text = u"ab\u2028cd",
         .start = 0,
         .widthInCharacters = 100,
         .units = 3},
        {.label = "at the end nothing is left",
         .text = u"ab",
         .start = 2,
         .widthInCharacters = 10,
         .units = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Text::Typesetter typesetter(c.text, mono);
        EXPECT_EQ(typesetter.suggestLineBreak(c.start, advance * c.widthInCharacters), c.units);
    }
}

TEST(PlatformText, MixedDirectionsShapeInVisualRuns) {
    const Text::Font sans = bundledFont("LiberationSans-Regular", 20);
    // Latin, then Hebrew (drawn right to left), then Latin.
    const Text::ShapedLine line = Text::ShapedLine::shape(u"ab \u05d0\u05d1\u05d2 cd", sans);
    std::vector<std::pair<std::size_t, bool>> runs;
    for (const Text::ShapedRun& run : line.runs())
        runs.emplace_back(run.start, run.rightToLeft);
    EXPECT_EQ(runs, (std::vector<std::pair<std::size_t, bool>>{{0, false}, {3, true}, {6, false}}));
    double total = 0;
    for (const Text::ShapedRun& run : line.runs())
        total += run.advanceWidth;
    EXPECT_DOUBLE_EQ(total, line.advanceWidth());
}

// A face keeps the glyph extents it has measured and the Latin characters it maps: a line shaped on a
// fresh face, again on the same face, and on a second face from the same file has the same ink.
TEST(PlatformText, KeptGlyphMeasuresGiveTheSameInk) {
    const auto path = RenderingTest::sourceBundle() / "Fonts" / "LiberationSans-Regular.ttf";
    const auto face = Text::FontFace::fromFile(path);
    const auto again = Text::FontFace::fromFile(path);
    ASSERT_TRUE(face && again);
    const std::u16string text = u"Label number 1234 with caf\u00e9 text, Wave \u05d0\u05d1";
    const std::optional<Text::InkExtent> fresh = Text::ShapedLine::shape(text, Text::Font(face, 20)).ink();
    const std::optional<Text::InkExtent> kept = Text::ShapedLine::shape(text, Text::Font(face, 20)).ink();
    const std::optional<Text::InkExtent> other = Text::ShapedLine::shape(text, Text::Font(again, 20)).ink();
    ASSERT_TRUE(fresh && kept && other);
    for (const auto& ink : {*kept, *other}) {
        EXPECT_EQ(ink.minX, fresh->minX);
        EXPECT_EQ(ink.maxX, fresh->maxX);
        EXPECT_EQ(ink.minY, fresh->minY);
        EXPECT_EQ(ink.maxY, fresh->maxY);
    }
    EXPECT_TRUE(face->hasGlyph(U'a'));
    EXPECT_TRUE(face->hasGlyph(U'\u00e9'));
    EXPECT_FALSE(face->hasGlyph(U'\U0001F600'));
}

TEST(PlatformText, CharacterBoundariesAndWhiteSpace) {
    EXPECT_EQ(Text::characterBoundaries(u"ae\u0301\U0001F600"), (std::vector<std::size_t>{0, 1, 3, 5}));
    EXPECT_EQ(Text::characterBoundaries(u""), (std::vector<std::size_t>{0}));
    EXPECT_EQ(Text::characterBoundaries(u"a\r\nb"), (std::vector<std::size_t>{0, 1, 3, 4}));
    EXPECT_EQ(Text::characterStartAtOrBefore(u"a\r\nb", 2), 1u);
    EXPECT_EQ(Text::characterStartAtOrBefore(u"ae\u0301", 2), 1u);
    EXPECT_EQ(Text::characterEndAtOrAfter(u"ae\u0301", 2), 3u);
    EXPECT_EQ(Text::characterEndAtOrAfter(u"ae\u0301", 9), 3u);
    EXPECT_EQ(Text::lengthWithoutTrailingWhiteSpace(u"ab \u00a0\u3000\t"), 2u);
    EXPECT_EQ(Text::lengthWithoutTrailingWhiteSpace(u"ab\u200b"),
              3u); // a zero-width space is not white space
}

} // namespace
} // namespace vantiro
