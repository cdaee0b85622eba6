/*
 * Tests the two endpoint handles of a selected line or arrow: where they are drawn, which elements
 * get them, how a press picks between them and which points a drag starts from. Each test builds a
 * scene snapshot, makes a layout from it with a selection and a viewport transform, and reads
 * positions or hits back. The recurring distinction is between the stored endpoint and the anchor
 * of a valid binding: the handle is drawn at the anchor while the scene endpoints keep the stored
 * point.
 */
#include "DrawEditor/Handles/LinearEndpointHandleLayout.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Edits/LinearEdits.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/LinearEditTestSupport.hpp"

#include <gtest/gtest.h>

using namespace vantiro;
using namespace EditorTest;

namespace {

// A box on the left; arrow "a" runs from (200, 50) to (110, 50), its end bound to the box's right side
// midpoint (100, 50), 10 units short of it.
std::vector<Element> endpointHandleScene() {
    // The order matters: tests take the box as elements[0] and the arrow as elements[1]. The box
    // has to name the arrow, or the binding would not count and the handle would fall back to the
    // stored point.
    return {namingArrow(rectangle("box", 0, 0, 100, 100), "a"),
            arrowBetween("a", point(200, 50), point(110, 50), std::nullopt, orbitBinding("box", 1.0, 0.5))};
}

ViewportTransform endpointHandleTransform(double zoom) {
    return ViewportTransform(viewport(0, 0, zoom), metrics(0, 0, 800, 600));
}

// The frame is 8 by 8 view points about the centre whatever the zoom, so callers pass view
// coordinates, already multiplied by the zoom.
void expectHandleAt(const LinearEndpointHandle& handle, double x, double y, bool isBound) {
    EXPECT_EQ(handle.viewCenter, point(x, y));
    EXPECT_EQ(handle.viewFrame, *Rect::make(x - 4, y - 4, 8, 8));
    EXPECT_EQ(handle.isBound, isBound);
}

} // namespace

TEST(LinearEndpointHandles, BoundEndSitsAtItsAnchorAndFollowsAShapeBeingMoved) {
    const SceneSnapshot snapshot = snapshotOf(endpointHandleScene());
    const auto layout =
        LinearEndpointHandleLayout::make(snapshot, std::nullopt, ids({"a"}), endpointHandleTransform(2.0));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->elementID, id("a"));
    ASSERT_EQ(layout->handles.size(), 2u);
    EXPECT_EQ(layout->handles[0].endpoint, LinearEndpoint::start);
    // Scene (200, 50) at zoom 2 is view (400, 100). This end has no binding, so its stored point
    // is used.
    expectHandleAt(layout->handles[0], 400, 100, false);
    // The handle is at the anchor, 8 by 8 view points at zoom 2; the scene endpoint is the stored one.
    expectHandleAt(layout->handles[1], 200, 100, true);
    // The stored end stays at (110, 50) although its handle is drawn at the anchor, scene (100,
    // 50).
    EXPECT_EQ(layout->sceneEndpoints, (LinearEndpointEditingResult{point(200, 50), point(110, 50)}));
    EXPECT_EQ(layout->handle(LinearEndpoint::end), layout->handles[1]);

    // While the box is dragged 20 to the right, the bound end's handle rides along with it.
    const Element movedBox = *ElementEdits::translated(snapshot.elements[0], *Vector::make(20, 0),
                                                       FixedProviders::deterministic());
    // The snapshot still holds the box at its old place, so the handle can move only by way of the
    // preview. The arrow itself is not part of the preview.
    const GesturePreview preview{GestureID{1}, "Move", {ElementState{movedBox, 0}}};
    const auto following =
        LinearEndpointHandleLayout::make(snapshot, preview, ids({"a"}), endpointHandleTransform(1.0));
    ASSERT_TRUE(following);
    // The anchor is the middle of the moved right side: 100 + 20 = 120 across and 50 down. The
    // unbound start below stays where it was.
    expectHandleAt(following->handles[1], 120, 50, true);
    expectHandleAt(following->handles[0], 200, 50, false);
}

// Separates two questions: whether the layout is shown for a selection, and whether an element
// could have its endpoints edited at all. The second looks at a single element and knows nothing
// of the selection.
TEST(LinearEndpointHandles, OnlyASingleLiveTwoPointLineOrArrowGetsHandles) {
    const Element plain = arrowBetween("a", point(0, 0), point(50, 0));
    // Only the points are replaced, so the identifier stays "a" and the bend is what makes this
    // element ineligible.
    const Element bent = *ElementEdits::replacingLinearPoints(
        plain, std::vector<Point>{point(0, 0), point(25, 25), point(50, 0)}, std::nullopt,
        FixedProviders::deterministic());
    ElementCommon lockedCommon = plain.common();
    lockedCommon.locked = true;
    ElementCommon deletedCommon = plain.common();
    deletedCommon.isDeleted = true;
    struct Case {
        const char* label;
        std::vector<Element> scene;
        std::unordered_set<ElementID> selection;
        bool shown;
        bool editable;
    };
    // The rows "two selected" and "unknown identifier" are where the two flags differ: the first
    // element is an editable arrow, but the selection does not come down to one element found in
    // the scene.
    const Case cases[] = {
        {.label = "a two-point arrow",
         .scene = {plain},
         .selection = ids({"a"}),
         .shown = true,
         .editable = true},
        {.label = "a two-point line",
         .scene = {arrowBetween("a", point(0, 0), point(50, 0), {}, {}, true)},
         .selection = ids({"a"}),
         .shown = true,
         .editable = true},
        {.label = "three points",
         .scene = {bent},
         .selection = ids({"a"}),
         .shown = false,
         .editable = false},
        {.label = "locked",
         .scene = {plain.withCommon(lockedCommon)},
         .selection = ids({"a"}),
         .shown = false,
         .editable = false},
        {.label = "deleted",
         .scene = {plain.withCommon(deletedCommon)},
         .selection = ids({"a"}),
         .shown = false,
         .editable = false},
        {.label = "two selected",
         .scene = {plain, arrowBetween("b", point(0, 10), point(50, 10))},
         .selection = ids({"a", "b"}),
         .shown = false,
         .editable = true},
        {.label = "a rectangle",
         .scene = {rectangle("a", 0, 0, 10, 10)},
         .selection = ids({"a"}),
         .shown = false,
         .editable = false},
        {.label = "unknown identifier",
         .scene = {plain},
         .selection = ids({"zzz"}),
         .shown = false,
         .editable = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto layout = LinearEndpointHandleLayout::make(snapshotOf(c.scene), std::nullopt, c.selection,
                                                             endpointHandleTransform(1.0));
        EXPECT_EQ(layout.has_value(), c.shown);
        // Both static checks use the first element of the scene, which is the one each row is
        // about. An element has scene endpoints exactly when it is editable, so the same flag
        // serves for both.
        EXPECT_EQ(LinearEndpointHandleLayout::isEndpointEditable(c.scene.front()), c.editable);
        EXPECT_EQ(LinearEndpointHandleLayout::sceneEndpointsOf(c.scene.front()).has_value(), c.editable);
    }
}

// With handles this close a press can fall in both squares, so the order of the hits decides which
// endpoint is dragged.
TEST(LinearEndpointHandles, HitsNearestFirstAndTheEndWinsATie) {
    // Handles at view (100, 100) and (104, 100): their squares overlap between x 100 and 104.
    const SceneSnapshot snapshot = snapshotOf({arrowBetween("a", point(100, 100), point(104, 100))});
    const auto layout =
        LinearEndpointHandleLayout::make(snapshot, std::nullopt, ids({"a"}), endpointHandleTransform(1.0));
    ASSERT_TRUE(layout);
    // Returns the kinds in hit order and checks on the way that each hit is a painted handle
    // belonging to the arrow.
    const auto kinds = [&](double x, double y) {
        std::vector<SelectionHandleKind> found;
        for (const OrderedHandleHit& hit : layout->orderedHits(point(x, y))) {
            EXPECT_TRUE(hit.isVisible);
            EXPECT_EQ(hit.region.target, SelectionHandleTarget::element(id("a")));
            found.push_back(hit.region.kind);
        }
        return found;
    };
    using K = SelectionHandleKind;
    struct Case {
        const char* label;
        double x, y;
        std::vector<K> expected;
    };
    // The distances behind the order: (101, 100) is 1 from the start and 3 from the end, (103,
    // 101) is about 1.41 from the end and 3.16 from the start, and (102, 100) is 2 from both. Hits
    // go by the square with its border included, not by a radius: (108, 104) is a corner of the
    // end square, about 5.66 from its centre, and still hits.
    const Case cases[] = {
        {"nearer the start", 101, 100, {K::linearStart, K::linearEnd}},
        {"nearer the end", 103, 101, {K::linearEnd, K::linearStart}},
        {"equal distance", 102, 100, {K::linearEnd, K::linearStart}},
        {"on the end square's far edge", 108, 104, {K::linearEnd}},
        {"on the start square's corner", 96, 96, {K::linearStart}},
        {"just outside", 108.01, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(kinds(c.x, c.y), c.expected);
    }
    const auto first = layout->orderedHits(point(101, 100)).front();
    EXPECT_DOUBLE_EQ(first.distance, 1.0);
    EXPECT_EQ(first.region.viewFrame, *Rect::make(96, 96, 8, 8));
    // Given a point, the regions come in the same order as the hits, so the end wins the tie here.
    // Without a point, below, they come in layout order with the start first.
    EXPECT_EQ(layout->hitRegions(point(102, 100)).front().kind, K::linearEnd);
    ASSERT_EQ(layout->hitRegions().size(), 2u);
    EXPECT_EQ(layout->hitRegions()[0].kind, K::linearStart);
}

// The baseline is the pair of points a drag starts from. It must agree with where the pressed
// handle is drawn, or the endpoint would jump by the binding's gap, 10 units here, on the first
// movement.
TEST(LinearEndpointHandles, DragBaselineStartsABoundEndAtItsAnchor) {
    const SceneSnapshot snapshot = snapshotOf(endpointHandleScene());
    const Element& arrow = snapshot.elements[1];
    EXPECT_EQ(LinearEndpointHandleLayout::dragBaseline(arrow, LinearEndpoint::end, &snapshot),
              (LinearEndpointEditingResult{point(200, 50), point(100, 50)}));
    // Dragging the start leaves the bound end at its stored point: the anchor replaces only the
    // endpoint being dragged.
    EXPECT_EQ(LinearEndpointHandleLayout::dragBaseline(arrow, LinearEndpoint::start, &snapshot),
              (LinearEndpointEditingResult{point(200, 50), point(110, 50)}));
    // With no snapshot there is no box to work the anchor out from, so the stored points are
    // returned.
    EXPECT_EQ(LinearEndpointHandleLayout::dragBaseline(arrow, LinearEndpoint::end, nullptr),
              (LinearEndpointEditingResult{point(200, 50), point(110, 50)}));
    // Without the box's back-reference the binding is not valid and the stored point counts.
    const SceneSnapshot unlinked = snapshotOf({rectangle("box", 0, 0, 100, 100), arrow});
    EXPECT_EQ(LinearEndpointHandleLayout::dragBaseline(arrow, LinearEndpoint::end, &unlinked),
              (LinearEndpointEditingResult{point(200, 50), point(110, 50)}));
}
