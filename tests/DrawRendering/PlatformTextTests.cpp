/*
 * Checks the platform text code from font loading through shaping to line breaks, character
 * boundaries and word moves. A face loaded from the source bundle is wrapped in a font with a
 * size, and text shaped with that font gives lines made of runs, whose glyph positions and widths
 * are compared. Offsets and lengths count UTF-16 units, so an accented letter or an emoji may take
 * two or more. The long-line test uses HarfBuzz directly as its reference and expects exactly
 * equal numbers, while the other tests compare against small values written in tables.
 */
#include "Platform/Text/FontFaceInternals.hpp"
#include "Platform/Text/ShapedItems.hpp"
#include "Platform/Text/ShapedLine.hpp"
#include "Platform/Text/SystemFonts.hpp"
#include "Platform/Text/TextBoundaries.hpp"
#include "Platform/Text/Typesetter.hpp"

#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace vantiro {
namespace {

// The file name goes in without its extension and must name a font in the bundle, because the
// loaded face is dereferenced at once to build its cascade. The cascade lets characters that the
// face lacks be drawn from other faces.
Text::Font bundledFont(const std::string& fileName, double size) {
    const auto face = Text::FontFace::fromFile(RenderingTest::sourceBundle() / "Fonts" / (fileName + ".ttf"));
    return Text::Font(face, size, Text::SystemFonts::defaultCascade(*face));
}

TEST(PlatformText, UnreadableFilesGiveNoFace) {
    RenderingTest::TemporaryFolder folder;
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the face loader opens it.
    std::ofstream(folder.path() / "not-a-font.ttf") << "plain text";
    EXPECT_EQ(Text::FontFace::fromFile(folder.path() / "not-a-font.ttf"), nullptr);
    EXPECT_EQ(Text::FontFace::fromFile(folder.path() / "missing.ttf"), nullptr);
}

TEST(PlatformText, SuggestedBreaksPreferWordsThenCharacters) {
    const Text::Font mono = bundledFont("CascadiaCode-Regular", 10);
    // One letter's advance serves as the unit of width in the cases below. That works because the
    // font is monospaced: a width of 5 has room for "one t", so the break falls back to after "one
    // ", 4 units in.
    const double advance = Text::ShapedLine::shape(u"a", mono).advanceWidth();
    struct Case {
        const char* label;
        std::u16string text;
        std::size_t start;
        double widthInCharacters;
        // Counted from start, not from the beginning of the text: from 4 in "one two three", the
        // answer 9 covers "two three".
        std::size_t units;
    };
    // Trailing spaces take no part in the fit: "one" fills a width of 3 and its five spaces still
    // join the line, giving 8. When not even one character fits, the answer is a whole character
    // rather than 0, so a caller that advances by the result keeps moving. Only a start at the end
    // of the text gives 0.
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
        // Widths are handed over in the font's own measure, so the case's character count is
        // multiplied by the advance measured above.
        EXPECT_EQ(typesetter.suggestLineBreak(c.start, advance * c.widthInCharacters), c.units);
    }
}

TEST(PlatformText, MixedDirectionsShapeInVisualRuns) {
    const Text::Font sans = bundledFont("LiberationSans-Regular", 20);
    // Latin, then Hebrew (drawn right to left), then Latin.
    const Text::ShapedLine line = Text::ShapedLine::shape(u"ab \u05d0\u05d1\u05d2 cd", sans);
    // Start offset and right-to-left flag of each run. The Hebrew letters take units 3 to 5. The
    // space before them stays with the first Latin run, and the space after them, at 6, opens the
    // last one.
    std::vector<std::pair<std::size_t, bool>> runs;
    for (const Text::ShapedRun& run : line.runs())
        runs.emplace_back(run.start, run.rightToLeft);
    EXPECT_EQ(runs, (std::vector<std::pair<std::size_t, bool>>{{0, false}, {3, true}, {6, false}}));
    double total = 0;
    for (const Text::ShapedRun& run : line.runs())
        total += run.advanceWidth;
    // The run widths must add up to the line's width. This comparison allows for the last few bits
    // of rounding in the sum.
    EXPECT_DOUBLE_EQ(total, line.advanceWidth());
}

// A face keeps the glyph extents it has measured and the Latin characters it maps: a line shaped on a
// fresh face, again on the same face, and on a second face from the same file has the same ink.
TEST(PlatformText, KeptGlyphMeasuresGiveTheSameInk) {
    const auto path = RenderingTest::sourceBundle() / "Fonts" / "LiberationSans-Regular.ttf";
    const auto face = Text::FontFace::fromFile(path);
    const auto again = Text::FontFace::fromFile(path);
    // Both faces are used below, so a failed load has to end the test here.
    ASSERT_TRUE(face && again);
    const std::u16string text = u"Label number 1234 with caf\u00e9 text, Wave \u05d0\u05d1";
    // The order matters: this first shaping has to measure the glyphs, so that the next one on the
    // same face can meet the kept measures. Shaping anything on this face earlier would spoil the
    // comparison.
    const std::optional<Text::InkExtent> fresh = Text::ShapedLine::shape(text, Text::Font(face, 20)).ink();
    const std::optional<Text::InkExtent> kept = Text::ShapedLine::shape(text, Text::Font(face, 20)).ink();
    const std::optional<Text::InkExtent> other = Text::ShapedLine::shape(text, Text::Font(again, 20)).ink();
    ASSERT_TRUE(fresh && kept && other);
    // The extents are compared exactly, since a kept measure must be the same number and not
    // merely a close one.
    for (const auto& ink : {*kept, *other}) {
        EXPECT_EQ(ink.minX, fresh->minX);
        EXPECT_EQ(ink.maxX, fresh->maxX);
        EXPECT_EQ(ink.minY, fresh->minY);
        EXPECT_EQ(ink.maxY, fresh->maxY);
    }
    EXPECT_TRUE(face->hasGlyph(U'a'));
    EXPECT_TRUE(face->hasGlyph(U'\u00e9'));
    // The question is put to this face alone, so a character that a cascade could supply still
    // counts as absent.
    EXPECT_FALSE(face->hasGlyph(U'\U0001F600'));
}

// The glyphs of an item shaped whole in one HarfBuzz buffer, as short items are, x from the item's start.
std::vector<Text::ShapedGlyph> shapedWhole(std::u16string_view text, const Text::TextItem& item) {
    hb_buffer_t* buffer = hb_buffer_create();
    // HarfBuzz gets the whole text plus the item's range, not a cut-out piece. The neighbouring
    // characters then act as context for shaping, and the cluster values are offsets into the
    // whole text, as the comparison below needs.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(item.start),
                        static_cast<int>(item.length));
    hb_buffer_set_direction(buffer, item.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Items of only spaces, digits or punctuation may have no script of their own. They are shaped
    // as Latin here, and the glyphs can only match if the code under test chooses likewise.
    const bool neutral = item.script == HB_SCRIPT_COMMON || item.script == HB_SCRIPT_INHERITED ||
                         item.script == HB_SCRIPT_UNKNOWN;
    hb_buffer_set_script(buffer, neutral ? HB_SCRIPT_LATIN : item.script);
    // Fills in only what is still unset. Direction and script are fixed above, which leaves the
    // language, taken from the process's locale.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(item.face->internals().shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Turns font units into the item's size: with 2048 units per em and size 20, an advance of
    // 1024 becomes 10.
    const double scale = item.size / item.face->internals().unitsPerEm;
    std::vector<Text::ShapedGlyph> glyphs;
    double pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        // The offsets shift where a glyph is drawn, for instance an accent over its letter, but
        // only the advance moves the pen on to the next glyph.
        const double advance = positions[i].x_advance * scale;
        glyphs.push_back(Text::ShapedGlyph{infos[i].codepoint, infos[i].cluster,
                                           pen + positions[i].x_offset * scale, positions[i].y_offset * scale,
                                           advance});
        pen += advance;
    }
    // The info and position arrays belong to the buffer, so it can go only after the loop has
    // copied what it needs.
    hb_buffer_destroy(buffer);
    return glyphs;
}

// A line of tens of thousands of characters is shaped a stretch at a time, with the same glyphs, places
// and advances as shaping each of its items whole gives.
TEST(PlatformText, ALongLineShapesAsIfWhole) {
    const Text::Font sans = bundledFont("LiberationSans-Regular", 20);
    // Appends whole pieces until the length is reached, so the text may run past it: the 27 units
    // of the kerning piece repeat 1482 times, giving 40,014.
    const auto repeated = [](std::u16string_view piece, std::size_t units) {
        std::u16string text;
        while (text.size() < units)
            text += piece;
        return text;
    };
    struct Case {
        const char* label;
        std::u16string text;
    };
    // The texts vary what a cut between stretches could disturb: kerning, marks that belong to the
    // letter before them, text without a single space, text of nothing else, and changes of face.
    const Case cases[] = {
        {"kerned pairs around spaces", repeated(u"AVAT To Wa. \"Yo\" LT fi ffl ", 40'000)},
        {"accents and combining marks", repeated(u"caf\u00e9 cafe\u0301 na\u00efve \u1ebd\u0303 ", 40'000)},
        {"no white space to cut at", repeated(u"abcdefghij", 40'000)},
        {"spaces only", repeated(u" ", 40'000)},
        {"another script's face in places", repeated(u"plan \u65e5\u672c\u8a9e step \U0001F642 ", 40'000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Text::TextItem> items;
        Text::itemsOf(c.text, sans, items);
        ASSERT_FALSE(items.empty());
        double lineAdvance = 0;
        std::size_t lineGlyphs = 0;
        for (const Text::TextItem& item : items) {
            std::vector<Text::ShapedGlyph> stretched;
            // The callback may receive the glyphs in several batches. Appending them in order
            // rebuilds the item, and the returned value is the advance of the item as a whole.
            const double advance =
                Text::shapeItem(c.text, item, [&](std::span<const Text::ShapedGlyph> glyphs) {
                    stretched.insert(stretched.end(), glyphs.begin(), glyphs.end());
                });
            const std::vector<Text::ShapedGlyph> whole = shapedWhole(c.text, item);
            // Equal sizes are required before the loop indexes both vectors with the same number.
            ASSERT_EQ(stretched.size(), whole.size());
            // Positions are compared without tolerance, so the running pen must not drift at a
            // cut. The assertions end the test at the first difference instead of reporting
            // thousands.
            for (std::size_t g = 0; g < whole.size(); ++g) {
                ASSERT_EQ(stretched[g].id, whole[g].id) << g;
                ASSERT_EQ(stretched[g].cluster, whole[g].cluster) << g;
                ASSERT_EQ(stretched[g].x, whole[g].x) << g;
                ASSERT_EQ(stretched[g].y, whole[g].y) << g;
                ASSERT_EQ(stretched[g].advance, whole[g].advance) << g;
            }
            // Added glyph by glyph from zero, because the exact comparison below depends on the
            // order of the floating-point additions.
            double wholeAdvance = 0;
            for (const Text::ShapedGlyph& glyph : whole)
                wholeAdvance += glyph.advance;
            EXPECT_EQ(advance, wholeAdvance);
            lineAdvance += advance;
            lineGlyphs += whole.size();
        }
        const Text::ShapedLine line = Text::ShapedLine::shape(c.text, sans);
        EXPECT_EQ(line.advanceWidth(), lineAdvance);
        std::size_t runGlyphs = 0;
        // The runs may come in visual order, so only their total number of glyphs is compared with
        // the items.
        for (const Text::ShapedRun& run : line.runs())
            runGlyphs += run.glyphCount;
        EXPECT_EQ(runGlyphs, lineGlyphs);
    }
}

TEST(PlatformText, CharacterBoundariesAndWhiteSpace) {
    // The list holds both the start and the end of the text, so empty text still gives one entry,
    // 0. Here the accented e covers units 1 to 3 and the emoji 3 to 5.
    EXPECT_EQ(Text::characterBoundaries(u"ae\u0301\U0001F600"), (std::vector<std::size_t>{0, 1, 3, 5}));
    EXPECT_EQ(Text::characterBoundaries(u""), (std::vector<std::size_t>{0}));
    EXPECT_EQ(Text::characterBoundaries(u"a\r\nb"), (std::vector<std::size_t>{0, 1, 3, 4}));
    // A carriage return and line feed form one character, so the offset between them goes back to
    // 1.
    EXPECT_EQ(Text::characterStartAtOrBefore(u"a\r\nb", 2), 1u);
    EXPECT_EQ(Text::characterStartAtOrBefore(u"ae\u0301", 2), 1u);
    EXPECT_EQ(Text::characterEndAtOrAfter(u"ae\u0301", 2), 3u);
    // An offset beyond the text is brought back to its length, 3.
    EXPECT_EQ(Text::characterEndAtOrAfter(u"ae\u0301", 9), 3u);
    // Inside a surrogate pair that follows another character: the pair's own start and end.
    EXPECT_EQ(Text::characterStartAtOrBefore(u"x\U0001F600y", 2), 1u);
    EXPECT_EQ(Text::characterEndAtOrAfter(u"x\U0001F600y", 2), 3u);
    // Two emoji tied by a zero-width joiner are one character of five units, from 1 to 6. Offset 5
    // lies inside its second surrogate pair, yet the start is still 1.
    EXPECT_EQ(Text::characterStartAtOrBefore(u"x\U0001F469\u200D\U0001F4BB", 5), 1u);
    // No-break and ideographic spaces are trimmed like ordinary ones, leaving the two letters.
    EXPECT_EQ(Text::lengthWithoutTrailingWhiteSpace(u"ab \u00a0\u3000\t"), 2u);
    EXPECT_EQ(Text::lengthWithoutTrailingWhiteSpace(u"ab\u200b"),
              3u); // a zero-width space is not white space
}

TEST(PlatformText, WordMovesFollowTheWordRules) {
    struct Case {
        std::u16string text;
        std::size_t offset;
        std::size_t nextEnd;
        std::size_t previousStart;
    };
    // The columns are text, offset, next word end and previous word start. From 5, inside "two",
    // the moves reach that word's own edges, 7 and 4; from 3, the end of "one", they reach 7 and
    // 0.
    const Case cases[] = {
        {u"one two", 0, 3, 0},    {u"one two", 3, 7, 0}, {u"one two", 5, 7, 4},
        {u"one, two", 3, 8, 0},   // the comma is passed over, not a word of its own
        {u"don't stop", 0, 5, 0}, // the apostrophe stays inside the word
        {u"  שלום  ", 0, 6, 0},   {u"été !", 7, 7, 0},   {u"", 0, 0, 0},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(Text::nextWordEnd(row.text, row.offset), row.nextEnd) << row.offset;
        EXPECT_EQ(Text::previousWordStart(row.text, row.offset), row.previousStart) << row.offset;
    }
    // Text written without spaces is moved through word by word, not across the whole run, and every stop
    // is a character boundary.
    const std::u16string japanese = u"今日は良い天気です";
    // The exact first stop is left open, and the checks below only require it to lie strictly
    // inside the text.
    const std::size_t first = Text::nextWordEnd(japanese, 0);
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, japanese.size());
    EXPECT_EQ(Text::characterStartAtOrBefore(japanese, first), first);
    EXPECT_EQ(Text::previousWordStart(japanese, first), 0u);
}

} // namespace
} // namespace vantiro
