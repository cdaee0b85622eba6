/*
 * Runs the canvas controller through whole interactions and checks what they leave behind in the
 * store, session, viewport and host. A gesture goes in as press, drags and release, or is broken
 * off by Escape, deactivation or focus loss; the undo count and label then show whether it was
 * committed, and the gesture preview whether it is still pending. Selection and text routes can be
 * replaced by recording ones, which lets a test hold an interaction open or make it refuse to
 * cancel. Coordinates are plain numbers because the fixture starts at zoom 1 with its origin at
 * (0, 0).
 */
#include "tests/DrawEditor/CanvasView/CanvasViewTestSupport.hpp"

#include "DrawEditor/CanvasView/EventCompressionGuard.hpp"
#include "DrawModel/Element/ElementCommon.hpp"

#include <gtest/gtest.h>

namespace vantiro {

using namespace CanvasViewTest;

namespace {

using EditorTest::rectangle;
using EditorTest::turned;

// Zero after an interaction is the evidence below that it committed nothing.
std::int64_t undoCount(const EditorStore& store) {
    return store.historyState().undoCount;
}

// Gives an empty string when there is nothing to undo, so a missing step shows up as a failed
// comparison and not as a null access.
std::string undoLabel(const EditorStore& store) {
    const HistoryState state = store.historyState();
    return state.undo ? state.undo->label : std::string();
}

// Walks to the end of the list, where a newly drawn element is expected even if the scene already
// held others. Null means the list is empty, so callers check before dereferencing.
const Element* lastElement(const EditorStore& store) {
    const ElementList& elements = store.snapshot().elements;
    const Element* last = nullptr;
    for (const Element& element : elements)
        last = &element;
    return last;
}

// The click row moves from (100, 100) to (101, 102), too short to count as a drawing: no undo
// entry appears and the rectangle tool stays active even without the tool lock.
TEST(CanvasDrawing, RectangleToolOutcomes) {
    struct Case {
        const char* label;
        bool toolLocked;
        double releaseX, releaseY;
        std::int64_t undoEntries;
        ToolID toolAfter;
    };
    const Case cases[] = {
        {"a drag adds, selects and returns to select", false, 160, 140, 1, ToolID::select},
        {"with the tool lock the tool stays", true, 160, 140, 1, ToolID::rectangle},
        {"a click stores nothing", false, 101, 102, 0, ToolID::rectangle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanvasFixture f({}, ToolID::rectangle);
        f.session().setToolLocked(c.toolLocked);
        f.press(100, 100);
        // Passes through the midpoint first, for example (130, 120) on the way to (160, 140), so
        // the gesture gets more than one move.
        f.drag((100 + c.releaseX) / 2, (100 + c.releaseY) / 2);
        f.drag(c.releaseX, c.releaseY);
        f.release(c.releaseX, c.releaseY);
        EXPECT_EQ(undoCount(f.store()), c.undoEntries);
        EXPECT_EQ(f.session().activeTool(), c.toolAfter);
        if (c.undoEntries == 1) {
            EXPECT_EQ(undoLabel(f.store()), "Add Rectangle");
            const Element* added = lastElement(f.store());
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(f.session().selectedIDs(), EditorSelection::IDs{added->id()});
        }
        // Holds for the click too: whatever was being previewed must be gone after the release,
        // stored or not.
        EXPECT_FALSE(f.store().gesturePreview().has_value());
    }
}

// The preview is asserted before Escape, since otherwise its absence afterwards would prove
// nothing.
TEST(CanvasDrawing, EscapeDuringADragCancelsWithoutUndoEntry) {
    CanvasFixture f({}, ToolID::ellipse);
    f.press(100, 100);
    f.drag(200, 200);
    ASSERT_TRUE(f.store().gesturePreview().has_value());
    EXPECT_TRUE(f.key(CanvasKey::escape));
    // The button still comes up after Escape. This late release must not commit the cancelled
    // ellipse.
    f.release(200, 200);
    EXPECT_EQ(undoCount(f.store()), 0);
    EXPECT_FALSE(f.store().gesturePreview().has_value());
    EXPECT_TRUE(f.store().snapshot().elements.empty());
}

// The arrow runs between the centres of the two squares, (150, 150) and (450, 150). Steps of 20
// from 170 reach 450 exactly, so the last drag and the release share a point inside the second
// square.
TEST(CanvasDrawing, ArrowDrawnFromShapeToShapeBindsBothEnds) {
    CanvasFixture f({rectangle("a", 100, 100, 100, 100), rectangle("b", 400, 100, 100, 100)}, ToolID::arrow);
    f.press(150, 150);
    for (double x = 170; x <= 450; x += 20)
        f.drag(x, 150);
    f.release(450, 150);
    ASSERT_EQ(undoLabel(f.store()), "Add Arrow");
    const Element* arrow = lastElement(f.store());
    ASSERT_NE(arrow, nullptr);
    const LinearElement* linear = arrow->kind().asLinear();
    ASSERT_NE(linear, nullptr);
    // Both bindings are asserted first because the lines below dereference them.
    ASSERT_TRUE(linear->startBinding().has_value());
    ASSERT_TRUE(linear->endBinding().has_value());
    EXPECT_EQ(linear->startBinding()->elementID, EditorTest::id("a"));
    EXPECT_EQ(linear->endBinding()->elementID, EditorTest::id("b"));
}

// The compression setting is read through static calls and isn't part of the fixture, so its
// earlier value is saved and compared at the end instead of assuming that it starts enabled.
TEST(CanvasInk, PencilStrokeAddsOneStrokeAndHoldsCompressionOffMeanwhile) {
    CanvasFixture f({}, ToolID::pencil);
    const bool compressionBefore = EventCompressionGuard::isPointerCompressionEnabled();
    f.press(100, 100);
    EXPECT_TRUE(f.controller.isHoldingEventCompression());
    EXPECT_FALSE(EventCompressionGuard::isPointerCompressionEnabled());
    for (double x = 110; x <= 200; x += 10)
        f.drag(x, 100 + (x - 100) / 2);
    f.release(200, 150);
    EXPECT_EQ(undoCount(f.store()), 1);
    EXPECT_EQ(undoLabel(f.store()), "Add Stroke");
    EXPECT_FALSE(f.controller.isHoldingEventCompression());
    EXPECT_EQ(EventCompressionGuard::isPointerCompressionEnabled(), compressionBefore);
    // Unlike the unlocked rectangle tool, the pencil stays active after a stroke, ready for the
    // next.
    EXPECT_EQ(f.session().activeTool(), ToolID::pencil);
}

// None of these endings sends a release, so each has to cancel the stroke and restore compression
// by itself. A missed restore would carry over into later tests.
TEST(CanvasInk, EveryEndOfAStrokeGivesCompressionBack) {
    const bool compressionBefore = EventCompressionGuard::isPointerCompressionEnabled();
    for (const char* ending : {"escape", "deactivation", "removal"}) {
        SCOPED_TRACE(ending);
        CanvasFixture f({}, ToolID::pencil);
        f.press(100, 100);
        f.drag(150, 150);
        ASSERT_FALSE(EventCompressionGuard::isPointerCompressionEnabled());
        // The conversion makes this compare text; two plain `const char*` values would be compared
        // by address.
        if (std::string(ending) == "escape")
            f.key(CanvasKey::escape);
        else if (std::string(ending) == "deactivation")
            f.controller.deactivate();
        else
            f.controller.removedFromWindow();
        EXPECT_EQ(f.controller.freehandGesture().phase(), FreehandGesturePhase::cancelled);
        EXPECT_EQ(EventCompressionGuard::isPointerCompressionEnabled(), compressionBefore);
        EXPECT_EQ(undoCount(f.store()), 0);
    }
}

// Both ways of panning must look alike: the session reports the hand tool while space is held, and
// the cursor goes from open to closed hand and back.
TEST(CanvasNavigation, SpaceAndTheHandToolPanWithHandCursors) {
    for (const bool withHandTool : {false, true}) {
        SCOPED_TRACE(withHandTool ? "hand tool" : "space held");
        CanvasFixture f({}, withHandTool ? ToolID::hand : ToolID::select);
        f.controller.pointerMoved(EditorTest::point(300, 300));
        if (!withHandTool)
            f.key(CanvasKey::space, " ");
        EXPECT_EQ(f.controller.currentCursor(), CanvasCursor::openHand());
        EXPECT_EQ(f.session().activeTool(), ToolID::hand);
        f.press(300, 300);
        EXPECT_EQ(f.controller.currentCursor(), CanvasCursor::closedHand());
        f.drag(340, 280);
        const Viewport panned = f.window.viewportState->viewport();
        // The origin moves against the drag. The pointer goes 40 right and 20 up, so at zoom 1 the
        // origin goes from (0, 0) to (-40, 20) and the content follows the pointer.
        EXPECT_EQ(panned.originInScene(), EditorTest::point(-40, 20));
        f.release(340, 280);
        EXPECT_EQ(f.controller.currentCursor(), CanvasCursor::openHand());
        EXPECT_EQ(f.window.viewportState->viewport(), panned);
        // Escape during a second pan puts the viewport back where that pan started.
        f.press(340, 280);
        // This drag of (60, 120) would take the origin on to (-100, -100). Escape must return it
        // to (-40, 20), not to the (0, 0) from before the first pan.
        f.drag(400, 400);
        f.key(CanvasKey::escape);
        EXPECT_EQ(f.window.viewportState->viewport(), panned);
        if (!withHandTool) {
            // Escape ended the pan but not the hold on space; the tool active before it comes back
            // with the key's release.
            f.controller.keyUp({CanvasKey::space, " ", {}, 0.0});
            EXPECT_EQ(f.session().activeTool(), ToolID::select);
            EXPECT_EQ(f.controller.currentCursor(), CanvasCursor::arrow());
        }
    }
}

// No key-up for space is sent here, as happens when the key is let go outside the window. Leaving
// the canvas must therefore restore the rectangle tool itself, or the hand would stay stuck.
TEST(CanvasNavigation, DeactivationReleasesTheTemporaryHand) {
    for (const bool byFocusLoss : {false, true}) {
        SCOPED_TRACE(byFocusLoss ? "focus lost" : "window deactivated");
        CanvasFixture f({}, ToolID::rectangle);
        f.key(CanvasKey::space, " ");
        ASSERT_EQ(f.session().activeTool(), ToolID::hand);
        if (byFocusLoss)
            f.controller.focusOut(false);
        else
            f.controller.deactivate();
        EXPECT_EQ(f.session().activeTool(), ToolID::rectangle);
        EXPECT_FALSE(f.controller.navigationSession().isArmed());
        // The next press draws instead of doing nothing.
        f.session().setFocus(EditorFocus::canvas);
        f.press(100, 100);
        f.drag(150, 150);
        f.release(150, 150);
        EXPECT_EQ(undoLabel(f.store()), "Add Rectangle");
    }
}

// The argument tells a popup's focus loss from a real one. The same drag survives the first call
// and is ended by the second, so the flag alone makes the difference.
TEST(CanvasNavigation, PopupFocusLossKeepsTheRunningGesture) {
    CanvasFixture f({}, ToolID::rectangle);
    f.press(100, 100);
    f.drag(150, 150);
    f.controller.focusOut(true);
    EXPECT_TRUE(f.controller.drawingGesture().isLive());
    f.controller.focusOut(false);
    EXPECT_FALSE(f.controller.drawingGesture().isLive());
}

// A plain wheel moves the origin against the delta: (10, -20) gives (-10, 20).
TEST(CanvasScroll, WheelPansAndCommandWheelZoomsAboutThePointerWithinLimits) {
    CanvasFixture f;
    f.controller.scroll({EditorTest::point(400, 300), 10, -20, {}});
    EXPECT_EQ(f.window.viewportState->viewport().originInScene(), EditorTest::point(-10, 20));

    CanvasFixture z;
    z.controller.scroll({EditorTest::point(400, 300), 0, 100, GestureModifiers::command()});
    const Viewport zoomed = z.window.viewportState->viewport();
    // A delta of 100 multiplies the zoom by e, about 2.718, so the factor is the exponential of
    // the delta divided by 100.
    EXPECT_NEAR(zoomed.zoom().value(), std::exp(1.0), 1e-9);
    // At zoom 1 the scene point under the pointer was (400, 300). Zooming about the pointer means
    // that the same view point still maps to it, within rounding.
    const std::optional<Point> anchor =
        z.controller.canvasTransform().viewToScene(EditorTest::point(400, 300));
    ASSERT_TRUE(anchor.has_value());
    EXPECT_NEAR(anchor->x.value(), 400, 1e-9);
    EXPECT_NEAR(anchor->y.value(), 300, 1e-9);
    // Ten more steps would give e to the 11th, nearly 60000, so the result of exactly 30 is the
    // upper limit.
    for (int step = 0; step < 10; ++step)
        z.controller.scroll({EditorTest::point(400, 300), 0, 100, GestureModifiers::command()});
    EXPECT_EQ(z.window.viewportState->viewport().zoom().value(), 30.0);
    // Twenty steps down from 30 would end far below 0.0001, so 0.1 is the lower limit. Starting
    // from the limit also shows that the excess zoom wasn't remembered, or twenty steps would not
    // be counted from 30.
    for (int step = 0; step < 20; ++step)
        z.controller.scroll({EditorTest::point(400, 300), 0, -100, GestureModifiers::command()});
    EXPECT_NEAR(z.window.viewportState->viewport().zoom().value(), 0.1, 1e-12);
}

// A refused letter must also be reported as not consumed, which leaves it free for a shortcut or
// for the control that has focus.
TEST(CanvasKeys, ToolLettersNeedCanvasFocusAndNoCommandModifier) {
    struct Case {
        const char* label;
        EditorFocus focus;
        GestureModifiers modifiers;
        bool consumed;
        ToolID tool;
    };
    const Case cases[] = {
        {"plain r", EditorFocus::canvas, {}, true, ToolID::rectangle},
        {"shift r", EditorFocus::canvas, GestureModifiers::shift(), true, ToolID::rectangle},
        {"command r", EditorFocus::canvas, GestureModifiers::command(), false, ToolID::select},
        {"r without canvas focus", EditorFocus::textOrControl, {}, false, ToolID::select},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanvasFixture f;
        f.session().setFocus(c.focus);
        // Shift sends the capital letter, as a keyboard would, so the tool lookup has to accept
        // both cases.
        EXPECT_EQ(
            f.key(CanvasKey::other, c.modifiers.contains(GestureModifiers::shift()) ? "R" : "r", c.modifiers),
            c.consumed);
        EXPECT_EQ(f.session().activeTool(), c.tool);
    }
}

// A plain arrow moves the frame by 1, from 100 to 99 or 101, and with shift by 10, from 100 to 90.
TEST(CanvasKeys, ArrowsNudgeAndDeleteKeysDelete) {
    struct Case {
        const char* label;
        CanvasKey key;
        GestureModifiers modifiers;
        double expectedX;
        std::string undo;
    };
    const Case cases[] = {
        {"left", CanvasKey::left, {}, 99, "Nudge"},
        {"shift left is accelerated", CanvasKey::left, GestureModifiers::shift(), 90, "Nudge"},
        {"right", CanvasKey::right, {}, 101, "Nudge"},
        {"backspace", CanvasKey::deleteBackward, {}, 100, "Delete"},
        {"delete", CanvasKey::deleteForward, {}, 100, "Delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanvasFixture f({rectangle("a", 100, 100, 50, 50)});
        f.session().select(EditorTest::ids({"a"}));
        EXPECT_TRUE(f.key(c.key, {}, c.modifiers));
        EXPECT_EQ(undoLabel(f.store()), c.undo);
        const Element* element = lastElement(f.store());
        // Holds for the delete rows as well: a deleted element remains in the snapshot's list with
        // its frame untouched, which is why those rows expect x to be 100.
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->common().geometry.frame.origin().x.value(), c.expectedX);
    }
}

// Delete is reported as consumed yet changes nothing while the selection route is live, so the key
// is swallowed and not passed on.
TEST(CanvasKeys, KeyCommandsWaitForTheRunningInteraction) {
    CanvasFixture f({rectangle("a", 100, 100, 50, 50)});
    auto route = std::make_unique<RecordingSelectionRoute>();
    // The reference is taken before ownership moves to the controller. It stays valid as long as
    // that route remains installed.
    RecordingSelectionRoute& recorded = *route;
    f.controller.setSelectionRoute(std::move(route));
    f.session().select(EditorTest::ids({"a"}));
    f.press(300, 300);
    ASSERT_TRUE(recorded.live);
    EXPECT_TRUE(f.key(CanvasKey::deleteBackward));
    EXPECT_EQ(undoCount(f.store()), 0);
}

// A text route that starts a label edit at every Return it is asked for, and counts them.
struct CountingTextRoute final : CanvasTextEditingRoute {
    int labelEdits = 0;
    // Reports no live edit even after a label edit was started, so the controller sees no text
    // edit in progress and the counter depends on Return alone.
    bool hasLiveEdit() const override { return false; }
    bool finish(TextEditFinishReason) override { return true; }
    EditorCanvasLifecycle::TextEditSettlement finishForClose() override {
        return EditorCanvasLifecycle::TextEditSettlement::unchanged;
    }
    void refocus() override {}
    bool press(Point, GestureModifiers, int) override { return false; }
    bool beginLabelEditingForSelection() override {
        // Returning true reports that an edit began, which is what makes the second Return in the
        // test below count as consumed.
        ++labelEdits;
        return true;
    }
    void layoutOverlay() override {}
    void tearDown() override {}
};

// During the stroke Return isn't consumed and never reaches the text route. After Escape the same
// key with the same selection and tool does, so the running stroke was the reason.
TEST(CanvasKeys, ReturnWaitsForARunningStroke) {
    CanvasFixture f({rectangle("a", 100, 100, 50, 50)}, ToolID::pencil);
    auto route = std::make_unique<CountingTextRoute>();
    CountingTextRoute& counted = *route;
    f.controller.setTextEditingRoute(std::move(route));
    f.session().select(EditorTest::ids({"a"}));
    f.press(300, 300);
    f.drag(350, 350);
    ASSERT_EQ(f.controller.freehandGesture().phase(), FreehandGesturePhase::drawing);
    EXPECT_FALSE(f.key(CanvasKey::returnKey));
    EXPECT_EQ(counted.labelEdits, 0);
    f.key(CanvasKey::escape);
    EXPECT_TRUE(f.key(CanvasKey::returnKey));
    EXPECT_EQ(counted.labelEdits, 1);
}

// Covers the three results of leaving the canvas: nothing was running, a gesture was cancelled, or
// a route refused to let go.
TEST(CanvasLifecycle, DeactivationOutcomes) {
    CanvasFixture idle;
    EXPECT_EQ(idle.controller.deactivate(), EditorCanvasDeactivationOutcome::idle());

    CanvasFixture drawing({}, ToolID::rectangle);
    drawing.press(100, 100);
    drawing.drag(200, 200);
    EXPECT_EQ(drawing.controller.deactivate(), EditorCanvasDeactivationOutcome::cancelled());
    EXPECT_FALSE(drawing.store().gesturePreview().has_value());

    CanvasFixture refusing;
    auto route = std::make_unique<RecordingSelectionRoute>();
    route->refusesCancel = true;
    RecordingSelectionRoute& recorded = *route;
    refusing.controller.setSelectionRoute(std::move(route));
    refusing.press(300, 300);
    // Space goes down while the route is live. The deactivation is blocked afterwards, yet it must
    // still forget the held key.
    refusing.key(CanvasKey::space, " ");
    EXPECT_EQ(refusing.controller.deactivate(),
              EditorCanvasDeactivationOutcome::blocked(EditorCanvasLifecycleFailure::continuousInteraction));
    // Counted before the close is prepared, so the single attempt belongs to the deactivation.
    EXPECT_EQ(recorded.cancels, 1);
    EXPECT_FALSE(refusing.controller.navigationSession().isSpaceHeld());
    // The route refused and is still live, so closing is blocked for the same reason; the canvas
    // with nothing running may close.
    EXPECT_EQ(refusing.controller.prepareForClose(),
              EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::continuousInteraction));
    EXPECT_EQ(idle.controller.prepareForClose(), EditorCanvasClosePreparation::ready());
}

// Building and laying out the fixture may already have requested displays, so the counts are
// copied first and the checks look at increases.
TEST(CanvasRedraw, OnlyTheLayersWhoseGenerationMovedAreRequested) {
    CanvasFixture f({rectangle("a", 100, 100, 50, 50)});
    const auto before = f.host.displayRequests;
    f.session().select(EditorTest::ids({"a"}));
    EXPECT_EQ(f.host.displayRequests[0], before[0]);
    EXPECT_EQ(f.host.displayRequests[1], before[1]);
    // Selecting concerns the interaction layer, index 2; the two below it keep their content.
    EXPECT_EQ(f.host.displayRequests[2], before[2] + 1);
    f.controller.scroll({EditorTest::point(10, 10), 5, 5, {}});
    // Scrolling shifts all the layers by one request. Index 2 ends at two above the start because
    // the selection had already added one.
    for (std::size_t layer = 0; layer < EditorCanvasController::layerCount; ++layer)
        EXPECT_EQ(f.host.displayRequests[layer], before[layer] + (layer == 2 ? 2 : 1)) << layer;
    EXPECT_EQ(f.controller.interactionView().needsDisplayRequests(), f.host.displayRequests[2]);
}

// The box spans 100 to 300 by 100 to 200, with its centre at (200, 150). A quarter turn takes the
// middle of its right side from (300, 150), an offset of (100, 0), to (200, 250), an offset of (0,
// 100), so the same handle now resizes southwards. The rotation handle sits 24 above the top side,
// at y 76.
TEST(CanvasCursors, HandleCursorsFollowTheRotation) {
    struct Case {
        const char* label;
        double angle;
        double x, y;
        CanvasCursor cursor;
    };
    const Case cases[] = {
        {"right side of an unrotated box", 0, 300, 150, CanvasCursor::resize(SemanticResizeDirection::east)},
        {"the same side turned a quarter", M_PI / 2, 200, 250,
         CanvasCursor::resize(SemanticResizeDirection::south)},
        {"bottom right corner", 0, 300, 200, CanvasCursor::resize(SemanticResizeDirection::southEast)},
        {"the rotation handle", 0, 200, 76, CanvasCursor::rotation()},
        {"inside the box", 0, 200, 150, CanvasCursor::arrow()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanvasFixture f({rectangle("a", 100, 100, 200, 100, turned(c.angle))});
        f.session().select(EditorTest::ids({"a"}));
        f.controller.pointerMoved(EditorTest::point(c.x, c.y));
        EXPECT_EQ(f.controller.currentCursor(), c.cursor);
        // Other tools show the navigation cursor over handles.
        f.session().selectTool(ToolID::rectangle);
        // No pointer move is sent in between: changing the tool has to update the cursor by
        // itself.
        EXPECT_EQ(f.controller.currentCursor(), CanvasCursor::arrow());
    }
}

// The recording route supplies the cursor state, so the box never really resizes. With the pointer
// at (500, 500), far from the top handle at (200, 100), a north cursor can't come from hit
// testing.
TEST(CanvasCursors, ARunningResizeKeepsItsCursorAwayFromTheHandle) {
    CanvasFixture f({rectangle("a", 100, 100, 200, 100)});
    auto route = std::make_unique<RecordingSelectionRoute>();
    RecordingSelectionRoute& recorded = *route;
    f.controller.setSelectionRoute(std::move(route));
    f.session().select(EditorTest::ids({"a"}));
    recorded.state.resizeHandle = SelectionBoxHandleKind::top;
    f.press(200, 100);
    f.drag(500, 500);
    EXPECT_EQ(f.controller.currentCursor(), CanvasCursor::resize(SemanticResizeDirection::north));
    // Cleared before the release, because the controller takes the cursor state from the route,
    // and a leftover handle would still describe a resize.
    recorded.state = {};
    f.release(500, 500);
    EXPECT_EQ(f.controller.currentCursor(), CanvasCursor::arrow());
}

// One canvas carries the selection through all the steps: a click selects, a shift-click adds, a
// click on empty canvas clears, and a marquee selects again.
TEST(CanvasSelectTool, ClicksAndMarqueeSelect) {
    CanvasFixture f({rectangle("a", 100, 100, 100, 100), rectangle("b", 300, 100, 100, 100)});
    // The rectangles are hollow: their outlines take the clicks.
    f.press(100, 150);
    f.release(100, 150);
    EXPECT_EQ(f.session().selectedIDs(), EditorTest::ids({"a"}));
    f.press(300, 150, GestureModifiers::shift());
    f.release(300, 150, GestureModifiers::shift());
    EXPECT_EQ(f.session().selectedIDs(), EditorTest::ids({"a", "b"}));
    f.press(600, 500);
    f.release(600, 500);
    EXPECT_TRUE(f.session().selectedIDs().empty());
    // The marquee from (50, 50) to (450, 250) encloses both squares, which span x 100 to 200 and
    // 300 to 400. It starts on empty canvas, so the press doesn't pick up a shape.
    f.press(50, 50);
    f.drag(250, 150);
    f.drag(450, 250);
    EXPECT_TRUE(f.controller.projection().marquee().has_value());
    f.release(450, 250);
    EXPECT_FALSE(f.controller.projection().marquee().has_value());
    EXPECT_EQ(f.session().selectedIDs(), EditorTest::ids({"a", "b"}));
    // Selecting isn't an edit and must not add undo steps.
    EXPECT_EQ(undoCount(f.store()), 0);
}

// Each gesture sends two drags, and the undo count of one shows that intermediate moves are
// previews and the release commits once. Duplicating is the one row that ends with two elements.
TEST(CanvasSelectTool, TransformsCommitOneNamedStep) {
    struct Case {
        const char* label;
        double pressX, pressY, toX, toY;
        GestureModifiers modifiers;
        std::string undo;
        std::size_t elementCount;
        bool selectedFirst;
    };
    // A press on an unselected outline selects and drags it; the selected one shows handles there.
    const Case cases[] = {
        {"move the outline", 100, 150, 140, 170, {}, "Move", 1, false},
        {"option-drag duplicates", 100, 150, 140, 170, GestureModifiers::option(), "Duplicate", 2, false},
        {"drag the right side", 200, 150, 260, 150, {}, "Resize", 1, true},
        {"drag the rotation handle", 150, 76, 250, 150, {}, "Rotate", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanvasFixture f({rectangle("a", 100, 100, 100, 100)});
        if (c.selectedFirst)
            f.session().select(EditorTest::ids({"a"}));
        // The modifiers accompany every event of the gesture, so option is still down when the
        // release decides between moving and duplicating.
        f.press(c.pressX, c.pressY, c.modifiers);
        f.drag((c.pressX + c.toX) / 2, (c.pressY + c.toY) / 2, c.modifiers);
        f.drag(c.toX, c.toY, c.modifiers);
        f.release(c.toX, c.toY, c.modifiers);
        EXPECT_EQ(undoCount(f.store()), 1);
        EXPECT_EQ(undoLabel(f.store()), c.undo);
        EXPECT_EQ(f.store().snapshot().elements.size(), c.elementCount);
    }
}

// The drag ends at (600, 500), well away from the pressed handle, so the cursor there has to come
// from the running gesture. After the release it is chosen by position again, and no handle lies
// under the pointer.
TEST(CanvasSelectTool, DraggedHandlesKeepTheirCursorUntilTheRelease) {
    struct Case {
        const char* label;
        double pressX, pressY;
        CanvasCursor cursor;
    };
    const Case cases[] = {
        {"rotation handle", 150, 76, CanvasCursor::rotation()},
        {"bottom side", 150, 200, CanvasCursor::resize(SemanticResizeDirection::south)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanvasFixture f({rectangle("a", 100, 100, 100, 100)});
        f.session().select(EditorTest::ids({"a"}));
        f.press(c.pressX, c.pressY);
        f.drag(c.pressX + 30, c.pressY + 60);
        f.drag(600, 500);
        EXPECT_EQ(f.controller.currentCursor(), c.cursor);
        f.release(600, 500);
        EXPECT_EQ(f.controller.currentCursor(), CanvasCursor::arrow());
    }
}

// The press selects and starts moving in one go, so a preview exists without a prior click.
// Deactivating drops it, and the later release is never needed to end the move.
TEST(CanvasSelectTool, DeactivationCancelsARunningMove) {
    CanvasFixture f({rectangle("a", 100, 100, 100, 100)});
    f.press(100, 150);
    f.drag(150, 200);
    ASSERT_TRUE(f.store().gesturePreview().has_value());
    EXPECT_EQ(f.controller.deactivate(), EditorCanvasDeactivationOutcome::cancelled());
    EXPECT_FALSE(f.store().gesturePreview().has_value());
    EXPECT_EQ(undoCount(f.store()), 0);
}

} // namespace

} // namespace vantiro
