/*
 * These tests start text edits on a canvas by pointer press or by Return and read the result back
 * from the overlay's editing session. The entry object decides whether an edit begins and on which
 * text, and the overlay then holds the live edit until it finishes or the window closes. Further
 * checks cover where a new text starts, how a finish outcome is translated for the closing
 * lifecycle, and how the controller asks attached clipboard actions what is enabled. Most tables
 * build a fresh canvas per row, so an edit left open by one row can't block the next.
 */
#include "DrawEditor/CanvasView/CanvasTextEntry.hpp"
#include "tests/DrawEditor/Text/TextEditTestSupport.hpp"
#include "tests/DrawEditor/TextOverlay/TextOverlayTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace vantiro;
using namespace EditorTest;
using namespace TextOverlayTest;

namespace {

// Fixes the edit mode to intrinsic, so the scenes below differ just in identifier, source and
// position.
Element entryStoredText(const std::string& identifier, const std::string& source, double x, double y) {
    return storedText(identifier, source, TextEditMode::intrinsic(), x, y);
}

} // namespace

TEST(CanvasTextEntry, APressOrReturnAimsAtTheRightKindOfEdit) {
    // `box` has no label, while `named` refers to "lbl" and the scene also stores that label for
    // it. The two shapes therefore lead to different edits: a new bound text for the first, the
    // existing label for the second.
    const Element box = rectangle("box", 300, 300, 120, 60);
    const Element named = naming(rectangle("named", 500, 300, 120, 60), "lbl");
    const std::vector<Element> scene{entryStoredText("t", "text", 100, 100),
                                     box,
                                     named,
                                     storedLabel("lbl", named, "label"),
                                     lockedCopy(entryStoredText("locked", "locked", 100, 400)),
                                     rectangle("lockedBox", 300, 450, 60, 60, lockedShape())};
    using Act = std::function<bool(TextCanvas&)>;
    // `act` runs on a fresh canvas and reports whether an edit began. `edited` doubles as the
    // expected answer: an empty string means `act` must return false, and `kind` is then left
    // without a value.
    struct Case {
        const char* label;
        ToolID tool;
        Act act;
        // The identifier edited, "new" for a new text; empty: no edit.
        std::string edited;
        std::optional<TextEditTargetKind> kind;
        // Rows that omit this expect a text that belongs to no shape.
        bool bound = false;
    };
    // The inner lambda copies the coordinates and click count because it is called long after
    // `press` has returned. The canvas comes in as an argument because it doesn't exist yet when
    // the table is built.
    const auto press = [](double x, double y, int clicks) {
        return [=](TextCanvas& c) { return c.entry->press(point(x, y), {}, clicks); };
    };
    // The press positions follow from the frames above. (301, 330) lies one unit inside the left
    // side of `box`, which spans x 300 to 420, and (560, 330) is the centre of `named`, which
    // spans 500 to 620 by 300 to 360. The locked text starts at (100, 400), so (110, 410) falls
    // ten units in from its corner.
    const Case cases[] = {
        {"the text tool on empty canvas", ToolID::text, press(700, 100, 1), "new",
         TextEditTargetKind::newDraft},
        {"the text tool on a text", ToolID::text, press(110, 110, 1), "t", TextEditTargetKind::existing},
        {"the text tool on a shape without a label", ToolID::text, press(301, 330, 1), "new",
         TextEditTargetKind::newDraft, true},
        {"the text tool on a shape's label", ToolID::text, press(560, 330, 1), "lbl",
         TextEditTargetKind::existing, true},
        {"a double press with the select tool", ToolID::select, press(110, 110, 2), "t",
         TextEditTargetKind::existing},
        {"a single press with the select tool", ToolID::select, press(110, 110, 1), "", std::nullopt},
        {"a double press on empty canvas", ToolID::select, press(700, 100, 2), "", std::nullopt},
        {"a double press on a locked text", ToolID::select, press(110, 410, 2), "", std::nullopt},
        {"the text tool on a locked text writes a new text beside it", ToolID::text, press(110, 410, 1),
         "new", TextEditTargetKind::newDraft},
        {"Return on a selected locked shape", ToolID::select,
         [](TextCanvas& c) {
             // The selection has to be set first, since the Return entry point takes no target and
             // works from what is selected.
             c.session().select({id("lockedBox")});
             return c.entry->beginLabelEditingForSelection();
         },
         "", std::nullopt},
        {"Return on a selected shape", ToolID::select,
         [](TextCanvas& c) {
             c.session().select({id("named")});
             return c.entry->beginLabelEditingForSelection();
         },
         "lbl", TextEditTargetKind::existing, true},
        {"Return on a selected text", ToolID::select,
         [](TextCanvas& c) {
             c.session().select({id("t")});
             return c.entry->beginLabelEditingForSelection();
         },
         "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextCanvas canvas(scene, c.tool);
        const bool began = c.act(canvas);
        EXPECT_EQ(began, !c.edited.empty());
        EXPECT_EQ(canvas.overlay().isEditing(), began);
        // Without an edit there is no session to dereference below.
        if (!began)
            continue;
        const TextEditingSession& session = *canvas.overlay().edit();
        EXPECT_EQ(session.targetKind(), c.kind);
        EXPECT_EQ(session.binding().isBound(), c.bound);
        // A new draft's identifier isn't known beforehand, so the name is compared for stored
        // texts alone; target kind and binding describe the draft.
        if (c.edited != "new") {
            EXPECT_EQ(session.baseline().id().rawValue(), c.edited);
        }
        // No second edit while one is live.
        EXPECT_FALSE(c.act(canvas));
        // Tries a different place as well, so the refusal can't depend on pressing the same text
        // again.
        EXPECT_FALSE(canvas.entry->press(point(700, 500), {}, 1));
        // Still one display after three attempts: the two refused ones must not have built
        // another.
        EXPECT_EQ(canvas.host.displaysMade, 1);
    }
}

// All rows press at (307, 213). With snapping the frame starts at (300, 220), the nearest
// multiples of 20 on both axes: x goes down by 7 and y goes up by 7. Command gives the same
// unsnapped start as switching snapping off.
TEST(CanvasTextEntry, ANewTextStartsOnTheGridUnlessCommandIsHeld) {
    struct Case {
        const char* label;
        bool snapping;
        GestureModifiers modifiers;
        double x, y;
    };
    const Case cases[] = {
        {"snapped", true, {}, 300, 220},
        {"command held", true, GestureModifiers::command(), 307, 213},
        {"snapping off", false, {}, 307, 213},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextCanvas canvas({}, ToolID::text);
        canvas.session().setGridSnappingEnabled(c.snapping);
        ASSERT_TRUE(canvas.entry->press(point(307, 213), c.modifiers, 1));
        const Rect& frame = canvas.overlay().edit()->candidate().element.common().geometry.frame;
        EXPECT_EQ(frame.minX().value(), c.x);
        EXPECT_EQ(frame.minY().value(), c.y);
        // Until the edit finishes, the new text exists in the session's candidate and not in the
        // store, so abandoning it leaves nothing to remove.
        EXPECT_TRUE(canvas.store().snapshot().elements.empty());
    }
}

// The mapping is static and needs no canvas, so the outcomes are passed to it directly before one
// real close is run.
TEST(CanvasTextEntry, AWindowCloseWeighsTheFinishAsTheLifecycleExpects) {
    using Settlement = EditorCanvasLifecycle::TextEditSettlement;
    // The text inside is arbitrary. What counts is that an applied outcome is judged by its
    // intent: a replacement is a durable change, a no-operation isn't.
    const TextEditFinishIntent replace(TextEditFinishIntent::Replace{text("t", 0, 0)});
    EXPECT_EQ(CanvasTextEntry::settlement(TextEditFinishOutcome::idle()), Settlement::unchanged);
    EXPECT_EQ(
        CanvasTextEntry::settlement(TextEditFinishOutcome::applied(TextEditFinishIntent::noOperation())),
        Settlement::unchanged);
    EXPECT_EQ(CanvasTextEntry::settlement(TextEditFinishOutcome::applied(replace)),
              Settlement::durableChange);
    // A cancelled edit settles as unchanged although it carries a failure, because it neither
    // stored anything nor stays open.
    EXPECT_EQ(CanvasTextEntry::settlement(TextEditFinishOutcome::cancelled(TextEditFailure::targetChanged)),
              Settlement::unchanged);
    // A retained edit is still open, and its failure selects the settlement: a failed store
    // transaction and an invalid candidate are reported separately.
    EXPECT_EQ(
        CanvasTextEntry::settlement(TextEditFinishOutcome::retained(TextEditFailure::storeTransactionFailed)),
        Settlement::retainedAfterTransactionFailure);
    EXPECT_EQ(CanvasTextEntry::settlement(TextEditFinishOutcome::retained(TextEditFailure::invalidCandidate)),
              Settlement::retainedAfterDerivationFailure);

    // A close with a change in the edit stores it and may go on.
    TextCanvas canvas({entryStoredText("t", "abc", 100, 100)});
    ASSERT_TRUE(canvas.entry->press(point(110, 110), {}, 2));
    type(canvas.overlay(), "!");
    // The close finishes the live edit itself; nothing here commits the typed "!" beforehand. The
    // undo label then shows that the change reached the store.
    EXPECT_FALSE(canvas.canvas.controller.prepareForClose().isBlocked());
    EXPECT_EQ(canvas.undoLabel(), "Edit Text");
    EXPECT_FALSE(canvas.overlay().isEditing());
}

TEST(CanvasTextEntry, CopyCutAndPasteAreEnabledByTheAttachedClipboardActions) {
    // Cut answers false while the other two answer true, so the checks can tell a controller that
    // asks each action from one that merely notices an attached object.
    struct Actions final : CanvasClipboardActions {
        bool canCopy() const override { return true; }
        bool canCut() const override { return false; }
        bool canPaste() const override { return true; }
        void copy() override {}
        void cut() override {}
        void paste() override {}
    };
    using Action = EditorCanvasController::EditAction;
    TextCanvas canvas;
    EditorCanvasController& controller = canvas.canvas.controller;
    // With nothing attached the three clipboard actions are disabled, while `other` is enabled
    // before and after because it doesn't depend on them.
    for (const Action action : {Action::copy, Action::cut, Action::paste})
        EXPECT_FALSE(controller.isEditActionEnabled(action));
    EXPECT_TRUE(controller.isEditActionEnabled(Action::other));
    // The test keeps its own share, so the object outlives the checks however the controller holds
    // on to it.
    const auto actions = std::make_shared<Actions>();
    controller.setClipboardActions(actions);
    EXPECT_TRUE(controller.isEditActionEnabled(Action::copy));
    EXPECT_FALSE(controller.isEditActionEnabled(Action::cut));
    EXPECT_TRUE(controller.isEditActionEnabled(Action::paste));
    EXPECT_TRUE(controller.isEditActionEnabled(Action::other));
}
