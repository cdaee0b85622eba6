/*
 * Drives TextEditingSession through its whole life: beginning on a text or a label, changing the
 * source, composing, undoing, and finishing or closing. A test starts from a stored element, edits
 * through update or replaceSource, then compares the session's source, candidate and diagnostics.
 * Edits address the source, while the view may show other line breaks, so offsets in the shown
 * text first pass through displayEditMap. A refused operation returns a TextEditFailure in place
 * of a value, so results are asserted before they are read.
 */
#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawEditor/Text/TextEditingSession.hpp"
#include "tests/DrawEditor/BoundText/TextLayoutTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/LinearEditTestSupport.hpp"
#include "tests/DrawEditor/Text/TextEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace vantiro;
using namespace EditorTest;

namespace {

using Begin = std::function<TextEditingSession::Begun()>;

// The engine made here is not handed to the test, so these sessions keep a working layout
// throughout. A test that needs a failing layout keeps its own engine and begins the session
// directly.
TextEditingSession::Begun beginText(const Element& text) {
    return TextEditingSession::beginExistingText(text, editProviders(), switchableLayout());
}

// Throws because the ASSERT macros of GoogleTest can be used only in functions that return void,
// and this one has to return the session.
std::shared_ptr<TextEditingSession> begun(TextEditingSession::Begun session) {
    if (!session)
        throw std::logic_error("the session did not begin");
    return *session;
}

} // namespace

// Each row holds a closure that begins a session, and what must come of it. Rows with a failure
// check the error and stop there; the others go on to check the state of a fresh session.
TEST(TextEditingSession, BeginChecksTheTargetAndChoosesTheMode) {
    const auto engine = switchableLayout();
    // The containers name "t", the identifier both labels below carry, because storedLabel
    // requires a container that names its label.
    const Element box = naming(rectangle("box", 0, 0, 100, 40), "t");
    const Element arrow = naming(arrowBetween("arrow", point(0, 0), point(200, 0)), "t");
    const Element line = naming(arrowBetween("line", point(0, 0), point(200, 0), {}, {}, true), "t");
    // This label has been through layout and stands for an existing one; draftLabel has not, and
    // serves the rows that begin a new label.
    const Element boxLabel = storedLabel("t", box, "hi");
    const Element draftLabel = label("t", "box");
    const std::optional<TextEditMode> none;
    // Rows that expect a failure leave out the last three members, which are not read for them. A
    // row that expects success must give a mode, since the loop dereferences it without checking.
    struct Case {
        const char* label;
        Begin begin;
        std::optional<TextEditFailure> failure;
        TextEditTargetKind kind = TextEditTargetKind::existing;
        bool bound = false;
        std::optional<TextEditMode> mode = std::nullopt;
    };
    // The helpers return closures that run later, in the loop, when the helper's parameters are
    // gone. The elements are therefore captured by copy; the engine lives as long as the test and
    // is captured by reference.
    const auto existing = [&](Element text) {
        return [=, &engine] { return TextEditingSession::beginExistingText(text, editProviders(), engine); };
    };
    const auto newLabel = [&](Element container) {
        return [=, &engine] {
            return TextEditingSession::beginNewLabel(container, draftLabel, editProviders(), engine);
        };
    };
    const auto existingLabel = [&](Element container, Element text) {
        return [=, &engine] {
            return TextEditingSession::beginExistingLabel(container, text, editProviders(), engine);
        };
    };
    // A box 100 wide leaves 90 for its label. One 8 wide leaves no room, which is reported as a
    // failed first layout and not as an ineligible target. The line's row takes its expected width
    // from availableLabelWidth, so it checks that the session and that function agree.
    const Case cases[] = {
        {"new text",
         [&] { return TextEditingSession::beginNewText(text("n", 0, 0), editProviders(), engine); },
         std::nullopt, TextEditTargetKind::newDraft, false, TextEditMode::intrinsic()},
        {"existing auto-resizing text", existing(storedText("t", "abc", TextEditMode::intrinsic())),
         std::nullopt, TextEditTargetKind::existing, false, TextEditMode::intrinsic()},
        {"existing fixed-width text", existing(storedText("t", "abc", TextEditMode::constrained(180))),
         std::nullopt, TextEditTargetKind::existing, false, TextEditMode::constrained(180)},
        {"locked text", existing(lockedCopy(storedText("t", "abc", TextEditMode::intrinsic()))),
         TextEditFailure::ineligibleTarget},
        {"deleted text", existing(deletedCopy(storedText("t", "abc", TextEditMode::intrinsic()))),
         TextEditFailure::ineligibleTarget},
        {"a rectangle is no text", existing(rectangle("t", 0, 0, 10, 10)), TextEditFailure::ineligibleTarget},
        {"new label of a shape", newLabel(box), std::nullopt, TextEditTargetKind::newDraft, true,
         TextEditMode::constrained(90)},
        {"new label of an arrow", newLabel(arrow), std::nullopt, TextEditTargetKind::newDraft, true,
         TextEditMode::constrained(220)},
        {"new label of a line", newLabel(line), std::nullopt, TextEditTargetKind::newDraft, true,
         TextEditMode::constrained(*TextEditingSession::availableLabelWidth(line, draftLabel))},
        {"a shape too narrow for a label", newLabel(rectangle("box", 0, 0, 8, 40)),
         TextEditFailure::initialLayoutFailed},
        {"existing label", existingLabel(box, boxLabel), std::nullopt, TextEditTargetKind::existing, true,
         TextEditMode::constrained(90)},
        {"a text cannot hold a label", existingLabel(text("box", 0, 0), boxLabel),
         TextEditFailure::ineligibleTarget},
        {"nor an unsupported element", existingLabel(unsupported("box"), boxLabel),
         TextEditFailure::ineligibleTarget},
        {"locked container", existingLabel(lockedCopy(box), boxLabel), TextEditFailure::ineligibleTarget},
        {"deleted container", existingLabel(deletedCopy(box), boxLabel), TextEditFailure::ineligibleTarget},
        {"locked label", existingLabel(box, lockedCopy(boxLabel)), TextEditFailure::ineligibleTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto session = c.begin();
        if (c.failure) {
            ASSERT_FALSE(session);
            EXPECT_EQ(session.error(), *c.failure);
            continue;
        }
        ASSERT_TRUE(session);
        const TextEditingSession& s = **session;
        EXPECT_EQ(s.targetKind(), c.kind);
        EXPECT_EQ(s.binding().isBound(), c.bound);
        EXPECT_EQ(s.mode(), *c.mode);
        EXPECT_EQ(s.phase(), TextEditPhase::editing);
        EXPECT_FALSE(s.hasChanges());
        EXPECT_EQ(s.candidate().source, s.source());
        // For a new draft the id alone is compared with the baseline; full equality is asked of
        // existing targets further down.
        EXPECT_EQ(s.candidate().element.id(), s.baseline().id());
        EXPECT_TRUE(s.diagnostics().empty());
        if (c.kind == TextEditTargetKind::existing) {
            // Shown from its stored text in its stored frame, not touched until the first change.
            EXPECT_EQ(s.candidate().element, s.baseline());
            EXPECT_TRUE(s.candidate().presentation.request.mode.isStoredFrame());
            EXPECT_EQ(s.candidate().presentation.request.frame, s.baseline().common().geometry.frame);
        }
    }
}

TEST(TextEditingSession, AStoredTextThatDoesNotReproduceIsEditedAsStored) {
    // A fixed-width text whose stored line no longer matches its typed text: the stored text becomes the
    // source, and laid out at the width it wraps where the stored line did not.
    const Element stored =
        withDisplayText(storedText("t", "x", TextEditMode::constrained(80)), "aaaa bbbb\tcccc");
    // The tab becomes eight spaces when the stored text is taken as the source, so "cccc" starts
    // at 4 + 1 + 4 + 8 = 17.
    const auto session = begun(beginText(stored));
    EXPECT_EQ(session->diagnostics(), std::vector{TextEditDiagnostic::sourceMismatch});
    EXPECT_EQ(session->source(), "aaaa bbbb        cccc");
    EXPECT_EQ(session->initialSource(), session->source());
    // The checks below mean something only if the new layout differs from the shown text; without
    // this assertion they could pass on two identical texts.
    ASSERT_NE(session->candidate().layout.displayText, session->candidate().presentation.displayText);

    // The view shows the stored line; an insertion before "cccc" there lands before "cccc" in the source.
    const TextRange shown{17, 0};
    EXPECT_EQ(session->candidate().presentation.displayText.substr(17), "cccc");
    // displayEditMap belongs to the shown line, where 17 is the start of "cccc". The candidate's
    // map counts in the newly wrapped text, so the same 17 leads to another place in the source.
    const TextRange edited = session->displayEditMap().sourceRange(shown);
    EXPECT_EQ(edited, (TextRange{17, 0}));
    EXPECT_NE(session->candidate().editMap().sourceRange(shown), edited) << "the new wrapping would miss it";
    // Until this first change the shown text and the candidate's layout were two different texts
    // with two maps. The last check compares addresses, so the session must hand out the
    // candidate's own map afterwards, not an equal copy.
    ASSERT_TRUE(session->replaceSource(edited, "X"));
    EXPECT_EQ(session->source(), "aaaa bbbb        Xcccc");
    // From then on the view shows the new layout, and its own map is the one.
    EXPECT_EQ(&session->displayEditMap(), &session->candidate().editMap());
}

// Texts whose stored lines another layout wrapped: at 400 wide the typed text fits on one line here, so the
// stored breaks are not ours. Breaks put where white space was, or inside a word, still leave the typed
// text the source; any other difference makes the stored text the source.
TEST(TextEditingSession, StoredWrapsLeaveTheTypedTextTheSource) {
    struct Case {
        const char* label;
        std::string typed;
        std::string stored;
        // Rows with false leave the offsets at zero, because the loop moves on before it reads
        // them.
        bool typedIsSource;
        // An insertion point in the stored lines the view shows, and where it lands in the source.
        std::int64_t shownOffset = 0;
        // Each row that sets the offsets points at the first letter after the last stored break.
        // With "aaaa  bbbb" stored as two lines, "bbbb" is at 5 in the shown text (four letters
        // and a break) but at 6 in the source (four letters and two spaces). A break inside a word
        // stands for no typed character, so there the shown 5 becomes 4.
        std::int64_t sourceOffset = 0;
    };
    // The tab row maps 5 to 12, because the source holds eight spaces where the view has one
    // break: 4 + 8. In the row with a typed break, "cccc" is at 10 in the view and at 4 + 2 + 1 +
    // 4 + 1 = 12 in the source.
    const Case cases[] = {
        {"a break where a space was", "aaaa bbbb cccc", "aaaa\nbbbb cccc", true, 5, 5},
        {"a break after a space the line kept", "aaaa bbbb", "aaaa \nbbbb", true, 6, 5},
        {"a break where two spaces were", "aaaa  bbbb", "aaaa\nbbbb", true, 5, 6},
        {"a break inside a word", "aaaabbbb", "aaaa\nbbbb", true, 5, 4},
        {"spaces dropped before a typed break", "aaaa  \nbbbb cccc", "aaaa\nbbbb\ncccc", true, 10, 12},
        {"a tab wrapped away", "aaaa\tbbbb", "aaaa\nbbbb", true, 5, 12},
        {"a word changed", "aaaa bbbb", "aaaa\nbbbc", false},
        {"a space removed", "aaaa bbbb", "aaaabbbb", false},
        {"a typed break turned into a space", "aaaa\nbbbb", "aaaa bbbb", false},
        {"an empty line added", "aaaa bbbb", "aaaa\n\nbbbb", false},
        {"a break at the start", "aaaa", "\naaaa", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The typed text is laid out first and its display text replaced afterwards, so the width
        // of 400 and the typed text stay while the stored lines come from the row.
        const Element stored =
            withDisplayText(storedText("t", c.typed, TextEditMode::constrained(400)), c.stored);
        const auto session = begun(beginText(stored));
        if (!c.typedIsSource) {
            EXPECT_EQ(session->diagnostics(), std::vector{TextEditDiagnostic::sourceMismatch});
            EXPECT_EQ(session->source(), c.stored);
            continue;
        }
        EXPECT_TRUE(session->diagnostics().empty());
        // The expected source is worked out here by expanding tabs by hand, independently of the
        // session's own normalisation.
        std::string typed;
        for (const char unit : c.typed)
            typed += unit == '\t' ? std::string(8, ' ') : std::string(1, unit);
        EXPECT_EQ(session->source(), typed);
        EXPECT_EQ(session->candidate().presentation.displayText, c.stored)
            << "the view shows the stored lines";
        const TextRange shown{c.shownOffset, 0};
        EXPECT_EQ(session->displayEditMap().sourceRange(shown), (TextRange{c.sourceOffset, 0}));

        // One keystroke there: the text reflows at its width instead of keeping the stored breaks.
        const auto typedOnce = session->replaceSource(session->displayEditMap().sourceRange(shown), "x");
        ASSERT_TRUE(typedOnce);
        const TextElement& payload = *typedOnce->element.kind().asText();
        // Counting the breaks is enough to tell whether the stored ones are gone. "aaaa  \nbbbb
        // cccc" was stored with two breaks but typed with one, so one must remain, both in the
        // typed text and in the laid-out text.
        EXPECT_EQ(std::count(payload.originalText().begin(), payload.originalText().end(), '\n'),
                  std::count(typed.begin(), typed.end(), '\n'));
        EXPECT_EQ(std::count(payload.text().begin(), payload.text().end(), '\n'),
                  std::count(typed.begin(), typed.end(), '\n'))
            << payload.text();
    }
}

TEST(TextEditingSession, EveryChangeIsNormalisedAndClamped) {
    const auto session = begun(beginText(storedText("t", "abc", TextEditMode::intrinsic())));
    // Taken before any update, as the fixed point for the stamps. The three updates run in one
    // session, yet each candidate must have this version plus one, so the rise counts from the
    // baseline and not from the previous candidate.
    const Element baseline = session->baseline();
    struct Update {
        const char* label;
        std::string source;
        std::string normalized;
    };
    // CR LF has to become a single break: "a\r\nb" gives two lines, where treating the CR and the
    // LF each as a break would give an empty line between them.
    const Update updates[] = {
        {"a tab becomes eight spaces", "a\tb", "a        b"},
        {"CR LF and a lone CR become LF", "a\r\nb\rc\n", "a\nb\nc\n"},
        {"nothing is trimmed", "  a  ", "  a  "},
    };
    for (const Update& u : updates) {
        SCOPED_TRACE(u.label);
        const auto candidate = session->update(u.source);
        ASSERT_TRUE(candidate);
        EXPECT_EQ(session->source(), u.normalized);
        EXPECT_EQ(candidate->source, u.normalized);
        EXPECT_EQ(candidate->element.kind().asText()->originalText(), u.normalized);
        // Live candidates keep the baseline's stamps; the version rises once.
        EXPECT_EQ(candidate->element.id(), baseline.id());
        EXPECT_EQ(candidate->element.common().updated, baseline.common().updated);
        EXPECT_EQ(candidate->element.common().versionNonce, baseline.common().versionNonce);
        EXPECT_EQ(candidate->element.common().version, baseline.common().version + 1);
    }

    // The splices below are written against "abc", so the source is set back to it here and again
    // after each row.
    ASSERT_TRUE(session->update("abc"));
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    struct Splice {
        const char* label;
        TextRange range;
        std::string replacement;
        std::string result;
    };
    // Both ends of a range are brought into 0 to 3, the length of "abc". {-5, 2} ends at -3, so
    // both ends become 0 and nothing is removed; {2, 10} ends at 12, which becomes 3, and "c"
    // goes. Adding {most, most} directly would overflow a signed integer, which is undefined in
    // C++. {least, most} adds up to -1, again before the start. A negative length counts as zero,
    // so {1, -3} leaves the "a" alone.
    const Splice splices[] = {
        {"before the start inserts at the start", {-5, 2}, "X", "Xabc"},
        {"past the end is cut at the end", {2, 10}, "X", "abX"},
        {"beyond the end appends", {10, 0}, "X", "abcX"},
        {"a negative length replaces nothing", {1, -3}, "X", "aXbc"},
        {"a sum past the integer type does not wrap", {most, most}, "X", "abcX"},
        {"the largest length from the start replaces all", {0, most}, "X", "X"},
        {"the least location with the largest length ends before the start", {least, most}, "X", "Xabc"},
        {"a tab in a replacement is expanded", {3, 0}, "\t", "abc        "},
    };
    for (const Splice& s : splices) {
        SCOPED_TRACE(s.label);
        const auto candidate = session->replaceSource(s.range, s.replacement);
        ASSERT_TRUE(candidate);
        EXPECT_EQ(session->source(), s.result);
        ASSERT_TRUE(session->update("abc"));
    }

    // Half of a pair outside the Basic Multilingual Plane cut away leaves one U+FFFD.
    ASSERT_TRUE(session->update("a\U0001F600b"));
    // Offsets count UTF-16 units: "a" is 0, the pair takes 1 and 2, and "b" is 3. replacingSource
    // cuts the second half and returns the outcome without changing the session; had it changed
    // the source, cutting {1, 1} next would remove the U+FFFD and leave "ab".
    EXPECT_EQ(session->replacingSource({2, 1}, ""), "a\uFFFDb");
    ASSERT_TRUE(session->replaceSource({1, 1}, ""));
    EXPECT_EQ(session->source(), "a\uFFFDb");
}

TEST(TextEditingSession, RejectedChangesLeaveTheCandidate) {
    // Kept by the test so that the layout can be made to fail after the session has begun.
    const auto engine = switchableLayout();
    const auto session = begun(TextEditingSession::beginExistingText(
        storedText("t", "abc", TextEditMode::intrinsic()), editProviders(), engine));
    ASSERT_TRUE(session->update("abcd"));
    // A copy, so that the comparison after the refused changes is made against the state from
    // before them.
    const TextEditCandidate before = session->candidate();
    engine->fails = true;
    EXPECT_EQ(session->update("abcde"), std::unexpected(TextEditFailure::liveLayoutFailed));
    EXPECT_EQ(session->replaceSource({0, 0}, "x"), std::unexpected(TextEditFailure::liveLayoutFailed));
    // Each refused layout adds its own entry, so two failures leave two equal diagnostics.
    EXPECT_EQ(session->diagnostics(),
              (std::vector{TextEditDiagnostic::liveLayoutFailed, TextEditDiagnostic::liveLayoutFailed}));
    EXPECT_EQ(session->candidate(), before);
    // With the engine working again, the refusals below can come only from the session's phase and
    // not from layout.
    engine->fails = false;

    // Both closings act on the same session in turn: finish first, then close on one that has
    // already finished. After either one, changes are refused as invalid transitions and the last
    // accepted source stands.
    for (const auto& close : {std::function<void()>([&] { ASSERT_TRUE(session->finish()); }),
                              std::function<void()>([&] { session->close(); })}) {
        close();
        EXPECT_EQ(session->update("zzz"), std::unexpected(TextEditFailure::invalidTransition));
        EXPECT_EQ(session->replaceSource({0, 0}, "z"), std::unexpected(TextEditFailure::invalidTransition));
        EXPECT_EQ(session->source(), "abcd");
        // Still the two entries from the failed layouts: a change refused for its phase adds no
        // diagnostic.
        EXPECT_EQ(session->diagnostics().size(), 2U);
    }
}

// Plays the two ways a composition can end. Cancelling must bring back the candidate held when it
// began; ending it keeps the text and makes the whole composition a single undo step.
TEST(TextEditingSession, ACompositionReachesTheSourceOnlyWhenCommitted) {
    const auto session = begun(beginText(storedText("t", "abc", TextEditMode::intrinsic())));
    const TextEditCandidate atStart = session->candidate();
    session->cancelComposition();
    EXPECT_EQ(session->candidate(), atStart) << "no composition: nothing happens";

    session->beginComposition();
    ASSERT_TRUE(session->replaceSource({3, 0}, "k"));
    // Were the snapshot taken again here, cancelling below would give back "abck" instead of
    // "abc".
    session->beginComposition(); // keeps the first snapshot
    // Each step replaces what the previous one put in: the one unit "k" at 3 gives way to "ka", so
    // the source does not collect both.
    ASSERT_TRUE(session->replaceSource({3, 1}, "ka"));
    EXPECT_TRUE(session->isComposing());
    EXPECT_EQ(session->cancelComposition(), atStart);
    EXPECT_EQ(session->source(), "abc");
    EXPECT_FALSE(session->isComposing());

    session->beginComposition();
    ASSERT_TRUE(session->replaceSource({3, 0}, "k"));
    // The replaced "k" must not come back on undo: one step leads from the composed letter
    // straight to "abc".
    ASSERT_TRUE(session->replaceSource({3, 1}, "\u304B"));
    session->endComposition();
    EXPECT_EQ(session->source(), "abc\u304B");
    // The committed composition is one typing step.
    const auto undone = session->undoTyping();
    ASSERT_TRUE(undone);
    EXPECT_EQ(session->source(), "abc");
}

// Takes "ab" to "abcde" by three appended keys, to "bcde" by deleting the first letter, then puts
// a tab in front. That is three undo steps, which the table walks back and partly forward again.
// The appending loop uses the byte size as an offset, which works because the text is plain ASCII.
TEST(TextEditingSession, TypingIsUndoneOnTheSource) {
    const auto session = begun(beginText(storedText("t", "ab", TextEditMode::intrinsic())));
    EXPECT_FALSE(session->canUndoTyping());
    EXPECT_EQ(session->undoTyping(), std::unexpected(TextEditFailure::invalidTransition));
    // Three keystrokes in a row make one step; a deletion starts another; a tab comes back as it was typed.
    for (const char* key : {"c", "d", "e"})
        ASSERT_TRUE(session->replaceSource({static_cast<std::int64_t>(session->source().size()), 0}, key));
    ASSERT_TRUE(session->replaceSource({0, 1}, ""));
    ASSERT_TRUE(session->replaceSource({0, 0}, "\t"));
    EXPECT_EQ(session->source(), "        bcde");

    // The range is what should be selected or hold the caret after the step, counted in the source
    // as it stands then.
    struct Step {
        const char* label;
        bool undo;
        std::string source;
        TextRange restored;
    };
    // The rows depend on their order, as each starts from the source the previous one left.
    // Undoing the deletion selects the returned "a" as {0, 1}; undoing the run leaves a caret at
    // 2, after "ab"; redoing it covers "cde" as {2, 3}. The tab's eight spaces go in one step.
    const Step steps[] = {
        {"the tab goes", true, "bcde", {0, 0}},
        {"the deleted letter returns, selected", true, "abcde", {0, 1}},
        {"the typed run goes at once", true, "ab", {2, 0}},
        {"redo types the run again", false, "abcde", {2, 3}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        const auto restored = s.undo ? session->undoTyping() : session->redoTyping();
        ASSERT_TRUE(restored);
        EXPECT_EQ(session->source(), s.source);
        EXPECT_EQ(restored->candidate, session->candidate());
        EXPECT_EQ(restored->restoredRange, s.restored);
    }
    // A new change drops what could be redone.
    ASSERT_TRUE(session->replaceSource({0, 0}, "z"));
    // After three undos and one redo, the deletion and the tab could still be redone. The "z"
    // typed at the start drops them both.
    EXPECT_FALSE(session->canRedoTyping());
    ASSERT_TRUE(session->finish());
    // The session has typed changes at this point, so it is finishing that ends undo, not an empty
    // history.
    EXPECT_FALSE(session->canUndoTyping());
}

// A label of an arrow with three points, where its document put it: centred on (150, 140), off the path.
TEST(TextEditingSession, ABentArrowsLabelIsEditedWhereItStands) {
    const Element bent = naming(arrowThrough("k", {point(0, 0), point(100, 200), point(300, 0)}), "t");
    const Element laidOut = storedLabel("t", bent, "Label");
    ElementCommon placed = laidOut.common();
    // A reference into the very frame that is assigned next. That works because Rect::make has
    // read the old width and height before the assignment takes place.
    const Rect& frame = placed.geometry.frame;
    // Half the size is subtracted so that the centre lands on (150, 140) whatever size the label
    // was laid out with. The straight segment from (100, 200) to (300, 0) passes x = 150 at y =
    // 150, so the label really stands off the path.
    placed.geometry.frame = *Rect::make(150 - frame.width().value() * 0.5, 140 - frame.height().value() * 0.5,
                                        frame.width().value(), frame.height().value());
    const Element stored = laidOut.withCommon(std::move(placed));

    const auto session =
        TextEditingSession::beginExistingLabel(bent, stored, editProviders(), switchableLayout());
    ASSERT_TRUE(session) << "a bent arrow's label could not be edited";
    // Beginning must not move the label onto the path; the candidate is still the stored element,
    // frame included.
    EXPECT_EQ((*session)->candidate().element, stored);
    EXPECT_TRUE((*session)->diagnostics().empty());
    const auto longer = (*session)->update("Label and more");
    ASSERT_TRUE(longer);
    const Rect& grown = longer->element.common().geometry.frame;
    // The frame is wider while its centre stays put, so the growth is shared by both sides.
    // Growing from the left edge, or returning to the path, would fail the checks on the centre.
    EXPECT_GT(grown.width().value(), stored.common().geometry.frame.width().value());
    const Point centre = *grown.center();
    EXPECT_NEAR(centre.x.value(), 150, 1e-9);
    EXPECT_NEAR(centre.y.value(), 140, 1e-9);
    // After a change the view has to follow the grown frame, not the stored one it began with.
    EXPECT_EQ(longer->presentation.request.frame, grown);
}

TEST(TextEditingSession, ANewLabelOnABentArrowSitsHalfwayAlongThePath) {
    // 100 along, then 300 down: halfway along the 400 is (100, 100).
    const Element bent = naming(arrowThrough("k", {point(0, 0), point(100, 0), point(100, 300)}), "t");
    const auto draft = BoundTextEdit::makeBoundText(bent, DrawingDefaults::standard(), editProviders());
    ASSERT_TRUE(draft);
    const auto session = TextEditingSession::beginNewLabel(bent, *draft, editProviders(), switchableLayout());
    ASSERT_TRUE(session);
    const auto typed = (*session)->update("Halfway");
    ASSERT_TRUE(typed);
    const Point centre = *typed->element.common().geometry.frame.center();
    // The centre is derived from the frame's position and size in floating point, hence a small
    // tolerance instead of equality.
    EXPECT_NEAR(centre.x.value(), 100, 1e-9);
    EXPECT_NEAR(centre.y.value(), 100, 1e-9);
}

TEST(TextEditingSession, AvailableLabelWidthByContainer) {
    // This name hides the text() fixture for the rest of the test, which is why the table below
    // writes EditorTest::text.
    const Element text = label("t", "c");
    struct Case {
        const char* label;
        Element container;
        std::optional<double> width;
    };
    // The 100 wide box gives 90. At a width of 10 nothing is left, and the answer is then no width
    // at all instead of zero.
    const Case cases[] = {
        {"rectangle", rectangle("c", 0, 0, 100, 40), 90.0},
        {"rectangle too narrow", rectangle("c", 0, 0, 10, 40), std::nullopt},
        {"a text is no container", EditorTest::text("c", 0, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TextEditingSession::availableLabelWidth(c.container, text), c.width);
    }
    // The container is the one that gave 90 above; a rectangle in place of the label's text is
    // enough to get no width.
    EXPECT_EQ(
        TextEditingSession::availableLabelWidth(rectangle("c", 0, 0, 100, 40), rectangle("t", 0, 0, 1, 1)),
        std::nullopt);
}
