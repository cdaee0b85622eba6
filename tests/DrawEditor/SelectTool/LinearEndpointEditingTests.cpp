/*
 * Drags one end of an arrow or line and checks where it lands, what it binds to and what happens
 * to the label. A provider is made from a snapshot of the harness's store; a test then either
 * calls draft() directly to look at a single result, or hands the provider to the gesture session,
 * which writes to the store and the undo history. The provider remembers its current target
 * between drafts, so the order of draft calls within one drag matters.
 */
#include "DrawEditor/SelectTool/LinearEndpointDraftProvider.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "tests/DrawEditor/BoundText/TextLayoutTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Gestures/GestureTestSupport.hpp"
#include "tests/DrawEditor/Handles/LinearEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vantiro;
using namespace EditorTest;

namespace {

// A box on the left and an oval on the right; arrow "a" has its start bound to the oval's left side
// midpoint and its free end at (150, 200).
std::vector<Element> endpointEditScene() {
    // The binding's fractions are measured in the oval's frame: 300 + 0.0 × 100 = 300 and 0 + 0.5
    // × 100 = 50, which is exactly the arrow's first point. Keep both in step when moving the
    // oval.
    return {rectangle("box", 0, 0, 100, 100), namingArrow(ellipseShape("oval", 300, 0, 100, 100), "a"),
            arrowBetween("a", point(300, 50), point(150, 200), orbitBinding("oval", 0.0, 0.5))};
}

// The identifier must exist in the scene, because the lookup is dereferenced without a check.
// Returning the element by value lets it outlive the temporary linkage.
Element endpointEditElement(const EditorStore& store, const char* identifier) {
    return *SnapshotLinkage(store.snapshot()).element(id(identifier));
}

// Precondition: the element is an arrow or a line, since the result of asLinear() is dereferenced
// unchecked.
LinearElement endpointEditLine(const EditorStore& store, const char* identifier) {
    return *endpointEditElement(store, identifier).kind().asLinear();
}

// The element, the snapshot and the binding context all come from one reading of the store, so the
// dragged end and its possible targets belong to the same state. With binds set to false the
// context stays empty and the end cannot attach to a shape.
std::unique_ptr<LinearEndpointDraftProvider>
endpointEditProvider(GestureHarness& harness, const char* element, LinearEndpoint endpoint,
                     std::shared_ptr<const TextLayoutProducing> engine, bool binds = true) {
    const SceneSnapshot snapshot = harness.store->snapshot();
    std::optional<ArrowBindingDraftContext> context;
    if (binds)
        context = ArrowBindingDraftContext{snapshot, harness.transform};
    return LinearEndpointDraftProvider::make(id(element), endpoint, snapshot, harness.store->providers(),
                                             std::move(engine), harness.snapContext(), std::move(context));
}

// Runs a press, one move and a release within 0.02 seconds. The timing matters: (150, 200) to (60,
// 60) is about 166 units in 0.01 seconds, fast enough for the end to bind at the box's centre. The
// session takes the provider over, so callers must read from it beforehand.
void endpointEditDrag(GestureHarness& harness, std::unique_ptr<LinearEndpointDraftProvider> provider,
                      Point from, Point to, GestureModifiers modifiers = {}) {
    harness.session.begin(std::move(provider), from, harness.transform, modifiers, 0.0);
    harness.move(to.x.value(), to.y.value(), modifiers, 0.01);
    harness.release(to.x.value(), to.y.value(), modifiers, 0.02);
}

} // namespace

TEST(LinearEndpointEditing, DraggingAnEndRebindsOrUnbindsItWhileTheOtherKeepsItsBinding) {
    GestureHarness harness(endpointEditScene());
    const auto engine = fixedAdvanceLayout();

    // Dragged fast onto the box: bound imprecisely at its centre; the oval binding stays.
    auto onto = endpointEditProvider(harness, "a", LinearEndpoint::end, engine);
    ASSERT_TRUE(onto);
    EXPECT_EQ(onto->label(), "Edit Arrow");
    endpointEditDrag(harness, std::move(onto), point(150, 200), point(60, 60));
    ASSERT_TRUE(harness.store->historyState().undo);
    EXPECT_EQ(harness.store->historyState().undo->label, "Edit Arrow");
    const LinearElement bound = endpointEditLine(*harness.store, "a");
    ASSERT_TRUE(bound.endBinding());
    // (0.5, 0.5) of the box is its centre (50, 50), although the pointer was released at (60, 60).
    EXPECT_EQ(*bound.endBinding(), orbitBinding("box", 0.5, 0.5));
    EXPECT_EQ(bound.startBinding(), orbitBinding("oval", 0.0, 0.5));
    ASSERT_FALSE(harness.targetsHeard.empty());
    ASSERT_TRUE(harness.targetsHeard.front());
    EXPECT_EQ(harness.targetsHeard.front()->target, id("box"));
    // The store wrote the box's back-reference.
    const auto boxBound = endpointEditElement(*harness.store, "box").common().relationships.boundElements;
    ASSERT_TRUE(boxBound);
    EXPECT_EQ(boxBound->front().id, id("a"));

    // The next drag of that end starts at its anchor, the box's centre, and off the box unbinds it: the end
    // lands on the grid point the anchor was moved to.
    auto off = endpointEditProvider(harness, "a", LinearEndpoint::end, engine);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->baselineEndpoints().end, point(50, 50));
    endpointEditDrag(harness, std::move(off), point(50, 50), point(141, 253));
    const Element unbound = endpointEditElement(*harness.store, "a");
    EXPECT_FALSE(unbound.kind().asLinear()->endBinding());
    EXPECT_EQ(unbound.kind().asLinear()->startBinding(), orbitBinding("oval", 0.0, 0.5));
    // The grid step is 20: 141 goes down to 140 and 253 goes up to 260.
    EXPECT_EQ(linearEnds(unbound)[1], point(140, 260));
    // Each drag adds a single undo step, which covers the moved end together with its changed
    // binding.
    EXPECT_EQ(harness.store->historyState().undoCount, 2);
}

TEST(LinearEndpointEditing, ShiftTurnsAboutTheFixedEndAndCommandSuspendsSnapAndBinding) {
    // A line from (0, 0) to (100, 0), and a box the end could bind to.
    const std::vector<Element> scene{rectangle("box", 80, 20, 100, 100),
                                     arrowBetween("l", point(0, 0), point(100, 0), {}, {}, true)};
    struct Case {
        const char* label;
        double x, y;
        GestureModifiers modifiers;
        Point end;
    };
    // About 107.7, so at 15° the expected end is near (104.03, 27.88). The drawn direction of
    // 21.8° is closer to 15° than to 30°.
    const double turnedLength = std::hypot(100.0, 40.0);
    const Case cases[] = {
        // (100, 33) snaps to (100, 40), whose direction 21.8° turns to 15°, its length kept.
        {"shift", 100, 33, GestureModifiers::shift(),
         point(turnedLength * std::cos(std::numbers::pi / 12),
               turnedLength * std::sin(std::numbers::pi / 12))},
        {"grid", 103, 7, {}, point(100, 0)},
        {"command follows the pointer", 103, 7, GestureModifiers::command(), point(103, 7)},
        {"command over the box", 120, 60, GestureModifiers::command(), point(120, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GestureHarness harness(scene);
        // Made without a binding context, so even the case at (120, 60), which lies inside the
        // box, tests only where the end lands.
        auto provider = endpointEditProvider(harness, "l", LinearEndpoint::end, fixedAdvanceLayout(), false);
        ASSERT_TRUE(provider);
        EXPECT_EQ(provider->label(), "Edit Line");
        const auto states = provider->draft(point(100, 0), point(c.x, c.y), c.modifiers, 0.0);
        ASSERT_TRUE(states);
        ASSERT_EQ(states->size(), 1u);
        const std::vector<Point> ends = linearEnds(states->front().element);
        EXPECT_EQ(ends[0], point(0, 0));
        EXPECT_NEAR(ends[1].x.value(), c.end.x.value(), 1e-9);
        EXPECT_NEAR(ends[1].y.value(), c.end.y.value(), 1e-9);
        EXPECT_FALSE(states->front().element.kind().asLinear()->endBinding());
    }

    // An arrow's end bound to the box ignores shift; with command it neither binds nor snaps.
    GestureHarness harness(
        {rectangle("box", 80, 20, 100, 100), arrowBetween("a", point(0, 0), point(100, 0))});
    auto bindable = endpointEditProvider(harness, "a", LinearEndpoint::end, fixedAdvanceLayout());
    // The grid would pull the end to (140, 60) and shift would turn it to a multiple of 15°; a
    // bound end does neither and stays at (133, 61).
    const auto overBox = bindable->draft(point(100, 0), point(133, 61), GestureModifiers::shift(), 0.0);
    ASSERT_TRUE(overBox);
    EXPECT_TRUE(overBox->front().element.kind().asLinear()->endBinding());
    EXPECT_EQ(linearEnds(overBox->front().element)[1], point(133, 61));
    // Drafting again with the same provider shows that command also clears the remembered target;
    // otherwise arrowTargetState() would still report the box from the draft before.
    const auto commanded = bindable->draft(point(100, 0), point(133, 61), GestureModifiers::command(), 0.1);
    ASSERT_TRUE(commanded);
    EXPECT_FALSE(commanded->front().element.kind().asLinear()->endBinding());
    EXPECT_FALSE(bindable->arrowTargetState());
    // Back over the box within the same drag, the end binds again.
    const auto back = bindable->draft(point(100, 0), point(133, 61), {}, 0.2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->front().element.kind().asLinear()->endBinding()->elementID, id("box"));
}

TEST(LinearEndpointEditing, TheLabelIsLaidOutAgainOrPutBackInPlace) {
    const std::vector<Element> scene{naming(arrowBetween("a", point(0, 0), point(200, 0)), "t"),
                                     label("t", "a")};
    struct Case {
        const char* label;
        bool failsMeasuring;
        Rect frame;
        std::string text;
    };
    // Moving the end from (200, 0) to (200, 100) puts the midpoint at (100, 50). A 50 × 25 label
    // then starts at (100 − 25, 50 − 12.5) = (75, 37.5), and a 40 × 20 label at (80, 40).
    const Case cases[] = {
        // "Label" is 50 × 25 in the fixed layout, centred on the new midpoint (100, 50).
        {"laid out", false, *Rect::make(75, 37.5, 50, 25), "Label"},
        // The layout fails: the label keeps its 40 × 20 and is centred by the placement rule.
        {"placed", true, *Rect::make(80, 40, 40, 20), "Label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GestureHarness harness(scene);
        auto engine = fixedAdvanceLayout();
        // A failed measurement must not cancel the drag: the arrow's end is expected at (200, 100)
        // in both cases.
        engine->failsMeasuring = c.failsMeasuring;
        auto provider = endpointEditProvider(harness, "a", LinearEndpoint::end, engine);
        ASSERT_TRUE(provider);
        ASSERT_EQ(provider->targets().size(), 2u);
        // The label is a target of the gesture as well, listed after its arrow, because dragging
        // the end changes both elements.
        EXPECT_EQ(provider->targets()[1], GestureTarget::existing(id("t")));
        endpointEditDrag(harness, std::move(provider), point(200, 0), point(200, 100));
        const Element moved = endpointEditElement(*harness.store, "t");
        EXPECT_EQ(moved.common().geometry.frame, c.frame);
        EXPECT_EQ(moved.kind().asText()->text(), c.text);
        EXPECT_EQ(linearEnds(endpointEditElement(*harness.store, "a"))[1], point(200, 100));
    }
}

TEST(LinearEndpointEditing, AnErrorEndsTheGestureWithTheDrawingUnchanged) {
    GestureHarness harness(endpointEditScene());
    const SceneSnapshot before = harness.store->snapshot();
    // This provider only supplies valid parts. The one built from them below differs in its snap
    // context, so the failure can be put down to the missing lattice.
    auto provider = endpointEditProvider(harness, "a", LinearEndpoint::end, fixedAdvanceLayout(), false);
    // A snap context without a lattice fails the first draft.
    auto failing = std::make_unique<LinearEndpointDraftProvider>(
        provider->label(), provider->baseline(), provider->endpoint(), provider->boundLabel(),
        harness.store->providers(), fixedAdvanceLayout(), provider->baselineEndpoints(),
        GridSnapContext::unavailable(), std::nullopt, provider->oppositeBinding());
    endpointEditDrag(harness, std::move(failing), point(150, 200), point(60, 60));
    // The drag helper still sends a release after the failed move. The gesture has to stay
    // cancelled, add no undo step and leave the store free for another gesture.
    EXPECT_EQ(harness.session.phase(), GesturePhase::cancelled);
    EXPECT_EQ(harness.store->snapshot(), before);
    EXPECT_EQ(harness.store->historyState().undoCount, 0);
    EXPECT_FALSE(harness.store->hasActiveGesture());
}
