/*
 * Checks caret movement, hit testing and selection bands on layouts from the real engine, and the
 * surface that draws such a layout. Caret offsets count UTF-16 units of the layout's display text,
 * so the tests convert that text first and step through the units. The geometry functions keep no
 * caret of their own: each call is given the offset and, for vertical moves, the x to aim for. The
 * adapter test follows one surface through creation and several updates, so its checks depend on
 * their order.
 */
#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/TextOverlay/TextOverlayAdapter.hpp"
#include "DrawEditor/TextOverlay/TextOverlayCaretGeometry.hpp"
#include "Platform/Text/TextBoundaries.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vantiro;
namespace Caret = TextOverlayCaretGeometry;

namespace {

// The width alone decides between the two kinds of request; font, size, line height and alignment
// are the same for both, so layouts in these tests differ only by text and width.
TextLayout caretLaidOut(const std::string& text, std::optional<double> width = std::nullopt) {
    const TextAlign align(TextAlign::Kind::left);
    const VerticalAlign top(VerticalAlign::Kind::top);
    const TextLayoutRequest request =
        width ? TextLayoutRequest::constrained(*width, text, OpenInteger{5}, 20, 1.25, align, top)
              : TextLayoutRequest::intrinsic(text, OpenInteger{5}, 20, 1.25, align, top);
    return TextLayoutEngineProducer::shared()->layout(request);
}

// A negative offset turns into a huge number in the cast and matches no boundary, so it is
// reported as a miss.
bool isCaretBoundary(const std::vector<std::size_t>& boundaries, std::int64_t offset) {
    return std::find(boundaries.begin(), boundaries.end(), static_cast<std::size_t>(offset)) !=
           boundaries.end();
}

} // namespace

TEST(TextOverlayCaretGeometry, CaretsAndPressesLandOnCharacterBoundariesInEveryScript) {
    struct Case {
        const char* label;
        std::string text;
    };
    const Case cases[] = {
        {"latin", "caret walk"},
        {"combining marks", "e\u0301te\u0301 n\u0303o"},
        {"CJK", "漢字かな交じり"},
        {"right to left", "שלום עולם"},
        {"mixed directions", "abc שלום def"},
        {"emoji sequence", "a\U0001F469\u200D\U0001F4BBb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TextLayout layout = caretLaidOut(c.text);
        ASSERT_TRUE(layout.isLaidOut());
        const std::u16string units = Unicode::toUtf16(layout.displayText);
        const std::vector<std::size_t> boundaries = Text::characterBoundaries(units);
        // Both walks end only if each call moves by at least one unit. In the emoji sample the
        // woman, the joiner and the laptop take 2 + 1 + 2 units but form one character under the
        // Unicode rules, so the stops are 0, 1, 6 and 7.
        std::vector<std::size_t> forward{0};
        for (std::int64_t at = 0; at < static_cast<std::int64_t>(units.size());) {
            at = Caret::nextCharacter(units, at);
            forward.push_back(static_cast<std::size_t>(at));
        }
        EXPECT_EQ(forward, boundaries);
        std::vector<std::size_t> backward{units.size()};
        for (std::int64_t at = static_cast<std::int64_t>(units.size()); at > 0;) {
            at = Caret::previousCharacter(units, at);
            backward.push_back(static_cast<std::size_t>(at));
        }
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, boundaries);
        // Every caret stands within the line; a press anywhere along it gives a boundary.
        const TextLine& line = layout.lines.front();
        // Looking at the first line is enough, as the samples contain no break and are laid out
        // without a width. y grows downwards, so the top of a caret is less than the baseline and
        // its bottom greater.
        for (const std::size_t boundary : boundaries) {
            const Caret::CaretPlace place = Caret::caret(layout, static_cast<std::int64_t>(boundary));
            EXPECT_GE(place.x, line.origin.x.value() - 0.01);
            EXPECT_LE(place.x, line.origin.x.value() + line.advanceWidth + 0.01);
            EXPECT_LT(place.top, line.origin.y.value());
            EXPECT_GT(place.bottom, line.origin.y.value());
        }
        // Starts left of the line and runs on past its end, so presses outside the text are
        // covered too.
        for (double x = -5; x < line.advanceWidth + 5; x += 3)
            EXPECT_TRUE(
                isCaretBoundary(boundaries, Caret::offsetAt(layout, *Point::make(x, line.origin.y.value()))));
        // A press at a caret's own place gives that caret back.
        for (const std::size_t boundary : boundaries) {
            const Caret::CaretPlace place = Caret::caret(layout, static_cast<std::int64_t>(boundary));
            // The hit is compared by its x and not by its offset, since two offsets can share one
            // place where writing directions meet.
            const std::int64_t hit = Caret::offsetAt(layout, *Point::make(place.x, line.origin.y.value()));
            EXPECT_NEAR(Caret::caret(layout, hit).x, place.x, 0.01) << boundary;
        }
    }
    // Right to left: the text starts at the right end of its line.
    const TextLayout hebrew = caretLaidOut("שלום");
    // The word has four letters, so offset 4 is its end, which stands to the left of its start.
    EXPECT_GT(Caret::caret(hebrew, 0).x, Caret::caret(hebrew, 4).x);
}

TEST(TextOverlayCaretGeometry, WordsAndLinesMoveTheCaretAsAnEditorDoes) {
    const TextLayout layout = caretLaidOut("one two three four five six", 70);
    // The vertical moves below start on the second line and need one above and one below it.
    ASSERT_GE(layout.lines.size(), 3U);
    const std::u16string units = Unicode::toUtf16(layout.displayText);
    // Forward moves stop at the end of a word and backward moves at its start. From 3, after
    // "one", the next stop is 7, past the space and "two"; going back from 7 leads to 4, where
    // "two" begins.
    EXPECT_EQ(Caret::nextWord(units, 0), 3);
    EXPECT_EQ(Caret::nextWord(units, 3), 7);
    EXPECT_EQ(Caret::previousWord(units, 7), 4);
    EXPECT_EQ(Caret::previousWord(units, 0), 0);
    const TextRange second = layout.lines[1].displayRange;
    EXPECT_EQ(Caret::lineStart(layout, second.location + 1), second.location);
    EXPECT_EQ(Caret::lineEnd(layout, second.location + 1), second.upperBound());
    // The x of the starting caret is passed to each vertical move as the place to aim for.
    const double x = Caret::caret(layout, second.location + 2).x;
    EXPECT_EQ(Caret::lineOf(layout, Caret::lineBelow(layout, second.location + 2, x)), 2U);
    EXPECT_EQ(Caret::lineOf(layout, Caret::lineAbove(layout, second.location + 2, x)), 0U);
    // With no line above, the caret goes to the start of the text, and with none below to its end,
    // whatever x is asked for.
    EXPECT_EQ(Caret::lineAbove(layout, 1, x), 0);
    EXPECT_EQ(Caret::lineBelow(layout, static_cast<std::int64_t>(units.size()) - 1, x),
              static_cast<std::int64_t>(units.size()));
    // A selection over a wrap covers each line it touches.
    EXPECT_EQ(Caret::selectionBands(layout, 1, second.location + 2).size(), 2U);
    EXPECT_TRUE(Caret::selectionBands(layout, 3, 3).empty());
}

TEST(TextOverlayAdapter, TheSurfaceReproducesTheLayoutLineForLineAndKeepsItsSelection) {
    const TextLayout two = caretLaidOut("first line\nsecond");
    std::optional<TextOverlaySurface> surface =
        TextOverlayAdapter::makeSurface(two, 2, RenderColor::make(1, 0, 0, 1), 1.7);
    ASSERT_TRUE(surface);
    const TextOverlayProbe probe = TextOverlayAdapter::probe(*surface);
    EXPECT_EQ(probe.displayText, two.displayText);
    ASSERT_EQ(probe.lineCount, 2);
    for (std::size_t index = 0; index < two.lines.size(); ++index) {
        // Compared exactly and without a tolerance: the surface must carry the layout's own
        // numbers, not measure the lines again.
        EXPECT_EQ(probe.baselines[index], two.lines[index].origin.y.value());
        EXPECT_EQ(probe.lineOrigins[index].x, two.lines[index].origin.x);
        EXPECT_EQ(probe.lineAdvanceWidths[index], two.lines[index].advanceWidth);
    }
    EXPECT_EQ(probe.baselines[1] - probe.baselines[0], two.lineAdvance);
    EXPECT_EQ(probe.fontRuns, std::vector<std::string>{two.font.postScriptName});
    EXPECT_EQ(surface->drawnColor(), RenderColor::make(1, 0, 0, 1));
    // An opacity below zero must end as fully transparent, not as a negative alpha.
    surface->opacity = -0.2;
    EXPECT_EQ(surface->drawnColor().alpha, 0);

    // An empty text is still 2 wide; a failed layout changes nothing.
    const std::optional<TextOverlaySurface> empty =
        TextOverlayAdapter::makeSurface(caretLaidOut(""), 2, {}, 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->width, 2);
    const TextLayout failed =
        TextLayout::failed(two.request, TextLayoutStatus::failed(TextLayoutFailure::invalidTypography));
    EXPECT_FALSE(TextOverlayAdapter::makeSurface(failed, 2, {}, 1));
    // The refused update runs on a copy, so the untouched surface is there to compare with.
    TextOverlaySurface kept = *surface;
    EXPECT_FALSE(TextOverlayAdapter::update(kept, failed, 2, {}, 1));
    EXPECT_EQ(TextOverlayAdapter::probe(kept), TextOverlayAdapter::probe(*surface));

    // A shorter text clamps the selection; marked text keeps the characters the input method shows.
    surface->selection = {2, 9};
    ASSERT_TRUE(TextOverlayAdapter::update(*surface, caretLaidOut("firs"), 2, {}, 1));
    // The pair is a start and an end: "firs" has four units, so 9 comes down to 4. Read as a
    // length, 9 would have come down to 2.
    EXPECT_EQ(surface->selection, (TextOverlaySelection{2, 4}));
    surface->markedRange = TextRange{0, 4};
    ASSERT_TRUE(TextOverlayAdapter::update(*surface, caretLaidOut("other"), 2, {}, 1));
    // The update reports success although the text given was "other": while a marked range is set,
    // the surface's own characters stay.
    EXPECT_EQ(Unicode::fromUtf16(surface->text), "firs");
}
