/*
 * Drives the text overlay through a whole canvas: presses and keys open an edit, typing changes
 * only the open session, and finishing it writes one step to the store. The tests follow that path
 * through its normal endings and through the ones where the store refuses, the target has changed
 * or the text cannot be laid out. They keep two histories apart, the overlay's own undo inside an
 * edit and the store's undo of finished edits. Placement over the element, input method text and
 * copying are checked on the same setup.
 */
#include "DrawEditor/TextOverlay/TextOverlayController.hpp"
#include "DrawModel/EditorStore/Gestures/GestureTarget.hpp"
#include "Platform/Unicode/Unicode.hpp"
#include "tests/DrawEditor/Text/TextEditTestSupport.hpp"
#include "tests/DrawEditor/TextOverlay/TextOverlayTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace vantiro;
using namespace EditorTest;
using namespace TextOverlayTest;

namespace {

// Returns null when no element has the id. An element marked deleted is still returned, which the
// test of emptied texts depends on.
const Element* committedInOverlayTest(EditorStore& store, const std::string& identifier) {
    for (const Element& element : store.snapshot().elements)
        if (element.id() == id(identifier))
            return &element;
    return nullptr;
}

// Gives a readable placeholder for a missing or non-text element, so a comparison fails with a
// message instead of dereferencing null.
std::string overlayStoredSource(EditorStore& store, const std::string& identifier) {
    const Element* element = committedInOverlayTest(store, identifier);
    return element && element->kind().asText() ? element->kind().asText()->originalText()
                                               : std::string("<none>");
}

// The default position goes with the double clicks at (110, 60) in the tests, which land 10 right
// of and 10 below the text's corner.
Element overlayStored(const std::string& identifier, const std::string& source, double x = 100,
                      double y = 50) {
    return storedText(identifier, source, TextEditMode::intrinsic(), x, y);
}

// The ways a user ends an edit, each carrying the edit out.
struct OverlayFinishWay {
    const char* label;
    std::function<void(TextCanvas&)> finish;
};

// The press at (700, 500) is well away from both the new text at (300, 200) and the stored one at
// (100, 50), so it ends the edit instead of landing in it.
const OverlayFinishWay overlayFinishWays[] = {
    {"Ctrl+Return", [](TextCanvas& c) { c.overlay().command(TextOverlayCommand::finish); }},
    {"Escape commits too", [](TextCanvas& c) { c.overlay().command(TextOverlayCommand::cancel); }},
    {"a press elsewhere on the canvas", [](TextCanvas& c) { c.canvas.press(700, 500); }},
    {"the focus moving to another control", [](TextCanvas& c) { c.overlay().focusLost(); }},
    {"a press outside the canvas", [](TextCanvas& c) { EXPECT_TRUE(c.overlay().pressOutsideCanvas()); }},
};

} // namespace

// Each way of ending runs on a new text and on an existing one, with a fresh canvas for both, so
// counts and labels never carry over from an earlier run.
TEST(TextOverlayController, EveryWayOfEndingAnEditStoresItAsOneNamedUndoStep) {
    for (const OverlayFinishWay& way : overlayFinishWays) {
        SCOPED_TRACE(way.label);
        {
            SCOPED_TRACE("a new text with the text tool");
            TextCanvas c({}, ToolID::text);
            c.canvas.press(300, 200);
            ASSERT_TRUE(c.overlay().isEditing());
            EXPECT_EQ(c.session().focus(), EditorFocus::textOrControl);
            EXPECT_TRUE(c.session().textEditingSession());
            type(c.overlay(), "Hello");
            // Typing stays in the session: the store has no undo step until the edit ends.
            EXPECT_EQ(c.store().historyState().undoCount, 0);
            way.finish(c);
            EXPECT_FALSE(c.overlay().isEditing());
            // Exactly one removal is expected, whichever way the edit ended; a second would mean
            // that the ending ran twice.
            EXPECT_EQ(c.host.displaysRemoved, 1);
            EXPECT_EQ(c.store().historyState().undoCount, 1);
            EXPECT_EQ(c.undoLabel(), "Create Text");
            const SceneSnapshot created = c.store().snapshot();
            ASSERT_EQ(created.elements.size(), 1U);
            const Element& made = *created.elements.begin();
            EXPECT_EQ(made.kind().asText()->originalText(), "Hello");
            EXPECT_EQ(c.session().selectedIDs(), EditorSelection::IDs{made.id()});
            // The text tool gives way to the select tool after the commit, so the next press does
            // not start another text.
            EXPECT_EQ(c.session().activeTool(), ToolID::select);
            EXPECT_FALSE(c.session().textEditingSession());
        }
        {
            SCOPED_TRACE("an existing text by a double click");
            TextCanvas c({overlayStored("t", "abc")});
            c.canvas.press(110, 60, {}, 2);
            ASSERT_TRUE(c.overlay().isEditing());
            // Puts the caret after "abc" explicitly, so the result does not depend on where the
            // double click left it.
            c.overlay().select(TextOverlaySelection::at(3));
            type(c.overlay(), "d");
            way.finish(c);
            EXPECT_FALSE(c.overlay().isEditing());
            EXPECT_EQ(c.store().historyState().undoCount, 1);
            EXPECT_EQ(c.undoLabel(), "Edit Text");
            EXPECT_EQ(overlayStoredSource(c.store(), "t"), "abcd");
        }
    }
}

TEST(TextOverlayController, EmptiedTextsAreDeletedAndEmptyNewTextsStoreNothing) {
    TextCanvas existing({overlayStored("t", "abc")});
    // Selected beforehand so that the empty selection at the end shows the deletion cleared it.
    existing.session().select({id("t")});
    existing.canvas.press(110, 60, {}, 2);
    ASSERT_TRUE(existing.overlay().isEditing());
    // The range is a start and a length, so {0, 3} covers the whole of "abc".
    existing.overlay().replaceDisplayText({0, 3}, u"");
    const TextEditFinishOutcome outcome = existing.overlay().finish(TextEditFinishReason::commandReturn);
    EXPECT_EQ(outcome,
              TextEditFinishOutcome::applied(TextEditFinishIntent(TextEditFinishIntent::Tombstone{id("t")})));
    EXPECT_EQ(existing.undoLabel(), "Edit Text");
    // The element stays in the store marked as deleted, which is why the lookup may be
    // dereferenced here.
    EXPECT_TRUE(committedInOverlayTest(existing.store(), "t")->common().isDeleted);
    EXPECT_TRUE(existing.session().selectedIDs().empty());

    TextCanvas fresh({}, ToolID::text);
    fresh.canvas.press(300, 200);
    ASSERT_TRUE(fresh.overlay().isEditing());
    // Ending an empty new text counts as applied with nothing to do, and so leaves neither an
    // element nor an undo step. A further finish reports idle, because no edit is open any more.
    EXPECT_EQ(fresh.overlay().finish(TextEditFinishReason::escape),
              TextEditFinishOutcome::applied(TextEditFinishIntent::noOperation()));
    EXPECT_EQ(fresh.store().historyState().undoCount, 0);
    EXPECT_TRUE(fresh.store().snapshot().elements.empty());
    EXPECT_EQ(fresh.overlay().finish(TextEditFinishReason::escape), TextEditFinishOutcome::idle());
}

// Follows one label through its creation and a second edit, both opened with Return on the
// selected container.
TEST(TextOverlayController, LabelsRewrapWhileTypedAndTheirContainerGrowsAtTheCommit) {
    const Element box = rectangle("box", 100, 100, 120, 40);
    TextCanvas c({box});
    c.session().select({id("box")});
    ASSERT_TRUE(c.canvas.key(CanvasKey::returnKey));
    ASSERT_TRUE(c.overlay().isEditing());
    type(c.overlay(), "one two three four five six seven eight");
    // Wrapped in the container's width, placed as in the container grown downward; the store still has the
    // container as it was.
    const TextEditCandidate& candidate = c.overlay().edit()->candidate();
    // More than one line break means at least three lines.
    EXPECT_GT(std::count(candidate.presentation.displayText.begin(), candidate.presentation.displayText.end(),
                         '\n'),
              1);
    EXPECT_LE(candidate.presentation.frame.size().width().value(), 120);
    // The box ends at 100 + 40 = 140, so the label already reaches below the container the store
    // still holds.
    EXPECT_GT(candidate.element.common().geometry.frame.maxY().value(), 140);
    EXPECT_EQ(committedInOverlayTest(c.store(), "box")->common().geometry.frame.size().height().value(), 40);
    c.overlay().command(TextOverlayCommand::finish);
    EXPECT_EQ(c.undoLabel(), "Create Label");
    EXPECT_GT(committedInOverlayTest(c.store(), "box")->common().geometry.frame.size().height().value(), 40);
    // The container is selected after the commit, not the label that was edited.
    EXPECT_EQ(c.session().selectedIDs(), EditorSelection::IDs{id("box")});
    // Editing it again is an "Edit Label".
    c.session().select({id("box")});
    // Return opens the label only as a canvas key, so the focus is given back to the canvas first.
    c.session().setFocus(EditorFocus::canvas);
    ASSERT_TRUE(c.canvas.key(CanvasKey::returnKey));
    type(c.overlay(), "!");
    c.overlay().command(TextOverlayCommand::finish);
    EXPECT_EQ(c.undoLabel(), "Edit Label");
    EXPECT_EQ(c.store().historyState().undoCount, 2);
}

TEST(TextOverlayController, ATabBecomesEightSpacesAndUndoInsideTheEditRestoresExactlyWhatWasTyped) {
    TextCanvas c({}, ToolID::text);
    c.canvas.press(300, 200);
    type(c.overlay(), "ab");
    c.overlay().select(TextOverlaySelection::at(0));
    type(c.overlay(), "\t");
    EXPECT_EQ(c.shown(), "        ab");
    // The caret moves by what was inserted, not by what was typed: from 0 past eight spaces to 8.
    // The "x" that follows therefore lands between the spaces and "ab".
    EXPECT_EQ(c.overlay().surface()->selection, TextOverlaySelection::at(8));
    type(c.overlay(), "x");
    EXPECT_EQ(c.shown(), "        xab");
    // Each undo takes back one typed change, whatever the display made of it; the document's history is
    // not touched.
    ASSERT_TRUE(c.overlay().canUndo());
    // The three calls to type make two steps here: this undo takes back the "x" together with the
    // tab, and the next but one, after a redo, takes back "ab".
    c.overlay().undo();
    EXPECT_EQ(c.shown(), "ab");
    c.overlay().redo();
    EXPECT_EQ(c.shown(), "        xab");
    c.overlay().undo();
    c.overlay().undo();
    EXPECT_EQ(c.shown(), "");
    EXPECT_FALSE(c.overlay().canUndo());
    EXPECT_EQ(c.store().historyState().undoCount, 0);
    // From the empty text, the two redos rebuild "ab" and then the tab with the "x", so the finish
    // stores the same text as before the undos.
    c.overlay().redo();
    c.overlay().redo();
    c.overlay().command(TextOverlayCommand::finish);
    const SceneSnapshot created = c.store().snapshot();
    ASSERT_EQ(created.elements.size(), 1U);
    EXPECT_EQ(created.elements.begin()->kind().asText()->originalText(), "        xab");
    // The document's undo then takes the whole edit away.
    ASSERT_TRUE(c.store().undo());
    EXPECT_TRUE(c.store().snapshot().elements.empty());
}

TEST(TextOverlayController, AnInputMethodCompositionStoresOnlyItsCommittedText) {
    // The two cases differ only in whether the composition is committed before the finish. In the
    // second, the marked letters themselves become part of the stored text.
    struct Case {
        const char* label;
        bool commits;
        std::string overlayStored;
    };
    const Case cases[] = {
        {"committedInOverlayTest", true, "a中"},
        {"finished while still composing: the marked text is kept as typed", false, "azhong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextCanvas canvas({}, ToolID::text);
        canvas.canvas.press(300, 200);
        TextOverlayController& overlay = canvas.overlay();
        // Typed first so that the composition starts at 1, which tells a range relative to the
        // text from one relative to the composition.
        type(overlay, "a");
        overlay.replaceDisplayText({1, 0}, u"zh", TextOverlayReplacement::marked);
        // An update replaces the whole marked range, so "zhong" takes the place of "zh" instead of
        // following it. The new range starts at 1 and is 5 long.
        overlay.replaceDisplayText(*overlay.surface()->markedRange, u"zhong", TextOverlayReplacement::marked);
        EXPECT_EQ(canvas.shown(), "azhong");
        EXPECT_EQ(overlay.surface()->markedRange, (TextRange{1, 5}));
        EXPECT_TRUE(overlay.edit()->isComposing());
        if (c.commits) {
            // Without the marked argument the replacement is final: it takes the composed letters
            // away and clears the marked range.
            overlay.replaceDisplayText(*overlay.surface()->markedRange, u"中");
            EXPECT_FALSE(overlay.surface()->markedRange);
            EXPECT_FALSE(overlay.edit()->isComposing());
            EXPECT_EQ(canvas.shown(), "a中");
        }
        overlay.command(TextOverlayCommand::finish);
        const SceneSnapshot created = canvas.store().snapshot();
        ASSERT_EQ(created.elements.size(), 1U);
        EXPECT_EQ(created.elements.begin()->kind().asText()->originalText(), c.overlayStored);
    }
}

// Makes five attempts to end one edit while the store refuses them. The first four keep the edit
// with its text; teardown is the one that closes it regardless and gives the text up.
TEST(TextOverlayController, AFailedStoreTransactionKeepsTheEditAndBlocksTheClose) {
    TextCanvas c({overlayStored("t", "abc"), rectangle("r", 400, 400, 10, 10)});
    c.canvas.press(110, 60, {}, 2);
    type(c.overlay(), "d");
    // A live gesture on the store refuses every other transaction.
    ASSERT_TRUE(c.store().beginGesture(GestureID{7}, "Move", {GestureTarget::existing(id("r"))}));
    EXPECT_EQ(c.entry->finishForClose(),
              EditorCanvasLifecycle::TextEditSettlement::retainedAfterTransactionFailure);
    EXPECT_EQ(c.overlay().finish(TextEditFinishReason::windowClose),
              TextEditFinishOutcome::retained(TextEditFailure::storeTransactionFailed));
    ASSERT_TRUE(c.overlay().isEditing());
    // A failed finish puts the session back into its editing phase, so typing and a later finish
    // remain possible.
    EXPECT_EQ(c.overlay().edit()->phase(), TextEditPhase::editing);
    EXPECT_EQ(c.shown(), "abcd");
    EXPECT_TRUE(c.canvas.controller.prepareForClose().isBlocked());
    EXPECT_TRUE(c.overlay().isEditing());
    // A press on the canvas is dropped while the edit cannot finish.
    c.canvas.press(700, 500);
    EXPECT_TRUE(c.overlay().isEditing());
    // The canvas going away never leaves the edit open.
    const std::shared_ptr<TextEditingSession> session = c.overlay().edit();
    EXPECT_EQ(c.overlay().finish(TextEditFinishReason::teardown),
              TextEditFinishOutcome::cancelled(TextEditFailure::teardownFinishFailed));
    EXPECT_FALSE(c.overlay().isEditing());
    // One failed transaction per attempt: two closes, the finish asked for, the press and the teardown.
    const std::vector<TextEditDiagnostic> expected{
        TextEditDiagnostic::storeTransactionFailed, TextEditDiagnostic::storeTransactionFailed,
        TextEditDiagnostic::storeTransactionFailed, TextEditDiagnostic::storeTransactionFailed,
        TextEditDiagnostic::storeTransactionFailed, TextEditDiagnostic::teardownFinishFailed};
    EXPECT_EQ(session->diagnostics(), expected);
    EXPECT_EQ(overlayStoredSource(c.store(), "t"), "abc");
}

TEST(TextOverlayController, ATargetChangedInTheStoreIsNotOverwritten) {
    TextCanvas c({overlayStored("t", "abc")});
    c.canvas.press(110, 60, {}, 2);
    type(c.overlay(), "d");
    // Differs from the committed text in position and version but not in its source, so a changed
    // version or frame is enough to make the edit out of date.
    const Element moved = [&] {
        ElementCommon common = committedInOverlayTest(c.store(), "t")->common();
        common.geometry.frame = *Rect::make(300, 300, common.geometry.frame.size().width().value(),
                                            common.geometry.frame.size().height().value());
        common.version += 1;
        return Element(common, committedInOverlayTest(c.store(), "t")->kind(), JSONObject());
    }();
    // An open text edit does not hold the store, so this transaction succeeds while the overlay is
    // still editing.
    ASSERT_TRUE(c.store().perform("Move", TransactionCapture::immediate,
                                  [&](SceneTransaction& t) { return t.replace(moved); }));
    EXPECT_EQ(c.overlay().finish(TextEditFinishReason::commandReturn),
              TextEditFinishOutcome::cancelled(TextEditFailure::targetChanged));
    // The newest step is still the move, so the cancelled edit added none of its own.
    EXPECT_EQ(c.undoLabel(), "Move");
    EXPECT_EQ(overlayStoredSource(c.store(), "t"), "abc");
}

TEST(TextOverlayController, TheOverlayStandsOverTheTextAtTheZoomAndTheElementsRotation) {
    Element turned = overlayStored("t", "abc", 100, 50);
    ElementCommon common = turned.common();
    common.geometry.angle = *Angle::make(std::numbers::pi / 2);
    turned = Element(common, turned.kind(), JSONObject());
    TextCanvas c({turned});
    c.canvas.window.viewportState->setViewport(viewport(0, 0, 0.5));
    // Maps the frame's own top left corner through the rotation. The overlay starts at that turned
    // corner, not at the top left of the turned shape's bounds.
    const ElementTransform transform = *ElementTransform::make(common.geometry.frame, common.geometry.angle);
    const Point corner = *transform.localToWorldTransform.apply(Point::zero());
    const Rect& frame = common.geometry.frame;
    const Point centre = *Point::make(frame.minX().value() + frame.size().width().value() / 2,
                                      frame.minY().value() + frame.size().height().value() / 2);
    // This press takes view points, so the centre of the frame is scaled by the zoom of 0.5 first.
    ASSERT_TRUE(c.entry->press(point(centre.x.value() * 0.5, centre.y.value() * 0.5), {}, 2));
    ASSERT_TRUE(c.host.placement);
    const TextOverlayPlacement& placed = *c.host.placement;
    EXPECT_NEAR(placed.rotationDegrees, 90, 1e-9);
    EXPECT_EQ(placed.zoom, 0.5);
    EXPECT_NEAR(placed.originInView.x.value(), corner.x.value() * 0.5, 1e-9);
    EXPECT_NEAR(placed.originInView.y.value(), corner.y.value() * 0.5, 1e-9);
    // Only the origin is in view points. Width and height stay in document units beside the
    // separate zoom, so scaling them here too would shrink the overlay twice.
    EXPECT_NEAR(placed.width, common.geometry.frame.size().width().value(), 1e-9);
    EXPECT_NEAR(placed.height, common.geometry.frame.size().height().value(), 1e-9);
    EXPECT_TRUE(c.host.replayedPress);

    // A new, still empty text is 2 view points wide, never zero.
    TextCanvas fresh({}, ToolID::text);
    fresh.canvas.window.viewportState->setViewport(viewport(0, 0, 0.5));
    fresh.canvas.press(300, 200);
    ASSERT_TRUE(fresh.host.placement);
    // The width is in document units: 4 at a zoom of 0.5 makes the 2 view points.
    EXPECT_NEAR(fresh.host.placement->width, 4, 1e-9);
}

// Breaks that come from wrapping exist only in the shown text, so a range of it has to be mapped
// back to the source before it is copied.
TEST(TextOverlayController, CopyingAWrappedSelectionGivesTheStoredTextWithoutTheWrapBreaks) {
    TextCanvas c({storedText("t", "one two three four five", TextEditMode::constrained(60))});
    c.canvas.press(110, 60, {}, 2);
    ASSERT_TRUE(c.overlay().isEditing());
    const std::u16string shown = c.overlay().surface()->text;
    // Makes sure that the text did wrap at width 60; without a break the comparison below would
    // prove nothing.
    ASSERT_NE(shown.find(u'\n'), std::u16string::npos);
    EXPECT_EQ(c.overlay().sourceText({0, static_cast<std::int64_t>(shown.size())}),
              "one two three four five");
    // An empty selection gives no value instead of an empty string, which lets a caller tell that
    // there is nothing to copy.
    EXPECT_EQ(c.overlay().sourceText({0, 0}), std::nullopt);
}

TEST(TextOverlayController, ATextThatNoLongerLaysOutIsTakenBackAndItsFinishStaysOpen) {
    // Shared with the canvas, so the test can make layout fail and work again in the middle of an
    // edit.
    const auto engine = switchableLayout();
    TextCanvas c({overlayStored("t", "abc")}, ToolID::select, engine);
    c.canvas.press(110, 60, {}, 2);
    ASSERT_TRUE(c.overlay().isEditing());
    c.overlay().select(TextOverlaySelection::at(3));
    type(c.overlay(), "d");
    engine->fails = true;
    // The rejected keystroke disappears from the view; the edit goes on.
    type(c.overlay(), "e");
    // Both text and caret return to their state before the "e": four characters with the caret
    // after the last.
    EXPECT_EQ(c.shown(), "abcd");
    EXPECT_EQ(c.overlay().surface()->selection, TextOverlaySelection::at(4));
    EXPECT_TRUE(c.overlay().isEditing());
    // Its finish cannot derive the element: the edit stays, and a close is refused as a derivation failure.
    EXPECT_EQ(c.entry->finishForClose(),
              EditorCanvasLifecycle::TextEditSettlement::retainedAfterDerivationFailure);
    EXPECT_TRUE(c.overlay().isEditing());
    EXPECT_EQ(c.store().historyState().undoCount, 0);
    engine->fails = false;
    // The same edit finishes once layout works. Storing "abcd" shows that the rejected "e" was
    // dropped from the session too, not merely hidden.
    c.overlay().command(TextOverlayCommand::finish);
    EXPECT_EQ(overlayStoredSource(c.store(), "t"), "abcd");
}
