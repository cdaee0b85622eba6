/*
 * Sends presses, drags and releases through the harness and checks how the selection gesture
 * session turns them into selections, marquees, moves, duplicates, resizes and rotations. During a
 * transform the changes live in the store's preview; the release commits them as one undo step,
 * while a call to cancel drops them. The tests therefore look at the preview, phase and selection
 * in mid-gesture, and at the committed elements and undo history afterwards.
 */
#include "DrawEditor/SelectTool/SelectionGestureSession.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/LinearEditTestSupport.hpp"
#include "tests/DrawEditor/SelectTool/SelectToolTestSupport.hpp"

#include <gtest/gtest.h>

using namespace vantiro;
using namespace EditorTest;

namespace {
const GestureModifiers shift = GestureModifiers::shift();
const GestureModifiers option = GestureModifiers::option();
const GestureModifiers command = GestureModifiers::command();

// Three unfilled rectangles (a press lands on their outlines); b and c are grouped. A press at (100, 75)
// lands on a's right side, clear of every handle of any selection of them.
std::vector<Element> threeShapes() {
    return {rectangle("a", 0, 0, 100, 100), rectangle("b", 200, 0, 100, 50, grouped({"g"})),
            rectangle("c", 400, 0, 100, 50, grouped({"g"}))};
}

Point originOf(const Element& element) {
    return element.common().geometry.frame.origin();
}
} // namespace

// The steps share one harness, so the selection left by one is where the next begins and their
// order matters. Adding and removing with shift happens on the press; collapsing to one element
// and emptying the selection wait for the release, when the press is known to be a click.
TEST(SelectionGestureSession, ClicksSelectToggleAndCollapseOnRelease) {
    SelectToolHarness tool(threeShapes());
    struct Step {
        const char* label;
        double x, y;
        GestureModifiers modifiers;
        // Selections expected at the two moments; they differ where the change is held back until
        // the release.
        std::unordered_set<ElementID> afterPress, afterRelease;
    };
    // (300, 25) is b's right side, inside the frame of any selection holding b and c.
    const Step steps[] = {
        {"a click selects the element", 100, 75, {}, ids({"a"}), ids({"a"})},
        {"a click on a member selects its group", 300, 25, {}, ids({"b", "c"}), ids({"b", "c"})},
        {"shift adds an element", 100, 75, shift, ids({"a", "b", "c"}), ids({"a", "b", "c"})},
        {"a press on a selected element keeps the selection until the release",
         100,
         75,
         {},
         ids({"a", "b", "c"}),
         ids({"a"})},
        {"shift on an unselected member adds its group", 300, 25, shift, ids({"a", "b", "c"}),
         ids({"a", "b", "c"})},
        {"shift on a member of a selected group removes the group", 300, 25, shift, ids({"a"}), ids({"a"})},
        {"a click on empty canvas empties the selection, shift or not", 600, 300, shift, ids({"a"}), ids({})},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        ASSERT_TRUE(tool.press(step.x, step.y, step.modifiers));
        EXPECT_EQ(tool.selected(), step.afterPress);
        // One point of travel is under the drag threshold, so the release still counts as a click.
        tool.release(step.x + 1, step.y, step.modifiers);
        EXPECT_EQ(tool.selected(), step.afterRelease);
        EXPECT_EQ(tool.gesture.phase(), SelectionGesturePhase::finalized);
    }
    // Changes of selection leave no undo step.
    EXPECT_EQ(tool.undoCount(), 0);
}

// The marquee from (150, -20) to (520, 80) encloses b and c, while a ends at x = 100 and stays
// outside. The press lands on empty canvas, and a is still the selection to go back to on cancel.
TEST(SelectionGestureSession, MarqueeReplacesTheSelectionAndCancelRestoresThePress) {
    SelectToolHarness tool(threeShapes());
    tool.select({"a"});
    ASSERT_TRUE(tool.press(150, -20));
    tool.drag(153, -20);
    EXPECT_EQ(tool.gesture.phase(), SelectionGesturePhase::pointing) << "3 view points are still a click";
    tool.drag(520, 80);
    EXPECT_EQ(tool.gesture.phase(), SelectionGesturePhase::marquee);
    EXPECT_EQ(tool.selected(), ids({"b", "c"})) << "the marquee's selection replaces the earlier one";
    ASSERT_TRUE(tool.gesture.marquee());
    EXPECT_TRUE(tool.gesture.cancel());
    EXPECT_EQ(tool.selected(), ids({"a"}));
    EXPECT_EQ(tool.gesture.phase(), SelectionGesturePhase::cancelled);
    EXPECT_EQ(tool.marquees.back(), std::nullopt);

    // The same drag, ended by a release this time: the new selection stays and the marquee is
    // cleared.
    tool.press(150, -20);
    tool.drag(520, 80);
    tool.release(520, 80);
    EXPECT_EQ(tool.selected(), ids({"b", "c"}));
    EXPECT_EQ(tool.gesture.phase(), SelectionGesturePhase::finalized);
    EXPECT_FALSE(tool.gesture.marquee());
}

// The grabbed corner is what snaps, not the distance moved: (3, 4) + (12, 7) = (15, 11) goes to
// (20, 20), a real move of (17, 16). Snapping the distance instead would leave the corner off the
// grid.
TEST(SelectionGestureSession, MoveLandsTheGrabbedCornerOnTheGridAsOneUndoStep) {
    struct Case {
        const char* label;
        GestureModifiers modifiers;
        bool snapping;
        double x, y;
    };
    const Case cases[] = {
        {"the anchor (3, 4) moved by (12, 7) snaps to (20, 20)", {}, true, 20, 20},
        {"command suspends snapping", command, true, 15, 11},
        {"snapping off", {}, false, 15, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SelectToolHarness tool({rectangle("r", 3, 4, 50, 30)}, c.snapping);
        const Element before = tool.committed("r");
        tool.dragFromTo(10, 10, 22, 17, c.modifiers);
        EXPECT_EQ(originOf(tool.committed("r")), point(c.x, c.y));
        EXPECT_EQ(tool.undoLabel(), "Move");
        EXPECT_EQ(tool.undoCount(), 1);
        EXPECT_EQ(tool.selected(), ids({"r"}));
        // One undo has to bring back the starting geometry, so the drafts made during the drag
        // must not add steps of their own.
        ASSERT_TRUE(tool.store->undo());
        EXPECT_EQ(tool.committed("r").common().geometry, before.common().geometry);
    }
}

// Command is read again while the move runs, whereas option is taken as the move starts.
TEST(SelectionGestureSession, CommandFollowsTheKeyboardDuringAMoveWhileOptionStaysLatched) {
    SelectToolHarness tool({rectangle("r", 3, 4, 50, 30)}, true);
    tool.press(10, 10);
    tool.drag(22, 17);
    ASSERT_TRUE(tool.store->gesturePreview());
    EXPECT_EQ(originOf(tool.store->gesturePreview()->states.front().element), point(20, 20));
    // The pointer does not move here. The session drafts again at its last point, (22, 17), under
    // the new modifiers, which gives the unsnapped (15, 11).
    tool.gesture.updateModifiers(command | option);
    EXPECT_EQ(originOf(tool.store->gesturePreview()->states.front().element), point(15, 11));
    EXPECT_FALSE(tool.gesture.isDuplicating()) << "option pressed after the start does not duplicate";
    tool.release(22, 17, command | option);
    EXPECT_EQ(tool.undoLabel(), "Move");
    EXPECT_EQ(tool.store->snapshot().elements.size(), 1u);
}

TEST(SelectionGestureSession, BoundArrowsFollowTheirShapeAndAnArrowMovedAloneKeepsOrDropsItsBinding) {
    // The arrow's end at (100, 50) is the middle of the shape's left side, and the two elements
    // refer to one another.
    const Element target = namingArrow(rectangle("r", 100, 0, 100, 100), "a");
    const Element arrow =
        arrowBetween("a", point(0, 50), point(100, 50), std::nullopt, orbitBinding("r", 0.0, 0.5));
    {
        SelectToolHarness tool({target, arrow});
        // The press is on the shape's top side, so the shape is what is dragged; the arrow's bound
        // end starts at x = 100 and has to follow.
        tool.dragFromTo(150, 0, 190, 0);
        EXPECT_EQ(originOf(tool.committed("r")), point(140, 0));
        const std::vector<Point> ends = linearEnds(tool.committed("a"));
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_GT(ends[1].x.value(), 130.0) << "the bound end follows through the store's repair";
    }
    struct Case {
        const char* label;
        double dx;
        bool keeps;
    };
    // What counts is where the bound end lands after half the move: 100 + 20 = 120 is within the
    // shape's span of 100 to 200 and keeps the binding, while 100 - 20 = 80 is outside and drops
    // it.
    const Case cases[] = {{"half the move still lands on the shape", 40, true},
                          {"half the move leaves the shape", -40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SelectToolHarness tool({target, arrow});
        tool.dragFromTo(50, 50, 50 + c.dx, 50);
        EXPECT_EQ(tool.undoLabel(), "Move");
        EXPECT_EQ(tool.committed("a").kind().asLinear()->endBinding().has_value(), c.keeps);
    }
}

// Two elements become four, the shape and its label each gaining a copy, and the whole duplication
// is one undo step.
TEST(SelectionGestureSession, OptionDragDuplicatesWithLabelsAndSelectsTheCopies) {
    const Element box = naming(rectangle("box", 0, 0, 60, 40), "L");
    SelectToolHarness tool({box, label("L", "box")});
    tool.press(0, 20, option);
    tool.drag(100, 20, option);
    ASSERT_TRUE(tool.gesture.isDuplicating());
    ASSERT_EQ(tool.selected().size(), 1u) << "the copy of the shape, not of its label";
    EXPECT_FALSE(tool.selected().contains(id("box")));
    tool.release(100, 20, option);
    EXPECT_EQ(tool.undoLabel(), "Duplicate");
    EXPECT_EQ(tool.undoCount(), 1);
    const SceneSnapshot after = tool.store->snapshot();
    ASSERT_EQ(after.elements.size(), 4u);
    int labels = 0;
    // Finds text other than the original label. Its container must be the selected copy; a label
    // copied without relinking would still name the original box.
    for (const Element& element : after.elements)
        if (const TextElement* text = element.kind().asText(); text && !(element.id() == id("L"))) {
            ++labels;
            ASSERT_TRUE(text->containerID());
            EXPECT_TRUE(tool.selected().contains(*text->containerID())) << "the copied label names the copy";
        }
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(originOf(tool.committed("box")), point(0, 0)) << "the original stays";

    // The copy's left side now stands at x = 100, so this press starts a duplication of the copy.
    // Cancelling has to leave the four committed elements and the single undo step.
    tool.press(100, 20, option);
    tool.drag(150, 20, option);
    EXPECT_TRUE(tool.gesture.cancel());
    EXPECT_EQ(tool.store->snapshot().elements.size(), 4u) << "cancelling drops the copies";
    EXPECT_EQ(tool.undoCount(), 1);
}

// The handle in effect can change during the drag, and the affordance reported to the canvas has
// to change with it, then clear on release.
TEST(SelectionGestureSession, ResizeFollowsTheEffectiveHandleAndCommitsOneStep) {
    SelectToolHarness tool({rectangle("r", 0, 0, 100, 50)});
    tool.select({"r"});
    // This is the middle of the right side. The handle is there because r was selected before the
    // press.
    ASSERT_TRUE(tool.press(100, 25));
    ASSERT_TRUE(tool.gesture.pressedSelectionHandle());
    EXPECT_EQ(tool.gesture.activeResizeHandle(), SelectionBoxHandleKind::right);
    // A travel of -130 takes the right side from 100 to -30, past the left side at 0, which leaves
    // a width of 30.
    tool.drag(-30, 25);
    EXPECT_TRUE(tool.gesture.isResizing());
    EXPECT_EQ(tool.gesture.activeResizeHandle(), SelectionBoxHandleKind::left)
        << "dragged across the left side";
    ASSERT_TRUE(tool.gesture.activeTransformAffordance());
    EXPECT_EQ(tool.gesture.activeTransformAffordance()->handle,
              SelectionPressedHandle::box(SelectionBoxHandleKind::left));
    tool.release(-30, 25);
    EXPECT_EQ(tool.committed("r").common().geometry.frame, *Rect::make(-30, 0, 30, 50));
    EXPECT_EQ(tool.undoLabel(), "Resize");
    EXPECT_EQ(tool.gesture.activeTransformAffordance(), std::nullopt);
}

TEST(SelectionGestureSession, RotationTurnsAboutTheCentreAndSnapsOnShift) {
    SelectToolHarness tool({rectangle("r", 0, 0, 100, 100)});
    tool.select({"r"});
    // The rotation handle stands 24 view points above the top side's middle.
    ASSERT_TRUE(tool.press(50, -24));
    ASSERT_TRUE(tool.gesture.isRotationPressed());
    // About the centre (50, 50) the pointer goes from straight up to the offset (100, -5), a sweep
    // of about 87.1°, which shift snaps to 90°.
    tool.drag(150, 45, shift);
    tool.release(150, 45, shift);
    EXPECT_EQ(tool.undoLabel(), "Rotate");
    EXPECT_NEAR(tool.committed("r").common().geometry.angle.radians().value(), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(tool.selected(), ids({"r"}));
}

TEST(SelectionGestureSession, RefusedStartsCancelOrStayInert) {
    {
        SCOPED_TRACE("a handle drag that cannot start cancels, the selection of the press kept");
        // The last argument leaves out transform support, so the press finds the bottom right
        // handle but the drag has nothing to start.
        SelectToolHarness tool({rectangle("r", 0, 0, 100, 100)}, false, false);
        tool.select({"r"});
        tool.press(100, 100);
        tool.drag(150, 150);
        EXPECT_EQ(tool.gesture.phase(), SelectionGesturePhase::cancelled);
        EXPECT_EQ(tool.selected(), ids({"r"}));
    }
    {
        SCOPED_TRACE("a body drag without transform support does nothing");
        SelectToolHarness tool({rectangle("r", 0, 0, 100, 100)}, false, false);
        // Nothing is selected beforehand: the press on the left side selects r, and that selection
        // outlasts the drag.
        tool.dragFromTo(0, 50, 80, 50);
        EXPECT_EQ(tool.undoCount(), 0);
        EXPECT_EQ(tool.selected(), ids({"r"}));
    }
    {
        SCOPED_TRACE("shift-click on a selected element then a drag moves nothing");
        SelectToolHarness tool(threeShapes());
        tool.select({"b", "c"});
        // The press itself removes the whole group, so no element is left selected for the drag to
        // move.
        tool.press(300, 25, shift);
        tool.drag(360, 25, shift);
        tool.release(360, 25, shift);
        EXPECT_EQ(tool.undoCount(), 0);
        EXPECT_TRUE(tool.selected().empty());
    }
}

TEST(SelectionGestureSession, APressWhileAGestureRunsCancelsIt) {
    SelectToolHarness tool({rectangle("r", 0, 0, 100, 50)});
    tool.press(0, 25);
    tool.drag(60, 25);
    ASSERT_TRUE(tool.store->gesturePreview());
    // No release came before this press. The harness builds the handle layout while the first
    // drag's preview still shows r moved 60 to the right, and (300, 300) is well clear of it.
    tool.press(300, 300);
    EXPECT_FALSE(tool.store->gesturePreview());
    EXPECT_EQ(originOf(tool.committed("r")), point(0, 0));
    EXPECT_TRUE(tool.selected().empty()) << "the earlier press's selection came back, then the empty press";
}
