/*
 * Checks TextLayoutEngine by laying out small requests and comparing the returned TextLayout with
 * worked-out values: lines, baselines, ink, runs, edit map, diagnostics and failure status.
 * Requests come in three modes: intrinsic text sets its own width, constrained text wraps at a
 * given width, and a stored frame keeps its rectangle. Apart from the missing-font test, which
 * builds its own catalog, the tests go through sharedEngine(). Ranges and offsets count UTF-16
 * units, and y grows downward.
 */
#include "DrawRendering/Text/TextLayoutEngine.hpp"

#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vantiro {
namespace {

using namespace RenderingTest;

// The result of Rect::make is dereferenced unchecked, so pass only values it accepts.
Rect rect(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}

std::vector<std::string> contents(const TextLayout& layout) {
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines)
        lines.push_back(line.content);
    return lines;
}

// Returned in line order and compared exactly by the callers, so expected values have to be built
// from the same font ascent plus whole line advances.
std::vector<double> baselines(const TextLayout& layout) {
    std::vector<double> ys;
    for (const TextLine& line : layout.lines)
        ys.push_back(line.origin.y.value());
    return ys;
}

// The advance of one character of the monospaced bundled face at size 20.
double monospacedAdvance() {
    // With a monospaced face any single character gives the same advance, so the wrapping tests
    // can state widths in characters. They add a fraction such as 5.5 to keep rounding from
    // deciding whether the last character fits.
    return sharedEngine().layout(intrinsic("a", cascadiaCode)).measuredWidth;
}

TEST(TextLayoutEngine, EmptyTextIsOneEmptyLineInEveryMode) {
    const TextLayoutRequest requests[] = {intrinsic(""), constrained(100, ""),
                                          storedFrame("", rect(0, 0, 50, 50), 0, "top")};
    for (const TextLayoutRequest& request : requests) {
        const TextLayout layout = sharedEngine().layout(request);
        ASSERT_TRUE(layout.isLaidOut());
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.displayText, "");
        EXPECT_EQ(layout.lines[0].content, "");
        // An empty line has no shaped line and no runs, so code that walks lines must accept a
        // null shapedLine. Its ascent then comes from the layout's font.
        EXPECT_EQ(layout.lines[0].shapedLine, nullptr);
        EXPECT_TRUE(layout.lines[0].runs.empty());
        EXPECT_EQ(layout.lines[0].ascent, layout.font.ascent);
        EXPECT_EQ(layout.measuredWidth, 0);
        EXPECT_EQ(layout.measuredHeight, layout.lineAdvance);
        // 20 x 1.25 = 25: an empty text still takes up the height of one full line, though its
        // width is 0.
        EXPECT_EQ(layout.lineAdvance, 25);
        EXPECT_EQ(layout.inkBounds, std::nullopt);
    }
}

TEST(TextLayoutEngine, UnwrappedModesShowTheNormalisedText) {
    const TextLayout tab = sharedEngine().layout(intrinsic("a\tb"));
    EXPECT_EQ(contents(tab), std::vector<std::string>{"a        b"});
    EXPECT_EQ(tab.frame, rect(0, 0, tab.measuredWidth, 25));
    EXPECT_GT(tab.measuredWidth, 0);
    EXPECT_EQ(tab.lines[0].runs.size(), 1u);
    // One glyph for "a", eight for the spaces that replace the tab, and one for "b".
    EXPECT_EQ(tab.lines[0].runs[0].glyphCount, 10);
    EXPECT_EQ(tab.lines[0].runs[0].postScriptName, "LiberationSans");
    EXPECT_DOUBLE_EQ(tab.lines[0].runs[0].advanceWidth, tab.lines[0].advanceWidth);

    const TextLayout crlf = sharedEngine().layout(storedFrame("a\r\nb", rect(0, 0, 100, 100), 0, "top"));
    EXPECT_EQ(crlf.displayText, "a\nb");
    EXPECT_EQ(contents(crlf), (std::vector<std::string>{"a", "b"}));
    // In the display text "a" is at 0, the line feed at 1 and "b" at 2. The break belongs to
    // neither line's range.
    EXPECT_EQ(crlf.lines[1].displayRange, (TextRange{2, 1}));
    // The single line feed at display offset 1 stands for both CR and LF, so mapping it back gives
    // a source range of length 2.
    EXPECT_EQ(crlf.editMap.sourceRange({1, 1}), (TextRange{1, 2}));
    EXPECT_EQ(crlf.frame, rect(0, 0, 100, 100));
}

TEST(TextLayoutEngine, WrapsBetweenWordsAndDropsTheSpacesAtWraps) {
    const double advance = monospacedAdvance();
    // At 5.5 characters "three" fits, but "one two" needs 7, so every word gets its own line.
    const TextLayout layout = sharedEngine().layout(constrained(advance * 5.5, "one two three"));
    ASSERT_TRUE(layout.isLaidOut());
    EXPECT_EQ(layout.displayText, "one\ntwo\nthree");
    EXPECT_EQ(contents(layout), (std::vector<std::string>{"one", "two", "three"}));
    // "one" takes 0 to 2, its break 3, "two" 4 to 6 and the next break 7, so "three" starts at 8.
    EXPECT_EQ(layout.lines[2].displayRange, (TextRange{8, 5}));
    // The space dropped at each wrap is the source of its inserted break.
    EXPECT_EQ(layout.editMap.spans()[1], (TextEditSpan{{3, 1}, {3, 1}, TextDisplayBreakKind::materialized}));
    EXPECT_EQ(layout.editMap.spans()[3], (TextEditSpan{{7, 1}, {7, 1}, TextDisplayBreakKind::materialized}));
    EXPECT_EQ(layout.frame, rect(0, 0, advance * 5.5, 75));
    // The measured width is that of the widest line, five characters, while the frame above keeps
    // the requested 5.5.
    EXPECT_DOUBLE_EQ(layout.measuredWidth, advance * 5);
    EXPECT_EQ(baselines(layout),
              (std::vector{layout.font.ascent, layout.font.ascent + 25, layout.font.ascent + 50}));
}

TEST(TextLayoutEngine, WrapsInsideWordsOnlyWhenNoWordFits) {
    const double advance = monospacedAdvance();
    const TextLayout word = sharedEngine().layout(constrained(advance * 3.5, "abcdef"));
    EXPECT_EQ(word.displayText, "abc\ndef");
    // No source character is dropped inside a word, yet the inserted break is still marked
    // materialized, which tells it apart from a break the text itself contains.
    EXPECT_EQ(word.editMap.breakKind(3), TextDisplayBreakKind::materialized);
    // A character wider than the width still gets a line of its own: the loop always advances.
    const TextLayout narrow = sharedEngine().layout(constrained(advance * 0.25, "ab\u00e9"));
    EXPECT_EQ(contents(narrow), (std::vector<std::string>{"a", "b", "\u00e9"}));
    // A decomposed character is never split.
    const TextLayout decomposed = sharedEngine().layout(constrained(advance * 0.25, "ae\u0301"));
    EXPECT_EQ(contents(decomposed), (std::vector<std::string>{"a", "e\u0301"}));
    // Authored breaks stay, and the empty logical line between them stays one empty display line.
    const TextLayout authored = sharedEngine().layout(constrained(advance * 20, "ab\n\ncd  "));
    EXPECT_EQ(authored.displayText, "ab\n\ncd");
    EXPECT_EQ(authored.editMap.breakKind(2), TextDisplayBreakKind::authored);
    // The source has 8 units and the display 6, because the two trailing spaces are not shown. The
    // end of the source therefore maps to the end of the display.
    EXPECT_EQ(authored.editMap.displayOffset(8, TextOffsetAffinity::downstream), 6);
}

TEST(TextLayoutEngine, StoredBaselineAndVerticalAlignmentPlaceTheLines) {
    // Three lines 25 apart.
    const TextLayout stored = sharedEngine().layout(storedFrame("a\nb\nc", rect(0, 0, 100, 100), 50, "top"));
    // The stored value 50 is the baseline of the last line, so the first is found by going back
    // two line advances: 50 - 2 x 25 = 0.
    EXPECT_EQ(baselines(stored), (std::vector<double>{0, 25, 50}));
    EXPECT_EQ(stored.firstBaseline, 0);
    EXPECT_EQ(stored.finalBaseline, 50);
    // Zero, NaN and negative baselines count as not stored: the first line then sits one font
    // ascent below the top of the frame.
    for (double ignored : {0.0, double(NAN), -3.0}) {
        const TextLayout fromAscent =
            sharedEngine().layout(storedFrame("a\nb\nc", rect(0, 0, 100, 100), ignored, "top"));
        EXPECT_EQ(fromAscent.firstBaseline, fromAscent.font.ascent);
        EXPECT_EQ(fromAscent.finalBaseline, fromAscent.font.ascent + 50);
    }

    struct Case {
        const char* label;
        const char* vertical;
        double frameHeight;
        double shift;
    };
    // The shift is the free height, 100 - 60 = 40, for bottom and half of it for middle. It is not
    // clamped: in a frame 30 high, bottom gives 30 - 60 = -30 and the text runs out above the top.
    const Case cases[] = {
        {.label = "bottom", .vertical = "bottom", .frameHeight = 100, .shift = 40},
        {.label = "middle", .vertical = "middle", .frameHeight = 100, .shift = 20},
        {.label = "top", .vertical = "top", .frameHeight = 100, .shift = 0},
        {.label = "a text taller than its frame", .vertical = "bottom", .frameHeight = 30, .shift = -30},
        {.label = "another text aligns to the top", .vertical = "baseline", .frameHeight = 100, .shift = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Three lines of 16 x 1.25: measured height 60.
        const TextLayout layout = sharedEngine().layout(
            storedFrame("a\nb\nc", rect(0, 0, 80, c.frameHeight), 0, c.vertical, liberationSans, 16, 1.25));
        EXPECT_EQ(layout.measuredHeight, 60);
        EXPECT_EQ(layout.verticalShift, c.shift);
        // The third baseline lies two advances of 20 below the first, and the shift moves all
        // lines alike.
        EXPECT_EQ(layout.lines[2].origin.y.value(), layout.font.ascent + 40 + c.shift);
    }
}

TEST(TextLayoutEngine, HorizontalAlignmentPlacesEveryLine) {
    const TextLayout right =
        sharedEngine().layout(intrinsic("a\nwider line", liberationSans, 20, 1.25, "right"));
    // Intrinsic text is as wide as its widest line, so that line starts at 0 and the shorter one
    // is pushed right by the difference in advance.
    EXPECT_EQ(right.lines[1].origin.x.value(), 0);
    EXPECT_DOUBLE_EQ(right.lines[0].origin.x.value(), right.measuredWidth - right.lines[0].advanceWidth);
    // The anchor follows the alignments: x is 0 for left, 0.5 for center and 1 for right, and y is
    // 0 for top and 0.5 for middle.
    EXPECT_EQ(right.anchor, (TextAutosizeAnchor{1, 0}));

    const TextLayout center = sharedEngine().layout(
        TextLayoutRequest::storedFrame("ab", rect(0, 0, 200, 40), liberationSans, 20, 1.25, 0,
                                       TextAlign::Kind::center, VerticalAlign::Kind::middle));
    EXPECT_DOUBLE_EQ(center.lines[0].origin.x.value(), (200 - center.lines[0].advanceWidth) * 0.5);
    EXPECT_EQ(center.anchor, (TextAutosizeAnchor{0.5, 0.5}));

    const TextLayout justify = sharedEngine().layout(intrinsic("ab", liberationSans, 20, 1.25, "justify"));
    // An alignment name the engine does not know is no failure: the text is laid out to the left
    // and a diagnostic reports it.
    EXPECT_EQ(justify.horizontalAlignment, ResolvedTextAlignment::left);
    EXPECT_EQ(justify.anchor, (TextAutosizeAnchor{0, 0}));
    EXPECT_EQ(justify.diagnostics, std::vector{TextLayoutDiagnostic::unknownHorizontalAlignment});
}

TEST(TextLayoutEngine, InkFollowsTheGlyphs) {
    const TextLayout descending = sharedEngine().layout(intrinsic("gy", liberationSans, 100));
    const TextLayout flat = sharedEngine().layout(intrinsic("xz", liberationSans, 100));
    const TextLayout tall = sharedEngine().layout(intrinsic("Hxz", liberationSans, 100));
    const double baseline = descending.lines[0].origin.y.value();
    // Ink bounds are optional, so this has to stop the test before the dereferences below.
    ASSERT_TRUE(descending.lines[0].inkBounds && flat.lines[0].inkBounds && tall.lines[0].inkBounds);
    // Liberation Sans: descenders about 0.21 em, x-height about 0.52 em, capitals about 0.69 em.
    EXPECT_NEAR(descending.lines[0].inkBounds->maxY().value() - baseline, 21, 2);
    EXPECT_NEAR(flat.lines[0].inkBounds->maxY().value(), baseline, 0.5);
    EXPECT_NEAR(baseline - flat.lines[0].inkBounds->minY().value(), 52, 2);
    EXPECT_NEAR(baseline - tall.lines[0].inkBounds->minY().value(), 69, 2);
    EXPECT_EQ(descending.inkBounds, descending.lines[0].inkBounds);
    // Ink within the advance, starting near the left edge.
    EXPECT_GT(flat.lines[0].inkBounds->minX().value(), 0);
    EXPECT_LT(flat.lines[0].inkBounds->maxX().value(), flat.lines[0].advanceWidth);

    const TextLayout spaces = sharedEngine().layout(intrinsic("   \n a"));
    // A line of spaces has an advance but no ink, and it must not stretch the ink of the whole
    // layout, which here equals that of the second line.
    EXPECT_EQ(spaces.lines[0].inkBounds, std::nullopt);
    ASSERT_TRUE(spaces.lines[1].inkBounds);
    EXPECT_EQ(spaces.inkBounds, spaces.lines[1].inkBounds);
}

TEST(TextLayoutEngine, CharactersTheFontLacksFallBackToOtherFacesThatRunsName) {
    struct Case {
        const char* label;
        std::string text;
    };
    const Case cases[] = {{"CJK", "ab\u6f22\u5b57"}, {"emoji", "ab\U0001F600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TextLayout layout = sharedEngine().layout(intrinsic(c.text, handDrawn));
        ASSERT_TRUE(layout.isLaidOut());
        EXPECT_EQ(layout.font.postScriptName, "Mali-Regular");
        const std::vector<TextRun>& runs = layout.lines[0].runs;
        // A run ends where the face changes, so "ab" stays in the requested face and the rest
        // forms a second run.
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].postScriptName, "Mali-Regular");
        EXPECT_EQ(runs[0].displayRange, (TextRange{0, 2}));
        EXPECT_NE(runs[1].postScriptName, "Mali-Regular");
        EXPECT_FALSE(runs[1].postScriptName.empty());
        // Both texts are 4 display units long: two Han characters take one unit each, while the
        // single emoji takes a surrogate pair. Counting characters would give 3 for the emoji.
        EXPECT_EQ(runs[1].displayRange.upperBound(), layout.editMap.displayLength());
        EXPECT_GT(runs[1].advanceWidth, 0);
        EXPECT_EQ(layout.diagnostics, std::vector{TextLayoutDiagnostic::fontCascadeFallbackUsed});
    }
    const TextLayout covered = sharedEngine().layout(intrinsic("ab", handDrawn));
    EXPECT_TRUE(covered.diagnostics.empty());
}

TEST(TextLayoutEngine, MissingFontFileStillLaysOutInTheFallbackFace) {
    // A separate catalog is needed because this one is given "Virgil-Regular" as its missing
    // resource. That is the resource name; the face handDrawn otherwise resolves to reports itself
    // as "Mali-Regular".
    const TextLayoutEngine engine(std::make_shared<TextFontCatalog>(
        std::make_shared<RecordingFontResources>(std::set<std::string>{"Virgil-Regular"})));
    const TextLayout layout = engine.layout(intrinsic("hello", handDrawn));
    ASSERT_TRUE(layout.isLaidOut());
    // Replacing the whole font is reported only as a missing resource, not also as a cascade
    // fallback, which is for characters a loaded font lacks.
    EXPECT_EQ(layout.diagnostics, std::vector{TextLayoutDiagnostic::missingBundledFontResource});
    EXPECT_NE(layout.font.postScriptName, "Mali-Regular");
    EXPECT_EQ(layout.lines[0].runs[0].postScriptName, layout.font.postScriptName);
}

TEST(TextLayoutEngine, InvalidTypographyAndWidthsFail) {
    struct Case {
        const char* label;
        TextLayoutRequest request;
        TextLayoutFailure failure;
    };
    // The last case passes finite values whose product, 1e600, overflows a double to infinity. It
    // therefore fails on the derived line height and not as invalid typography.
    const Case cases[] = {
        {"font size 0", intrinsic("a", liberationSans, 0), TextLayoutFailure::invalidTypography},
        {"font size -1", intrinsic("a", liberationSans, -1), TextLayoutFailure::invalidTypography},
        {"font size NaN", intrinsic("a", liberationSans, NAN), TextLayoutFailure::invalidTypography},
        {"font size infinite", intrinsic("a", liberationSans, INFINITY),
         TextLayoutFailure::invalidTypography},
        {"line height 0", intrinsic("a", liberationSans, 20, 0), TextLayoutFailure::invalidTypography},
        {"width 0", constrained(0, "a"), TextLayoutFailure::invalidFrame},
        {"width -5", constrained(-5, "a"), TextLayoutFailure::invalidFrame},
        {"width NaN", constrained(NAN, "a"), TextLayoutFailure::invalidFrame},
        {"width infinite", constrained(INFINITY, "a"), TextLayoutFailure::invalidFrame},
        {"a size too large for a finite line", intrinsic("a", liberationSans, 1e300, 1e300),
         TextLayoutFailure::nonFiniteDerivedLayout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TextLayout layout = sharedEngine().layout(c.request);
        // A failed layout comes back emptied: no lines, text, maps, measures or diagnostics. The
        // request's frame and a resolved font remain, so callers must test isLaidOut() before
        // using the rest.
        EXPECT_EQ(layout.status, TextLayoutStatus::failed(c.failure));
        EXPECT_FALSE(layout.isLaidOut());
        EXPECT_TRUE(layout.lines.empty());
        EXPECT_EQ(layout.displayText, "");
        EXPECT_TRUE(layout.sourceMap.runs.empty());
        EXPECT_EQ(layout.editMap, TextEditMap::empty());
        EXPECT_EQ(layout.lineAdvance, 0);
        EXPECT_EQ(layout.measuredHeight, 0);
        EXPECT_EQ(layout.inkBounds, std::nullopt);
        EXPECT_TRUE(layout.diagnostics.empty());
        EXPECT_EQ(layout.frame, c.request.frame);
        EXPECT_FALSE(layout.font.postScriptName.empty());
    }
    const TextLayoutRequest negative = constrained(-5, "a");
    // The mode keeps the raw width while the frame clamps it to 0, so only the mode still shows
    // that -5 was asked for. An infinite width leaves a default frame.
    EXPECT_EQ(negative.mode, TextLayoutMode::constrained(-5));
    EXPECT_EQ(negative.frame.width().value(), 0);
    EXPECT_EQ(constrained(INFINITY, "a").frame, Rect());
    // A failed layout still resolves its font (at 20 for an unusable size) and its alignments.
    const TextLayout failed = sharedEngine().layout(intrinsic("a", liberationSans, 0, 1.25, "right"));
    EXPECT_EQ(failed.font.pointSize, 20);
    EXPECT_EQ(failed.horizontalAlignment, ResolvedTextAlignment::right);
    EXPECT_EQ(failed.anchor, (TextAutosizeAnchor{1, 0}));
}

TEST(TextLayoutEngine, LayoutsCompareByValueNotByTheirShapedLines) {
    const TextLayoutRequest request = intrinsic("same\ntext");
    const TextLayout first = sharedEngine().layout(request);
    const TextLayout second = sharedEngine().layout(request);
    // Two layouts of one request hold different shaped line pointers, so equality and hash must
    // leave the pointer out, or equal layouts would never match.
    EXPECT_NE(first.lines[0].shapedLine, second.lines[0].shapedLine);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::hash<TextLayout>{}(first), std::hash<TextLayout>{}(second));
    EXPECT_NE(first, sharedEngine().layout(intrinsic("same\ntext!")));
}

} // namespace
} // namespace vantiro
