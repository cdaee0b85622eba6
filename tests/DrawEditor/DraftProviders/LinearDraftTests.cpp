/*
 * Drives the line and arrow drawing tools through whole press, move and release gestures, then
 * tests the parts behind them directly. GestureHarness feeds points, modifiers and times to a
 * session; the tests read back its previews, added elements and published arrow targets. Sample
 * times matter, because speed and dwell decide whether an arrow's end binds imprecisely to a
 * shape's centre or precisely near the pointer. The later tests cover target lookup and snap
 * radii, laying a preview over the committed scene, and which provider each tool gets.
 */
#include "DrawEditor/DraftProviders/DrawingProviderFactory.hpp"
#include "DrawEditor/DraftProviders/GenericShapeDraftProvider.hpp"
#include "DrawEditor/DraftProviders/LinearDraftProvider.hpp"
#include "DrawEditor/Gestures/ArrowBindingOverlays.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Gestures/GestureTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vantiro;
using namespace EditorTest;

namespace {

const GestureModifiers linearShift = GestureModifiers::shift();
const GestureModifiers linearOption = GestureModifiers::option();
const GestureModifiers linearCommand = GestureModifiers::command();

// A box on the left, an oval on the right; arrows go from one to the other.
std::vector<Element> linearScene() {
    // Both frames are 100 by 100, so a point over the oval becomes the fraction ((x - 300) / 100,
    // y / 100): (330, 30) gives (0.3, 0.3). The gap from x = 100 to 300 lets a drag cross empty
    // canvas.
    return {rectangle("box", 0, 0, 100, 100), ellipseShape("oval", 300, 0, 100, 100)};
}

// The element must be a line or an arrow, since the result of asLinear() is dereferenced at once.
// Use the returned reference only while the element is alive.
const LinearElement& linearPayload(const Element& element) {
    return *element.kind().asLinear();
}

// fx and fy are fractions of the target's frame, not canvas units: (0, 0.5) is the middle of its
// left side.
ArrowTargetState linearTarget(const char* target, double fx, double fy, ArrowAnchorSnap snap, bool precise) {
    return ArrowTargetState{id(target), point(fx, fy), snap, precise};
}

// Fractions and anchors go through floating-point arithmetic, so each coordinate may be off by up
// to 1e-9.
void expectNearPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x.value(), expected.x.value(), 1e-9);
    EXPECT_NEAR(actual.y.value(), expected.y.value(), 1e-9);
}

} // namespace

// Each case presses in the box, enters the oval fast and then earns precision. The count of
// published targets also proves that samples which leave the target as it was, such as (200, 50)
// over empty canvas, are not announced.
TEST(LinearDraft, ArrowBindsBothEndsAndEarnsPrecisionBySpeedOrDwell) {
    struct Case {
        const char* label;
        // The samples after the press at (50, 50) at 0 s: view point and seconds.
        std::vector<std::tuple<double, double, double>> samples;
        std::vector<ArrowTargetState> heard;
    };
    // In the first case the entry covers 150 units in 0.01 s, but the next sample only about 28
    // units in 0.18 s, which counts as slow. In the second, the last stretch covers about 73 units
    // in 0.145 s, still fast, so precision comes from the time since entering the oval: 0.345 -
    // 0.02 = 0.325 s, just past 0.32. In the third, (305, 52) lies about 5.4 units from the left
    // midpoint (300, 50) and is pulled onto it.
    const Case cases[] = {
        {"fast entry is imprecise, a slow sample makes it precise",
         {{200, 50, 0.01}, {350, 50, 0.02}, {330, 30, 0.2}},
         {linearTarget("oval", 0.5, 0.5, ArrowAnchorSnap::center, false),
          linearTarget("oval", 0.3, 0.3, ArrowAnchorSnap::pointer, true)}},
        {"fast samples that dwell 0.32 s become precise",
         {{200, 50, 0.01}, {350, 50, 0.02}, {390, 50, 0.2}, {320, 30, 0.345}},
         {linearTarget("oval", 0.5, 0.5, ArrowAnchorSnap::center, false),
          linearTarget("oval", 0.2, 0.3, ArrowAnchorSnap::pointer, true)}},
        {"near a side midpoint snaps to it",
         {{350, 50, 0.02}, {305, 52, 0.4}},
         {linearTarget("oval", 0.5, 0.5, ArrowAnchorSnap::center, false),
          linearTarget("oval", 0.0, 0.5, ArrowAnchorSnap::sideMidpoint, true)}},
        {"near the centre snaps to it",
         {{350, 50, 0.02}, {352, 48, 0.2}},
         {linearTarget("oval", 0.5, 0.5, ArrowAnchorSnap::center, false),
          linearTarget("oval", 0.5, 0.5, ArrowAnchorSnap::center, true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GestureHarness harness(linearScene());
        harness.press(ToolID::arrow, 50, 50, {}, 0.0);
        for (const auto& [x, y, seconds] : c.samples)
            harness.move(x, y, {}, seconds);
        const auto& [lastX, lastY, lastSeconds] = c.samples.back();
        harness.release(lastX, lastY, {}, lastSeconds);

        // The extra entry is the empty target published when the gesture ends. The assert also
        // guards the indexing below.
        ASSERT_EQ(harness.targetsHeard.size(), c.heard.size() + 1);
        for (std::size_t index = 0; index < c.heard.size(); ++index) {
            const ArrowTargetState& heard = *harness.targetsHeard[index];
            EXPECT_EQ(heard.target, c.heard[index].target);
            EXPECT_EQ(heard.snap, c.heard[index].snap);
            EXPECT_EQ(heard.isPrecise, c.heard[index].isPrecise);
            expectNearPoint(heard.fixedPoint, c.heard[index].fixedPoint);
        }
        EXPECT_FALSE(harness.targetsHeard.back());

        ASSERT_EQ(harness.added().size(), 1u);
        // Kept by value, because linear refers into it for the rest of the case.
        const Element arrow = harness.added()[0];
        EXPECT_EQ(harness.store->historyState().undo->label, "Add Arrow");
        const LinearElement& linear = linearPayload(arrow);
        ASSERT_TRUE(linear.startBinding());
        EXPECT_EQ(linear.startBinding()->elementID, id("box"));
        EXPECT_EQ(linear.startBinding()->fixedPoint, point(0.5, 0.5));
        EXPECT_EQ(linear.startBinding()->mode, OpenString{"orbit"});
        EXPECT_FALSE(linear.startBinding()->focus);
        EXPECT_FALSE(linear.startBinding()->gap);
        ASSERT_TRUE(linear.endBinding());
        EXPECT_EQ(linear.endBinding()->elementID, id("oval"));
        expectNearPoint(*linear.endBinding()->fixedPoint, c.heard.back().fixedPoint);
        // The store wrote the back-references: the arrow is validly bound at both ends.
        const auto anchors = ArrowBindingDraftContext::boundAnchorLocations(arrow, harness.store->snapshot());
        EXPECT_EQ(anchors.size(), 2u);
    }
}

TEST(LinearDraft, CommandBlocksBindingAndShiftSnapsOnlyTowardsAnUnboundEnd) {
    GestureHarness blocked(linearScene());
    // The samples are slow and end inside the oval, so place and time alone would bind the arrow;
    // command has to be what prevents it.
    blocked.press(ToolID::arrow, 50, 50, linearCommand, 0.0);
    blocked.move(350, 50, linearCommand, 1.0);
    blocked.move(330, 30, linearCommand, 2.0);
    blocked.release(330, 30, linearCommand, 2.0);
    ASSERT_EQ(blocked.added().size(), 1u);
    EXPECT_FALSE(linearPayload(blocked.added()[0]).startBinding());
    EXPECT_FALSE(linearPayload(blocked.added()[0]).endBinding());
    EXPECT_TRUE(blocked.targetsHeard.empty());
    // None of 50, 330 and 30 is a multiple of 20, so these raw ends show that command also holds
    // off the lattice which the zero-length test below relies on.
    EXPECT_EQ(linearEnds(blocked.added()[0]), (std::vector<Point>{point(50, 50), point(330, 30)}));

    // Shift over the oval does not turn the bound end; the raw pointer stays the end's reference.
    GestureHarness bound(linearScene(), 1.0, false);
    bound.press(ToolID::arrow, 50, 50, linearShift, 0.0);
    // The drag of (280, -20) runs about 4° off the horizontal, so shift would lay it flat if the
    // end were unbound. The target is read before the release, because the release clears it.
    bound.move(330, 30, linearShift, 0.01);
    ASSERT_TRUE(bound.session.arrowTargetState());
    bound.release(330, 30, linearShift, 0.01);
    EXPECT_TRUE(linearPayload(bound.added()[0]).endBinding());
    EXPECT_FALSE(linearPayload(bound.added()[0]).startBinding()->elementID == id("oval"));

    // A line never binds, even over shapes, and publishes no target.
    GestureHarness line(linearScene(), 1.0, false);
    line.press(ToolID::line, 50, 50, {}, 0.0);
    // One second over the oval would be ample dwell for an arrow, so the missing binding comes
    // from the tool itself.
    line.move(330, 30, {}, 1.0);
    line.release(330, 30, {}, 1.0);
    EXPECT_EQ(line.store->historyState().undo->label, "Add Line");
    EXPECT_FALSE(linearPayload(line.added()[0]).startBinding());
    EXPECT_FALSE(linearPayload(line.added()[0]).endBinding());
    EXPECT_TRUE(line.targetsHeard.empty());
    EXPECT_EQ(linearEnds(line.added()[0]), (std::vector<Point>{point(50, 50), point(330, 30)}));
}

TEST(LinearDraft, PointsSnapTo15DegreesAndCentreOnOption) {
    struct Case {
        const char* label;
        GestureModifiers modifiers;
        Point from, to;
        Point start, end;
    };
    const double fifteen = std::numbers::pi / 12.0;
    const double length103 = std::hypot(10.0, 3.0);
    // Shift picks the nearest multiple of 15° and keeps the drag's full length, not its
    // projection. (10, 1) points at about 5.7° and falls to 0° with length √101, about 10.05; (10,
    // 3) points at about 16.7° and falls to 15°; (0.5, 20) points at about 88.6° and becomes
    // straight down. Option takes the press as the middle, so an end at (60, 50) mirrors the start
    // to (40, 50).
    const Case cases[] = {
        {"shift keeps the length along 0°", linearShift, point(0, 0), point(10, 1), point(0, 0),
         point(std::hypot(10.0, 1.0), 0)},
        {"shift turns (10, 3) onto 15°", linearShift, point(0, 0), point(10, 3), point(0, 0),
         point(length103 * std::cos(fifteen), length103 * std::sin(fifteen))},
        {"shift straight down is exact", linearShift, point(5, 5), point(5.5, 25), point(5, 5),
         point(5, 5 + std::hypot(0.5, 20.0))},
        {"option centres the segment", linearOption, point(50, 50), point(60, 50), point(40, 50),
         point(60, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto points = LinearDraftProvider::points(c.modifiers, c.from, c.to);
        ASSERT_TRUE(points);
        expectNearPoint((*points)[0], c.start);
        expectNearPoint((*points)[1], c.end);
    }
    EXPECT_EQ(LinearDraftProvider::points({}, point(3, 3), point(3, 3)).error(),
              LinearDrawingGeometryError::zeroLength);
    // Entry n is the unit direction at n × 15°, with y pointing down, so entry 6 is straight down.
    // The axis entries are compared exactly: std::cos(π / 2) gives about 6e-17 instead of 0, which
    // would tilt a vertical line slightly, so the table has to hold true zeros.
    const auto& table = LinearDraftProvider::angleTable();
    EXPECT_EQ(table[0], std::pair(1.0, 0.0));
    EXPECT_EQ(table[6], std::pair(0.0, 1.0));
    EXPECT_EQ(table[12], std::pair(-1.0, 0.0));
    EXPECT_EQ(table[18], std::pair(0.0, -1.0));
    EXPECT_EQ(table[2], std::pair(std::cos(2 * fifteen), std::sin(2 * fifteen)));
    // atan2 of a direction just below the negative x axis gives −π, which folds into entry 12.
    EXPECT_EQ(*LinearDraftProvider::snappedVector(-10, -0.0, 10), std::pair(-10.0, 0.0));
}

TEST(LinearDraft, ZeroLengthKeepsTheLastPreviewAndTheGestureGoesOn) {
    // The line tool with the lattice at 20: the press at (3, 3) snaps to (0, 0).
    GestureHarness harness({});
    harness.press(ToolID::line, 3, 3);
    // (25, 3) rounds to (20, 0), so the first preview has a length of 20 and is worth keeping.
    harness.move(25, 3);
    const std::optional<GesturePreview> shown = harness.store->gesturePreview();
    ASSERT_TRUE(shown);
    // Back onto the press point's cell: the draft is a zero-length line; the preview stays.
    harness.move(4, 4);
    EXPECT_EQ(harness.session.phase(), GesturePhase::active);
    EXPECT_EQ(harness.store->gesturePreview(), shown);
    // The drag goes on from there.
    harness.move(3, 40);
    EXPECT_EQ(linearEnds(harness.store->gesturePreview()->states.at(0).element),
              (std::vector<Point>{point(0, 0), point(0, 40)}));
    // A release on the press point commits the last preview.
    harness.release(5, 5);
    // (5, 5) also rounds to (0, 0), so the release has no segment of its own; still, exactly one
    // line is added and the gesture finishes once.
    EXPECT_EQ(harness.session.phase(), GesturePhase::finalized);
    ASSERT_EQ(harness.added().size(), 1u);
    EXPECT_EQ(linearEnds(harness.added()[0]), (std::vector<Point>{point(0, 0), point(0, 40)}));
    EXPECT_EQ(harness.finalized.size(), 1u);
    EXPECT_EQ(harness.sink->calls.back(), "commit 1");

    // An arrow whose end was over the oval keeps that target and hint while the line is zero-length.
    GestureHarness arrow({ellipseShape("oval", 300, 0, 100, 100)});
    arrow.press(ToolID::arrow, 43, 43, {}, 0.0);
    arrow.move(350, 50, {}, 0.01);
    const std::optional<ArrowTargetState> target = arrow.session.arrowTargetState();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->target, id("oval"));
    // (41, 44) rounds to (40, 40), as the press at (43, 43) did, so there is again no segment.
    // Session, provider and preview must go on agreeing on the oval; otherwise the hint and the
    // previewed binding would differ.
    arrow.move(41, 44, {}, 0.02);
    EXPECT_EQ(arrow.session.phase(), GesturePhase::active);
    EXPECT_EQ(arrow.session.arrowTargetState(), target);
    const auto* provider = dynamic_cast<const LinearDraftProvider*>(arrow.session.provider());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->arrowTargetState(), target);
    EXPECT_EQ(linearPayload(arrow.store->gesturePreview()->states.at(0).element).endBinding()->elementID,
              id("oval"));
    EXPECT_EQ(arrow.targetsHeard.size(), 1u);
    // Onto empty canvas elsewhere: the target is gone, the preview follows.
    arrow.move(43, 200, {}, 0.03);
    EXPECT_FALSE(arrow.session.arrowTargetState());
    EXPECT_EQ(arrow.targetsHeard.size(), 2u);
    arrow.release(43, 200, {}, 0.03);
    EXPECT_EQ(linearEnds(arrow.added()[0]), (std::vector<Point>{point(40, 40), point(40, 200)}));
}

TEST(ArrowTargetResolver, BindableTargetsAndSnapRadii) {
    // Later elements lie above earlier ones, so "locked" and "gone" would win over "below" if they
    // were not passed over. The label's frame runs from (10, 10) to (50, 30), so (30, 25) lies on
    // both the label and its container.
    const std::vector<Element> elements = {
        rectangle("below", 0, 0, 200, 200),
        naming(rectangle("container", 20, 20, 60, 60), "caption"),
        label("caption", "container"),
        rectangle("locked", 100, 100, 50, 50, lockedShape()),
        rectangle("gone", 150, 0, 40, 40, deletedShape()),
        rectangle("turned", 300, 300, 100, 20, turned(std::numbers::pi / 2)),
    };
    const SceneSnapshot snapshot = snapshotOf(elements);
    struct Case {
        const char* label;
        Point at;
        std::optional<std::string> target;
    };
    // A quarter turn about the centre (350, 310) makes the 100 by 20 frame cover x from 340 to 360
    // and y from 260 to 360. So (350, 262) hits, and (390, 310), which is inside the unturned
    // frame, misses.
    const Case cases[] = {
        {"a label stands for its container", point(30, 25), "container"},
        {"a locked shape is passed over", point(120, 120), "below"},
        {"a deleted shape is passed over", point(160, 10), "below"},
        {"the outline's edge holds", point(200, 200), "below"},
        {"beside a shape is nothing", point(201, 100), std::nullopt},
        {"a turned shape holds what its turn covers", point(350, 262), "turned"},
        {"and not what its frame left", point(390, 310), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Element> found = ArrowTargetResolver::bindableTarget(c.at, snapshot);
        ASSERT_EQ(found.has_value(), c.target.has_value());
        if (found) {
            EXPECT_EQ(found->id(), id(*c.target));
        }
    }

    struct Radius {
        const char* label;
        double width, height, zoom;
        double inside, outside;
    };
    // The radius is measured in scene units and shrinks as the zoom grows, which keeps it the same
    // on screen: 6 units at zoom 1 and 3 at zoom 2 both show as 6. The floor of 4 keeps the snap
    // usable on small shapes.
    const Radius radii[] = {
        {"100 × 40 at zoom 1: 6", 100, 40, 1, 5.9, 6.1},
        {"100 × 40 at zoom 2: 3", 100, 40, 2, 2.9, 3.1},
        {"1000 × 1000 at zoom 1: 24", 1000, 1000, 1, 23.9, 24.1},
        {"10 × 10 at zoom 1: the floor 4", 10, 10, 1, 3.9, 4.1},
    };
    for (const Radius& r : radii) {
        SCOPED_TRACE(r.label);
        const Element shape = rectangle("s", 0, 0, r.width, r.height);
        const Point right = point(r.width, r.height / 2);
        EXPECT_EQ(
            ArrowTargetResolver::sideMidpointSnap(shape, point(r.width - r.inside, r.height / 2), r.zoom),
            point(1, 0.5));
        EXPECT_FALSE(
            ArrowTargetResolver::sideMidpointSnap(shape, point(r.width - r.outside, r.height / 2), r.zoom));
        EXPECT_EQ(ArrowTargetResolver::sideMidpointSnap(shape, right, r.zoom), point(1, 0.5));
    }

    // Within both radii the centre wins; the other end precisely bound to the same shape gives precision at
    // once; command forgets the candidate.
    const SceneSnapshot small = snapshotOf({rectangle("small", 0, 0, 20, 20)});
    // Zoom 0.1 widens the radii in scene units. (18, 10) is 2 from the right midpoint but 8 from
    // the centre, so the nearer anchor loses. Its view point is (18 × 0.1, 10 × 0.1) = (1.8, 1).
    const ViewportTransform far(viewport(0, 0, 0.1), metrics(0, 0, 800, 600));
    ArrowBindingDraftContext context{small, far};
    ElementBinding opposite =
        ArrowBindingDraftContext::binding(linearTarget("small", 0.2, 0.2, ArrowAnchorSnap::pointer, true));
    // The seed carries the other end's precision over, so the first sample at 0.0 s is precise
    // with no slow sample or dwell behind it.
    const ArrowTargetResolver seeded = ArrowTargetResolver::seeded(opposite);
    EXPECT_TRUE(seeded.oppositeIsPrecise);
    const ArrowTargetResolution step = seeded.resolve(point(18, 10), point(1.8, 1), 0.0, {}, small, far);
    EXPECT_EQ(step.state, linearTarget("small", 0.5, 0.5, ArrowAnchorSnap::center, true));
    // resolve() returns the next resolver beside the state, so a following sample has to go
    // through step.resolver to carry the candidate and precision on.
    const ArrowTargetResolution commanded =
        step.resolver.resolve(point(18, 10), point(1.8, 1), 0.01, linearCommand, small, far);
    EXPECT_FALSE(commanded.state);
    EXPECT_FALSE(commanded.resolver.candidate);
    EXPECT_FALSE(commanded.resolver.isPrecise);
    EXPECT_FALSE(context.startBinding(point(5, 5), 0.0, linearCommand));
    EXPECT_EQ(context.startBinding(point(3, 17), 0.0, {})->fixedPoint, point(0.5, 0.5));
    EXPECT_FALSE(context.startBinding(point(30, 30), 0.0, {}));
}

TEST(ArrowBindingDraftContext, OverlayAndStubFollowThePreview) {
    GestureHarness harness(linearScene());
    harness.press(ToolID::arrow, 50, 50, {}, 0.0);
    harness.move(330, 30, {}, 0.01);
    // The pointer rests on (330, 30) for 0.49 s, which makes the end precise, so it anchors there
    // and not at the oval's centre.
    harness.move(330, 30, {}, 0.5);
    const std::optional<GesturePreview> preview = harness.store->gesturePreview();
    ASSERT_TRUE(preview);
    const SceneSnapshot live = ArrowBindingDraftContext::overlay(harness.store->snapshot(), preview);
    // The new arrow follows every committed element; the bound shapes stay in place with their
    // back-references.
    ASSERT_EQ(live.elements.size(), 3u);
    EXPECT_EQ(live.elements[0].id(), id("box"));
    EXPECT_EQ(live.elements[1].id(), id("oval"));
    EXPECT_TRUE(live.elements[0].common().relationships.boundElements);
    const ElementID arrowID = live.elements[2].id();

    const std::unordered_set<ElementID> selection{arrowID};
    const std::optional<ArrowTargetState> dragTarget = harness.session.arrowTargetState();
    // The store does not hold the arrow before the release, so the stub has to find it through the
    // preview.
    const auto stub = ArrowBindingStub::forSelection(harness.store->snapshot(), selection, preview,
                                                     harness.transform, dragTarget);
    ASSERT_TRUE(stub);
    ASSERT_EQ(stub->ends.size(), 2u);
    // The start anchors at the box's centre and draws a marker there; the precise end, away from
    // the oval's centre, draws none.
    EXPECT_TRUE(stub->ends[0].isCentred);
    EXPECT_TRUE(stub->ends[0].drawsMarker);
    expectNearPoint(stub->ends[0].viewAnchor, point(50, 50));
    EXPECT_FALSE(stub->ends[1].isCentred);
    EXPECT_FALSE(stub->ends[1].drawsMarker);
    expectNearPoint(stub->ends[1].viewAnchor, point(330, 30));
    EXPECT_FALSE(ArrowBindingStub::forSelection(harness.store->snapshot(), ids({"box", "oval"}), preview,
                                                harness.transform, dragTarget));
    EXPECT_EQ(ArrowBindingStub::liveElementState(arrowID, harness.store->snapshot(), preview)->id(), arrowID);
    EXPECT_FALSE(ArrowBindingStub::liveElementState(id("none"), harness.store->snapshot(), preview));
}

TEST(DrawingProviderFactory, EachToolGetsItsProviderWithTheDefaults) {
    GestureHarness harness(linearScene());
    // The two tools get different arrowheads, so a provider that took the other tool's settings
    // would be caught. The update comes before any provider is made.
    DrawingDefaults defaults = DrawingDefaults::standard();
    defaults.strokeColor = StyleColor::rgb(0x12, 0x34, 0x56);
    defaults.setArrowheads({ArrowheadOption::dot, ArrowheadOption::bar}, LinearToolKind::line);
    defaults.setArrowheads({ArrowheadOption::none, ArrowheadOption::triangle}, LinearToolKind::arrow);
    harness.defaults.update(defaults);
    const auto make = [&](ToolID tool) {
        return makeDrawingProvider(tool, harness.snapContext(), harness.transform, *harness.store,
                                   harness.defaults);
    };
    // For tools without a drawing provider the factory returns nullptr, so callers must test the
    // result.
    for (ToolID tool : {ToolID::select, ToolID::hand, ToolID::pencil, ToolID::text}) {
        SCOPED_TRACE(ToolIDs::rawValue(tool));
        EXPECT_EQ(make(tool), nullptr);
    }
    const std::pair<ToolID, GenericShapeKind> shapes[] = {{ToolID::rectangle, GenericShapeKind::rectangle},
                                                          {ToolID::ellipse, GenericShapeKind::ellipse},
                                                          {ToolID::diamond, GenericShapeKind::diamond},
                                                          {ToolID::triangle, GenericShapeKind::triangle}};
    for (const auto& [tool, kind] : shapes) {
        SCOPED_TRACE(ToolIDs::rawValue(tool));
        const auto provider = make(tool);
        const auto* shape = dynamic_cast<const GenericShapeDraftProvider*>(provider.get());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->kind(), kind);
        // The scene already holds two elements, so position 2 puts the new one above both.
        EXPECT_EQ(shape->position(), 2);
        EXPECT_EQ(shape->prototype().common().style, defaults.shapeStyle());
        EXPECT_EQ(shape->prototype().common().geometry, (ElementGeometry{Rect(), Angle()}));
        EXPECT_EQ(shape->snapContext(), harness.snapContext());
    }
    const auto line = make(ToolID::line);
    const auto arrow = make(ToolID::arrow);
    const auto* lineProvider = dynamic_cast<const LinearDraftProvider*>(line.get());
    const auto* arrowProvider = dynamic_cast<const LinearDraftProvider*>(arrow.get());
    ASSERT_TRUE(lineProvider && arrowProvider);
    EXPECT_EQ(lineProvider->label(), "Add Line");
    EXPECT_EQ(arrowProvider->label(), "Add Arrow");
    // A line gets no binding context and so has no scene to look for targets in; the arrow's
    // context holds the store's current snapshot.
    EXPECT_FALSE(lineProvider->bindingContext());
    ASSERT_TRUE(arrowProvider->bindingContext());
    EXPECT_EQ(arrowProvider->bindingContext()->snapshot, harness.store->snapshot());
    EXPECT_EQ(lineProvider->prototype().common().style, defaults.shapeStyle());
    EXPECT_EQ(linearPayload(lineProvider->prototype()).startArrowhead(),
              DrawingOptions::arrowhead(ArrowheadOption::dot));
    EXPECT_EQ(linearPayload(lineProvider->prototype()).endArrowhead(),
              DrawingOptions::arrowhead(ArrowheadOption::bar));
    EXPECT_FALSE(linearPayload(arrowProvider->prototype()).startArrowhead());
    EXPECT_EQ(linearPayload(arrowProvider->prototype()).endArrowhead(),
              DrawingOptions::arrowhead(ArrowheadOption::triangle));
    EXPECT_EQ(arrowProvider->position(), 2);
}
