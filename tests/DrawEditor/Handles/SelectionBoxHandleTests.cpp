/*
 * Tests the geometry and hit testing of the box handles (four corner squares and four side bands),
 * the rotation handle above the top side, and the outlines drawn around selected elements. Most
 * tests build an element geometry, convert it with a zoom transform and compare the result in view
 * points, where handle sizes and distances do not change with the zoom. The kind tables are tested
 * alongside, because a rotated or flipped box keeps its handle names while their place on the
 * screen changes. Results that go through a rotation are compared with a tolerance.
 */
#include "DrawEditor/Handles/SelectionBoxHandleLayout.hpp"
#include "DrawEditor/Handles/SelectionHandleKinds.hpp"
#include "DrawEditor/Handles/SelectionRotationHandleLayout.hpp"
#include "DrawEditor/Handles/SemanticResizeDirection.hpp"
#include "DrawEditor/Selection/SelectionOutlines.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"

#include <gtest/gtest.h>

#include <numbers>

using namespace vantiro;
using namespace EditorTest;

namespace {
constexpr double boxTestPi = std::numbers::pi;

// Rect and Angle are made by checked factories whose results are dereferenced directly, so pass
// only values they accept.
ElementGeometry boxTestGeometry(double x, double y, double width, double height, double angle = 0) {
    return ElementGeometry{*Rect::make(x, y, width, height), *Angle::make(angle)};
}

// Puts a layout together from the computed handles and sides with the fixed target "box", which
// the region test expects to find again.
SelectionBoxHandleLayout boxTestLayout(const ElementGeometry& geometry, const ViewportTransform& transform) {
    SelectionBoxHandlesAndSides built = *SelectionBoxHandleLayout::handlesAndSides(geometry, transform);
    return SelectionBoxHandleLayout{SelectionHandleTarget::element(id("box")), geometry, built.handles,
                                    built.sides};
}

// Keeps the order of the hits, since the order is what the tests compare.
std::vector<SelectionHandleKind> boxTestKinds(const std::vector<OrderedHandleHit>& hits) {
    std::vector<SelectionHandleKind> kinds;
    for (const OrderedHandleHit& hit : hits)
        kinds.push_back(hit.region.kind);
    return kinds;
}
} // namespace

TEST(SelectionBoxHandles, BandGeometryOfAHundredByFiftyBoxAtZoomTwo) {
    const SelectionBoxHandleLayout layout = boxTestLayout(boxTestGeometry(0, 0, 100, 50), zoomedTransform(2));
    // The corners run clockwise from the top left. Scene 100 by 50 at zoom 2 becomes view 200 by
    // 100, while the squares stay 8 by 8.
    EXPECT_EQ(layout.handleCenters(),
              (std::vector<Point>{point(0, 0), point(200, 0), point(200, 100), point(0, 100)}));
    EXPECT_EQ(layout.handles[0].kind, SelectionBoxHandleKind::topLeft);
    EXPECT_EQ(layout.handles[0].viewFrame, *Rect::make(-4, -4, 8, 8));
    const SelectionBoxSide top = *layout.side(SelectionBoxHandleKind::top);
    EXPECT_EQ(top.viewStart, point(0, 0));
    EXPECT_EQ(top.viewEnd, point(200, 0));
    // The band reaches 4 view points beyond its segment on each side: x from -4 to 204 gives the
    // width 208, y from -4 to 4 the height 8.
    EXPECT_EQ(top.viewBounds, *Rect::make(-4, -4, 208, 8));
    const SelectionBoxSide left = *layout.side(SelectionBoxHandleKind::left);
    // The left side runs upwards, from bottom left to top left, so that it continues the clockwise
    // direction in which the top side runs left to right.
    EXPECT_EQ(left.viewStart, point(0, 100));
    EXPECT_EQ(left.viewEnd, point(0, 0));

    // Every region carries the layout's target: squares first, then bands.
    const std::vector<HandleHitRegion> regions = layout.hitRegions();
    ASSERT_EQ(regions.size(), 8u);
    EXPECT_EQ(regions[0].kind, SelectionHandleKind::topLeft);
    EXPECT_EQ(regions[4].kind, SelectionHandleKind::top);
    EXPECT_EQ(regions[4].viewFrame, top.viewBounds);
    EXPECT_EQ(regions[7].target, SelectionHandleTarget::element(id("box")));
}

TEST(SelectionBoxHandles, RotatedBoxKeepsTheNamesOfItsHandles) {
    // After a half turn the top-left handle is drawn at the lower right of the screen.
    const SelectionBoxHandleLayout layout =
        boxTestLayout(boxTestGeometry(0, 0, 100, 50, boxTestPi), zoomedTransform(1));
    // The turn is about the box's centre (50, 25), which takes the corner (0, 0) to (100, 50).
    const Point topLeft = layout.handle(SelectionBoxHandleKind::topLeft)->viewCenter;
    EXPECT_NEAR(topLeft.x.value(), 100, 1e-9);
    EXPECT_NEAR(topLeft.y.value(), 50, 1e-9);
    // The kind says which corner of the element is resized, the direction says where that corner
    // points on the screen. Here they are opposite.
    EXPECT_EQ(SemanticResizeDirections::from(SelectionBoxHandleKind::topLeft, *Angle::make(boxTestPi)),
              SemanticResizeDirection::southEast);
}

// When everything lies at one distance, the order must still be fixed, or a press on a tiny
// element would pick an arbitrary handle.
TEST(SelectionBoxHandles, HitsOrderHandlesThenSidesByDistanceWithTiesInLayoutOrder) {
    // A zero-size box: four coincident handles and four sides of zero length.
    const SelectionBoxHandleLayout point0 = boxTestLayout(boxTestGeometry(10, 10, 0, 0), zoomedTransform(1));
    // The point is 3 from the common centre, inside the squares and inside the reach of 4 of the
    // bands.
    const Point near = point(13, 10);
    EXPECT_EQ(boxTestKinds(point0.handleHits(near)),
              (std::vector{SelectionHandleKind::topLeft, SelectionHandleKind::topRight,
                           SelectionHandleKind::bottomRight, SelectionHandleKind::bottomLeft}));
    const std::vector<OrderedHandleHit> sides = point0.sideHits(near);
    EXPECT_EQ(boxTestKinds(sides), (std::vector{SelectionHandleKind::top, SelectionHandleKind::right,
                                                SelectionHandleKind::bottom, SelectionHandleKind::left}));
    // Side bands can be hit but are not painted, which is what the flag tells the caller. On a
    // side of zero length the distance is the one to its single point, 3.
    EXPECT_FALSE(sides[0].isVisible);
    EXPECT_EQ(sides[0].distance, 3);
    const std::vector<HandleHitRegion> regions = point0.hitRegions(near);
    ASSERT_EQ(regions.size(), 8u);
    EXPECT_EQ(regions[3].kind, SelectionHandleKind::bottomLeft);
    EXPECT_EQ(regions[4].kind, SelectionHandleKind::top);

    // At zoom 1 with the origin at (0, 0), view and scene coordinates are the same, so the points
    // below can be read against the box directly.
    const SelectionBoxHandleLayout box = boxTestLayout(boxTestGeometry(0, 0, 100, 50), zoomedTransform(1));
    struct Case {
        const char* label;
        Point at;
        std::vector<SelectionHandleKind> handles;
        std::vector<SelectionHandleKind> sides;
    };
    // Corners are hit by their square, sides by distance to the segment, at most 4. So (104, 54)
    // hits the corner square but is about 5.66 from either side. At (102, -2) both sides are about
    // 2.83 away, at their shared end, and the tie falls back to layout order. At (103.5, -3.5)
    // that distance is about 4.95 and only the square is left. At (99, 2) the right side is 1 away
    // and the top 2.
    const Case cases[] = {
        {"the square's border counts", point(104, 54), {SelectionHandleKind::bottomRight}, {}},
        {"4 from a side hits", point(50, 54), {}, {SelectionHandleKind::bottom}},
        {"4.0001 from a side misses", point(50, 54.0001), {}, {}},
        {"beyond a side's end the band is round",
         point(102, -2),
         {SelectionHandleKind::topRight},
         {SelectionHandleKind::top, SelectionHandleKind::right}},
        {"beyond the rounded end", point(103.5, -3.5), {SelectionHandleKind::topRight}, {}},
        {"nearer side first",
         point(99, 2),
         {SelectionHandleKind::topRight},
         {SelectionHandleKind::right, SelectionHandleKind::top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(boxTestKinds(box.handleHits(c.at)), c.handles);
        EXPECT_EQ(boxTestKinds(box.sideHits(c.at)), c.sides);
    }
}

// Eligibility is decided from the element alone: the bound label is refused although no box is
// given with it. An ink stroke needs extent in both directions, so a vertical stroke and a dot are
// refused.
TEST(SelectionBoxHandles, EligibilityFollowsTheKindAndState) {
    struct Case {
        const char* label;
        Element element;
        bool eligible;
    };
    const Case cases[] = {
        {"rectangle", rectangle("r", 0, 0, 10, 10), true},
        {"locked rectangle", rectangle("r", 0, 0, 10, 10, lockedShape()), false},
        {"deleted rectangle", rectangle("r", 0, 0, 10, 10, deletedShape()), false},
        {"standalone text", text("t", 0, 0), true},
        {"bound label", label("l", "box"), false},
        {"arrow", linearThrough("a", {point(0, 0), point(50, 20)}), false},
        {"unsupported", unsupported("u"), false},
        {"ink stroke", inkThrough("i", {point(0, 0), point(10, 10)}), true},
        {"vertical ink stroke", inkThrough("i", {point(0, 0), point(0, 10)}), false},
        {"ink dot", inkThrough("i", {point(5, 5)}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SelectionBoxHandleLayout::supportsBoxHandles(c.element), c.eligible);
    }
}

TEST(SelectionBoxHandleKinds, OppositeAndFlippedFollowTheTable) {
    using K = SelectionBoxHandleKind;
    struct Case {
        K kind, opposite, horizontal, vertical;
    };
    // A horizontal flip swaps left and right and leaves top and bottom alone; a vertical flip does
    // the reverse.
    const Case cases[] = {
        {K::topLeft, K::bottomRight, K::topRight, K::bottomLeft}, {K::top, K::bottom, K::top, K::bottom},
        {K::topRight, K::bottomLeft, K::topLeft, K::bottomRight}, {K::right, K::left, K::left, K::right},
        {K::bottomRight, K::topLeft, K::bottomLeft, K::topRight}, {K::bottom, K::top, K::bottom, K::top},
        {K::bottomLeft, K::topRight, K::bottomRight, K::topLeft}, {K::left, K::right, K::right, K::left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(opposite(c.kind), c.opposite);
        EXPECT_EQ(flipped(c.kind, true, false), c.horizontal);
        EXPECT_EQ(flipped(c.kind, false, true), c.vertical);
        EXPECT_EQ(flipped(c.kind, false, false), c.kind);
        // Flipping both ways must equal the opposite handle, for sides as well as corners: top has
        // no horizontal part, so only the vertical flip acts on it and gives bottom.
        EXPECT_EQ(flipped(c.kind, true, true), c.opposite);
        // Converting to the wider kind and back must lose nothing.
        EXPECT_EQ(boxHandleKind(selectionHandleKind(c.kind)), c.kind);
    }
    // The wider kind also covers rotation and endpoints, so converting from it yields nothing when
    // the kind belongs to another group.
    EXPECT_EQ(boxHandleKind(SelectionHandleKind::rotation), std::nullopt);
    EXPECT_EQ(linearEndpoint(SelectionHandleKind::linearEnd), LinearEndpoint::end);
    EXPECT_EQ(linearEndpoint(SelectionHandleKind::top), std::nullopt);
    EXPECT_EQ(selectionHandleKind(LinearEndpoint::start), SelectionHandleKind::linearStart);
}

TEST(SemanticResizeDirections, RoundToOctantsWithHalvesAwayFromZero) {
    using K = SelectionBoxHandleKind;
    using D = SemanticResizeDirection;
    struct Case {
        const char* label;
        K handle;
        double angle;
        D direction;
    };
    // Each octant is pi / 4 and positive angles turn clockwise on the screen. From east, pi / 8 is
    // half an octant and rounds to one step, southEast; -pi / 8 rounds to one step the other way,
    // northEast. A half turn is four steps, which takes southWest to northEast.
    const Case cases[] = {
        {"top-left at 0", K::topLeft, 0, D::northWest},
        {"top at 0", K::top, 0, D::north},
        {"top-right at 0", K::topRight, 0, D::northEast},
        {"right at 0", K::right, 0, D::east},
        {"bottom-right at 0", K::bottomRight, 0, D::southEast},
        {"bottom at 0", K::bottom, 0, D::south},
        {"bottom-left at 0", K::bottomLeft, 0, D::southWest},
        {"left at 0", K::left, 0, D::west},
        {"a quarter turn moves two cases on", K::right, boxTestPi / 2, D::south},
        {"half an octant rounds away from zero", K::right, boxTestPi / 8, D::southEast},
        {"and below zero too", K::right, -boxTestPi / 8, D::northEast},
        {"bottom-left at a half turn", K::bottomLeft, boxTestPi, D::northEast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SemanticResizeDirections::from(c.handle, *Angle::make(c.angle)), c.direction);
    }
}

// The distance is measured in view points along the direction away from the box, so it neither
// grows with the zoom nor stays vertical when the box is turned.
TEST(SelectionRotationHandle, StandsTwentyFourViewPointsBeyondTheTopSide) {
    const ElementGeometry flat = boxTestGeometry(0, 0, 100, 40);
    const auto atOne = *SelectionRotationHandleLayout::viewPlacement(flat, zoomedTransform(1));
    EXPECT_EQ(atOne.viewAnchor, point(50, 0));
    EXPECT_EQ(atOne.viewCenter, point(50, -24));
    EXPECT_EQ(atOne.viewFrame, *Rect::make(46, -28, 8, 8));
    // The connector stops at the handle's edge, 4 short of the centre: -24 + 4 = -20.
    EXPECT_EQ(atOne.viewConnectorEnd, point(50, -20));

    const auto atTwo = *SelectionRotationHandleLayout::viewPlacement(flat, zoomedTransform(2));
    EXPECT_EQ(atTwo.viewAnchor, point(100, 0));
    // At zoom 2 the anchor moves to x 100, but the handle is still 24 above the side rather than
    // 48.
    EXPECT_EQ(atTwo.viewCenter, point(100, -24));

    // A quarter turn about the centre (50, 20): the top side's middle moves to (70, 20), the handle right of
    // it.
    const auto turned = *SelectionRotationHandleLayout::viewPlacement(
        boxTestGeometry(0, 0, 100, 40, boxTestPi / 2), zoomedTransform(1));
    EXPECT_NEAR(turned.viewAnchor.x.value(), 70, 1e-9);
    EXPECT_NEAR(turned.viewAnchor.y.value(), 20, 1e-9);
    // The outward direction now points right: 70 + 24 = 94, at the same height as the anchor.
    EXPECT_NEAR(turned.viewCenter.x.value(), 94, 1e-9);
    EXPECT_NEAR(turned.viewCenter.y.value(), 20, 1e-9);

    const SelectionRotationHandleLayout layout =
        *SelectionRotationHandleLayout::make(id("box"), flat, zoomedTransform(1));
    EXPECT_EQ(layout.elementID(), id("box"));
    // The hit area is a circle of radius 4 with its edge included: (54, -24) is exactly 4 from the
    // centre (50, -24).
    EXPECT_TRUE(layout.contains(point(54, -24)));
    EXPECT_FALSE(layout.contains(point(54.01, -24)));
    // Inside the square, but not within the radius.
    EXPECT_TRUE(layout.viewFrame.contains(point(53.5, -20.5)));
    // The offsets of 3.5 each way give a distance of about 4.95, more than the radius.
    EXPECT_FALSE(layout.contains(point(53.5, -20.5)));
}

TEST(SelectionOutlines, PreviewGeometryInSceneOrderThenPreviewOnlyElements) {
    const SceneSnapshot snapshot =
        snapshotOf({rectangle("a", 0, 0, 10, 10), rectangle("b", 20, 0, 10, 10),
                    rectangle("gone", 40, 0, 10, 10, deletedShape()), rectangle("c", 60, 0, 10, 10)});
    // The states are deliberately out of scene order, with the new element "drawn" first and one
    // that is not selected, to show that neither leaks into the result.
    GesturePreview preview{GestureID{1}, "Move", {}};
    preview.states.push_back(ElementState{rectangle("drawn", 5, 5, 1, 1), 4});
    preview.states.push_back(ElementState{rectangle("a", 100, 100, 10, 10), 0});
    preview.states.push_back(ElementState{rectangle("unselected", 7, 7, 1, 1), 5});
    const std::vector<SelectionOutline> outlines =
        selectionOutlines(ids({"c", "a", "gone", "drawn"}), snapshot, preview);
    // Four identifiers are selected but "gone" is deleted in the snapshot and absent from the
    // preview, so it has no outline.
    ASSERT_EQ(outlines.size(), 3u);
    // The preview's geometry replaces the snapshot's (0, 0) frame, while the element keeps its
    // place in the scene order.
    EXPECT_EQ(outlines[0], (SelectionOutline{id("a"), boxTestGeometry(100, 100, 10, 10)}));
    EXPECT_EQ(outlines[1].id, id("c"));
    // "drawn" exists only in the preview, so it follows the scene's elements although its state
    // was listed first.
    EXPECT_EQ(outlines[2], (SelectionOutline{id("drawn"), boxTestGeometry(5, 5, 1, 1)}));
    EXPECT_TRUE(selectionOutlines({}, snapshot, preview).empty());

    // The corners keep their order from the unrotated top left. A half turn about (50, 25) takes
    // corner 1 from (100, 0) to (0, 50) and corner 3 from (0, 50) to (100, 0).
    const auto corners = *orientedFrameCorners(boxTestGeometry(0, 0, 100, 50, boxTestPi));
    EXPECT_NEAR(corners[0].x.value(), 100, 1e-9);
    EXPECT_NEAR(corners[0].y.value(), 50, 1e-9);
    EXPECT_NEAR(corners[1].x.value(), 0, 1e-9);
    EXPECT_NEAR(corners[3].y.value(), 0, 1e-9);
}
