/*
 * Checks how the overlay edits text by keyboard and input method, and what it then paints. The
 * editing tests type into a new text on a canvas, set a selection, run one or more commands and
 * read the text or selection back from the overlay's surface. Offsets there count UTF-16 units,
 * yet a caret must never stop inside a character made of several. The paint test needs no canvas:
 * it builds a surface straight from a layout and varies its selection, marked range and focus.
 */
#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/TextOverlay/TextOverlayController.hpp"
#include "DrawEditor/TextOverlay/TextOverlayPaintPlan.hpp"
#include "Platform/Unicode/Unicode.hpp"
#include "tests/DrawEditor/TextOverlay/TextOverlayTestSupport.hpp"

#include <gtest/gtest.h>

using namespace vantiro;
using namespace TextOverlayTest;

namespace {

using Move = TextOverlayCaretMove;
using Change = TextOverlaySelectionChange;
using Deletion = TextOverlayDeletion;

// A new text with the given characters typed, the selection then set.
struct TypedText {
    TextCanvas canvas{{}, ToolID::text};

    // The press with the text tool opens the edit, so it has to come before the typing. The caret
    // is left after the last typed character.
    explicit TypedText(const std::string& text) {
        canvas.canvas.press(300, 200);
        type(canvas.overlay(), text);
    }
    TextOverlayController& overlay() { return canvas.overlay(); }
    // Dereferences the surface, so a test must first assert that there is one.
    TextOverlaySelection selection() { return overlay().surface()->selection; }
};

// Lays text out with no wrap width and without any overlay, for the paint test to make its surface
// from.
TextLayout editingLaidOut(const std::string& text) {
    const TextLayoutRequest request =
        TextLayoutRequest::intrinsic(text, OpenInteger{5}, 20, 1.25, TextAlign(TextAlign::Kind::left),
                                     VerticalAlign(VerticalAlign::Kind::top));
    return TextLayoutEngineProducer::shared()->layout(request);
}

} // namespace

TEST(TextOverlayEditing, CaretMovesLandOnCharacterWordLineAndTextBoundaries) {
    // "café bar" with a combining accent (UTF-16: c a f e ◌́ space b a r), "x😀y" with a surrogate pair.
    const std::string accented = "cafe\u0301 bar";
    // The pair takes units 1 and 2, so "y" is at 3, the text ends at 4, and 2 is no place for a
    // caret.
    const std::string emoji = "x\U0001F600y";
    // The break is unit 3, so the second line runs from 4 to its end at 7.
    const std::string lines = "one\ntwo";
    struct Case {
        const char* label;
        std::string text;
        TextOverlaySelection from;
        Move move;
        Change change;
        TextOverlaySelection expected;
    };
    // Selections are written as anchor, then caret. An extending move changes only the second
    // number, as {3, 3} to {3, 5}, while a plain move sets both. Word moves skip the space on
    // their way: from 5 the next word ends at 9, and from 9 the previous one starts at 6. Where
    // there is no character or line left, the caret stops at the edge of the text.
    const Case cases[] = {
        {"next character steps over a combining mark",
         accented,
         {3, 3},
         Move::nextCharacter,
         Change::move,
         {5, 5}},
        {"previous character steps back over it",
         accented,
         {5, 5},
         Move::previousCharacter,
         Change::move,
         {3, 3}},
        {"next character steps over a surrogate pair",
         emoji,
         {1, 1},
         Move::nextCharacter,
         Change::move,
         {3, 3}},
        {"previous character steps back over it",
         emoji,
         {3, 3},
         Move::previousCharacter,
         Change::move,
         {1, 1}},
        {"no character past the end", emoji, {4, 4}, Move::nextCharacter, Change::move, {4, 4}},
        {"no character before the start", emoji, {0, 0}, Move::previousCharacter, Change::move, {0, 0}},
        {"a plain move right collapses a selection to its end",
         accented,
         {0, 3},
         Move::nextCharacter,
         Change::move,
         {3, 3}},
        {"a plain move left collapses it to its start",
         accented,
         {3, 0},
         Move::previousCharacter,
         Change::move,
         {0, 0}},
        {"an extending move keeps the anchor", accented, {3, 3}, Move::nextCharacter, Change::extend, {3, 5}},
        {"next word ends after the accented word", accented, {0, 0}, Move::nextWord, Change::move, {5, 5}},
        {"next word from a word's end ends the next one",
         accented,
         {5, 5},
         Move::nextWord,
         Change::move,
         {9, 9}},
        {"previous word starts the last word", accented, {9, 9}, Move::previousWord, Change::move, {6, 6}},
        {"previous word from inside the first word",
         accented,
         {5, 5},
         Move::previousWord,
         Change::move,
         {0, 0}},
        {"word moves extend from the anchor", accented, {9, 9}, Move::previousWord, Change::extend, {9, 6}},
        {"line start", lines, {6, 6}, Move::lineStart, Change::move, {4, 4}},
        {"line end", lines, {5, 5}, Move::lineEnd, Change::move, {7, 7}},
        {"line start extending", lines, {6, 6}, Move::lineStart, Change::extend, {6, 4}},
        {"text start", lines, {6, 6}, Move::documentStart, Change::move, {0, 0}},
        {"text end", lines, {1, 1}, Move::documentEnd, Change::move, {7, 7}},
        {"text end extending", lines, {1, 1}, Move::documentEnd, Change::extend, {1, 7}},
        {"a line above the first goes to the start", lines, {2, 2}, Move::lineAbove, Change::move, {0, 0}},
        {"a line below the last goes to the end", lines, {5, 5}, Move::lineBelow, Change::move, {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case types its text into a new canvas, so no remembered column or selection comes
        // from the case before.
        TypedText text(c.text);
        ASSERT_TRUE(text.overlay().surface());
        text.overlay().select(c.from);
        text.overlay().moveCaret(c.move, c.change);
        EXPECT_EQ(text.selection(), c.expected);
    }
}

// The column is remembered from where the run of line moves began, so passing through a shorter
// line does not lose it. Selecting and typing both forget it.
TEST(TextOverlayEditing, ARunOfLineMovesKeepsItsColumnUntilTheCaretIsPlacedAnotherWay) {
    // Lines 0 and 2 alike, line 1 shorter: 0..6, 7..9, 10..16.
    TypedText text("abcdef\nab\nabcdef");
    ASSERT_TRUE(text.overlay().surface());
    text.overlay().select(TextOverlaySelection::at(5));
    // The caret leaves column 5, but "ab" ends after 2 characters, so it stops at the end of that
    // line, 7 + 2 = 9.
    text.overlay().moveCaret(Move::lineBelow, Change::move);
    EXPECT_EQ(text.selection(), TextOverlaySelection::at(9));
    // The remembered column 5 applies again, giving 10 + 5 = 15. Taking the column from the caret
    // at 9 would give 12.
    text.overlay().moveCaret(Move::lineBelow, Change::move);
    EXPECT_EQ(text.selection(), TextOverlaySelection::at(15));
    // Extending continues the same run: the anchor stays at 15 while the caret goes back to the
    // end of the short line.
    text.overlay().moveCaret(Move::lineAbove, Change::extend);
    EXPECT_EQ(text.selection(), (TextOverlaySelection{15, 9}));
    // A caret placed by a press (or any other selection) starts a new run from its own column.
    text.overlay().select(TextOverlaySelection::at(0));
    // Column 0 of the middle line is 7; had the old column survived the selection, the caret would
    // stop at 9.
    text.overlay().moveCaret(Move::lineBelow, Change::move);
    EXPECT_EQ(text.selection(), TextOverlaySelection::at(7));
    // So does typing: the middle line emptied, the caret goes up from its start.
    text.overlay().select(TextOverlaySelection::at(16));
    text.overlay().moveCaret(Move::lineAbove, Change::move);
    EXPECT_EQ(text.selection(), TextOverlaySelection::at(9));
    // The two deletions take "b" and "a", which leaves an empty line with the caret at 7. Going up
    // from there must give 0, whereas the column of the earlier run, 6, would give the end of the
    // first line.
    text.overlay().deleteText(Deletion::previousCharacter);
    text.overlay().deleteText(Deletion::previousCharacter);
    text.overlay().moveCaret(Move::lineAbove, Change::move);
    EXPECT_EQ(text.selection(), TextOverlaySelection::at(0));
}

TEST(TextOverlayEditing, DeletionsTakeWholeCharactersAndWordsEitherWay) {
    const std::string accented = "cafe\u0301 bar";
    const std::string emoji = "x\U0001F600y";
    struct Case {
        const char* label;
        std::string text;
        // May be a caret or a range in either direction. A range is deleted as it is, and the
        // deletion kind matters only for a caret.
        TextOverlaySelection at;
        Deletion deletion;
        std::string left;
        TextOverlaySelection caret;
    };
    // A word deletion covers the stretch that the matching caret move would cross. From 8, the
    // previous word starts at 6, so "ba" goes and "r" stays; from 5, the next word ends at 9, so
    // the space goes along with "bar". The reversed selection {9, 6} removes the same text as {6,
    // 9} would and leaves the caret at its lower end. At the edges of the text nothing changes.
    const Case cases[] = {
        {"backspace after a combining mark takes the whole character",
         accented,
         {5, 5},
         Deletion::previousCharacter,
         "caf bar",
         {3, 3}},
        {"delete before it takes the whole character",
         accented,
         {3, 3},
         Deletion::nextCharacter,
         "caf bar",
         {3, 3}},
        {"backspace after a surrogate pair takes both units",
         emoji,
         {3, 3},
         Deletion::previousCharacter,
         "xy",
         {1, 1}},
        {"delete before it takes both units", emoji, {1, 1}, Deletion::nextCharacter, "xy", {1, 1}},
        {"the previous word", accented, {9, 9}, Deletion::previousWord, "cafe\u0301 ", {6, 6}},
        {"the rest of the word before the caret",
         accented,
         {8, 8},
         Deletion::previousWord,
         "cafe\u0301 r",
         {6, 6}},
        {"the next word", accented, {0, 0}, Deletion::nextWord, " bar", {0, 0}},
        {"the next word past a space", accented, {5, 5}, Deletion::nextWord, "cafe\u0301", {5, 5}},
        {"a selection goes whatever the key",
         accented,
         {9, 6},
         Deletion::previousCharacter,
         "cafe\u0301 ",
         {6, 6}},
        {"a selection goes for a word deletion too",
         accented,
         {0, 2},
         Deletion::nextWord,
         "fe\u0301 bar",
         {0, 0}},
        {"nothing before the start", accented, {0, 0}, Deletion::previousCharacter, accented, {0, 0}},
        {"nothing after the end", accented, {9, 9}, Deletion::nextWord, accented, {9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TypedText text(c.text);
        ASSERT_TRUE(text.overlay().surface());
        text.overlay().select(c.at);
        text.overlay().deleteText(c.deletion);
        EXPECT_EQ(text.canvas.shown(), c.left);
        // Checked besides the text because a wrong caret would send the next keystroke to the
        // wrong place, even with the right characters deleted.
        EXPECT_EQ(text.selection(), c.caret);
    }
}

// The arguments are the committed text, the new composition, and the start and length of the range
// to replace, with the start counted from the caret.
TEST(TextOverlayEditing, AnInputMethodReplacesItsOwnRangeAndKeepsItsCompositionMarked) {
    TypedText text("abc");
    ASSERT_TRUE(text.overlay().surface());
    // A replacement named relative to the caret: the two characters before it become one.
    text.overlay().inputMethod(u"Z", u"", -2, 2);
    EXPECT_EQ(text.canvas.shown(), "aZ");
    // A commit with a new composition after it: the commit is typed, the rest stays marked.
    text.overlay().inputMethod(u"", u"ni", 0, 0);
    // The commit takes the place of the marked "ni", and "h" is then marked behind it. With "a",
    // "Z" and the committed character at 0, 1 and 2, the mark starts at 3 and is 1 long.
    text.overlay().inputMethod(u"你", u"h", 0, 0);
    EXPECT_EQ(text.canvas.shown(), "aZ你h");
    EXPECT_EQ(text.overlay().surface()->markedRange, (TextRange{3, 1}));
    // An empty event ends the composition and takes its text away.
    text.overlay().inputMethod(u"", u"", 0, 0);
    EXPECT_EQ(text.canvas.shown(), "aZ你");
    EXPECT_FALSE(text.overlay().surface()->markedRange);
}

TEST(TextOverlayPaintPlan, TheSelectionAndCaretShowOnlyWithTheKeyboardAndTheMarkedTextIsUnderlined) {
    // The opacity of 0.2 is chosen below one half, so the glyphs, the caret and the underline must
    // end up with different alphas.
    const std::optional<TextOverlaySurface> made =
        TextOverlayAdapter::makeSurface(editingLaidOut("one two"), 2, RenderColor::make(0, 0, 1, 1), 0.2);
    ASSERT_TRUE(made);
    struct Case {
        const char* label;
        TextOverlaySelection selection;
        std::optional<TextRange> marked;
        TextOverlayFocus focus;
        bool bands;
        bool caret;
        bool underline;
    };
    // The caret and the selection bands exclude each other: a range shows bands, an empty
    // selection a caret, and both need the focus. The underline depends on the marked range alone,
    // so it remains when the focus is gone. In "one two" the range {4, 3} is the word "two", and
    // the caret at 7 stands right after it.
    const Case cases[] = {
        {"a caret with the keyboard",
         TextOverlaySelection::at(3),
         {},
         TextOverlayFocus::focused,
         false,
         true,
         false},
        {"no caret without it",
         TextOverlaySelection::at(3),
         {},
         TextOverlayFocus::unfocused,
         false,
         false,
         false},
        {"a selection with the keyboard, no caret",
         {1, 5},
         {},
         TextOverlayFocus::focused,
         true,
         false,
         false},
        {"no selection without it", {1, 5}, {}, TextOverlayFocus::unfocused, false, false, false},
        {"marked text underlined beside the caret", TextOverlaySelection::at(7), TextRange{4, 3},
         TextOverlayFocus::focused, false, true, true},
        {"and without the keyboard", TextOverlaySelection::at(7), TextRange{4, 3},
         TextOverlayFocus::unfocused, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Works on a copy, so one case's selection and marked range do not leak into the next.
        TextOverlaySurface surface = *made;
        surface.selection = c.selection;
        surface.markedRange = c.marked;
        const TextOverlayPaintPlan plan = TextOverlayPaintPlan::make(surface, 2, c.focus);
        EXPECT_EQ(!plan.selectionBands.empty(), c.bands);
        EXPECT_EQ(plan.caret.has_value(), c.caret);
        EXPECT_EQ(!plan.markedUnderlines.empty(), c.underline);
        // Lines are one view point at the zoom; the glyphs take the opacity, the caret is opaque and the
        // underline at least half.
        EXPECT_EQ(plan.hairline, 0.5);
        EXPECT_EQ(plan.glyphColor, surface.drawnColor());
        if (plan.caret) {
            EXPECT_EQ(plan.caret->width, 0.5);
            EXPECT_GT(plan.caret->height, 0);
            EXPECT_EQ(plan.caretColor.alpha, 1);
        }
        if (!plan.markedUnderlines.empty()) {
            // The surface's 0.2 is raised to the lower limit of 0.5, so the underline stays
            // visible on a faint text.
            EXPECT_EQ(plan.markedColor.alpha, 0.5);
            EXPECT_LT(plan.markedUnderlines.front().fromX, plan.markedUnderlines.front().toX);
        }
    }
}
