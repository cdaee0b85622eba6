/*
 * Tests the layout that combines the handles for a whole selection: a primary part, either box or
 * endpoint handles, and an optional rotation handle, plus a group frame when several elements are
 * selected. The tests go from a snapshot and a selection, sometimes with a gesture preview or a
 * recorded frame basis, to a layout, and then check its parts and the ranking of its hits. The
 * last test takes the next step, from a hit kind and the layout to the handle that counts as
 * pressed.
 */
#include "DrawEditor/Handles/SelectionHandleLayout.hpp"
#include "DrawEditor/Session/SelectionPolicy.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"

#include <gtest/gtest.h>

#include <numbers>

using namespace vantiro;
using namespace EditorTest;

namespace {
constexpr double layoutTestPi = std::numbers::pi;

// Works at zoom 1, so expected view positions equal scene positions. The result is empty when the
// selection has no handles to show.
std::optional<SelectionHandleLayout>
layoutTestMake(const SceneSnapshot& snapshot, std::unordered_set<ElementID> selected,
               const std::optional<GesturePreview>& preview = std::nullopt,
               std::optional<MultiSelectionFrameBasis> basis = std::nullopt) {
    return SelectionHandleLayout::make(EditorSelection(std::move(selected), std::move(basis), std::nullopt),
                                       snapshot, preview, zoomedTransform(1));
}

// Every corner of every element lies inside the frame, up to rounding.
void layoutTestExpectEncloses(const ElementGeometry& frame, const std::vector<Element>& elements) {
    // Comparing in the frame's own coordinates turns a rotated enclosure into a plain range check,
    // from 0 to its width and from 0 to its height.
    const ElementTransform transform = *ElementTransform::make(frame.frame, frame.angle);
    for (const Element& element : elements) {
        const Rect& r = element.common().geometry.frame;
        const ElementTransform own = *ElementTransform::make(r, element.common().geometry.angle);
        for (const Point& corner : r.corners()) {
            // The element's transform takes points measured from its frame's top left, hence the
            // subtraction. The corner goes from there to the scene with the element's angle, then
            // into the coordinates of the enclosing frame.
            const Point local = *transform.toLocal(*own.toWorld(
                *Point::make(corner.x.value() - r.minX().value(), corner.y.value() - r.minY().value())));
            EXPECT_GE(local.x.value(), -1e-9);
            EXPECT_GE(local.y.value(), -1e-9);
            EXPECT_LE(local.x.value(), frame.frame.width().value() + 1e-9);
            EXPECT_LE(local.y.value(), frame.frame.height().value() + 1e-9);
        }
    }
}

std::vector<SelectionHandleKind> layoutTestKinds(const std::vector<HandleHitRegion>& regions) {
    std::vector<SelectionHandleKind> kinds;
    for (const HandleHitRegion& region : regions)
        kinds.push_back(region.kind);
    return kinds;
}
} // namespace

TEST(SelectionHandleLayout, SingleElementsShowTheirOwnHandles) {
    // Covers the possible shapes of a layout: box and rotation, endpoints alone, rotation alone,
    // and none. The box names its label and the label its box, so the pair is properly bound.
    const SceneSnapshot snapshot = snapshotOf({
        rectangle("rect", 0, 0, 100, 50),
        rectangle("locked", 0, 0, 10, 10, lockedShape()),
        linearThrough("arrow", {point(0, 0), point(80, 40)}),
        linearThrough("zigzag", {point(0, 0), point(50, 50), point(100, 0)}, {.arrow = false}),
        naming(rectangle("box", 0, 0, 100, 100), "boxLabel"),
        label("boxLabel", "box"),
        inkThrough("dot", {point(5, 5)}),
        inkThrough("vertical", {point(0, 0), point(0, 30)}),
    });
    // No selection, a locked element and a single dot of ink each give no layout at all, rather
    // than an empty one.
    EXPECT_EQ(layoutTestMake(snapshot, {}), std::nullopt);
    EXPECT_EQ(layoutTestMake(snapshot, ids({"locked"})), std::nullopt);
    EXPECT_EQ(layoutTestMake(snapshot, ids({"dot"})), std::nullopt);

    const SelectionHandleLayout rect = *layoutTestMake(snapshot, ids({"rect"}));
    EXPECT_EQ(rect.target, SelectionHandleTarget::element(id("rect")));
    ASSERT_NE(rect.boxLayout(), nullptr);
    EXPECT_EQ(rect.boxLayout()->handles.size(), 4u);
    EXPECT_EQ(rect.boxLayout()->sides.size(), 4u);
    EXPECT_TRUE(rect.rotation.has_value());
    EXPECT_FALSE(rect.groupFrame.has_value());
    // Four corner squares, four side bands and the rotation handle, which comes last in the
    // unranked list.
    EXPECT_EQ(rect.hitRegions().size(), 9u);
    EXPECT_EQ(rect.hitRegions().back().kind, SelectionHandleKind::rotation);

    // A two-point arrow: its endpoints, nothing else.
    const SelectionHandleLayout arrow = *layoutTestMake(snapshot, ids({"arrow"}));
    ASSERT_NE(arrow.linearLayout(), nullptr);
    EXPECT_EQ(arrow.linearLayout()->handles.size(), 2u);
    EXPECT_FALSE(arrow.rotation.has_value());
    EXPECT_EQ(arrow.target, SelectionHandleTarget::element(id("arrow")));
    EXPECT_EQ(layoutTestKinds(arrow.hitRegions()),
              (std::vector{SelectionHandleKind::linearStart, SelectionHandleKind::linearEnd}));

    // Only the rotation handle, whose target and geometry the layout takes.
    for (const char* raw : {"zigzag", "boxLabel", "vertical"}) {
        SCOPED_TRACE(raw);
        const SelectionHandleLayout only = *layoutTestMake(snapshot, ids({raw}));
        EXPECT_FALSE(only.primary.has_value());
        ASSERT_TRUE(only.rotation.has_value());
        EXPECT_EQ(only.target, SelectionHandleTarget::element(id(raw)));
        EXPECT_EQ(only.geometry, only.rotation->geometry);
    }
    // The primary element is the one with box or endpoint handles; "zigzag" has only a rotation
    // handle and so gives none.
    EXPECT_EQ(SelectionHandleLayout::primaryElementID(snapshot, ids({"arrow"}), std::nullopt), id("arrow"));
    EXPECT_EQ(SelectionHandleLayout::primaryElementID(snapshot, ids({"rect"}), std::nullopt), id("rect"));
    EXPECT_EQ(SelectionHandleLayout::primaryElementID(snapshot, ids({"zigzag"}), std::nullopt), std::nullopt);

    // During a drag the preview's geometry is drawn.
    const GesturePreview preview{
        GestureID{1}, "Move", {ElementState{rectangle("rect", 200, 100, 100, 50), 0}}};
    // The snapshot still has the element at (0, 0), so the new position can come only from the
    // preview.
    const SelectionHandleLayout moved = *layoutTestMake(snapshot, ids({"rect"}), preview);
    EXPECT_EQ(moved.geometry.frame, *Rect::make(200, 100, 100, 50));
    EXPECT_EQ(moved.boxLayout()->handles[0].viewCenter, point(200, 100));
}

// Several elements share one frame. It takes their angle when they agree, so that a group turned
// together keeps a turned frame instead of springing back to an upright one.
TEST(SelectionHandleLayout, MultiSelectionFramesWithTheirCommonAngle) {
    const double turn = layoutTestPi / 6;
    const std::vector<Element> bothTurned{rectangle("a", 0, 0, 40, 20, turned(turn)),
                                          rectangle("b", 100, 0, 40, 20, turned(turn))};
    const SceneSnapshot equally = snapshotOf(bothTurned);
    const SelectionHandleLayout together = *layoutTestMake(equally, ids({"a", "b"}));
    EXPECT_NEAR(together.geometry.angle.radians().value(), turn, 1e-12);
    layoutTestExpectEncloses(together.geometry, bothTurned);
    EXPECT_EQ(together.target, SelectionHandleTarget::selection(ids({"a", "b"})));
    ASSERT_NE(together.boxLayout(), nullptr);
    EXPECT_EQ(together.boxLayout()->sides.size(), 4u);
    ASSERT_TRUE(together.groupFrame.has_value());
    // The group frame and the box handles must describe the same rectangle, so its top left is the
    // first handle's centre.
    EXPECT_EQ(together.groupFrame->viewTopLeft, together.boxLayout()->handles[0].viewCenter);
    EXPECT_EQ(together.rotation->target, together.target);

    // Different angles give an upright frame, unless the basis shows one turn common to both since.
    const std::vector<Element> mixed{rectangle("a", 0, 0, 40, 20),
                                     rectangle("b", 100, 0, 40, 20, turned(turn))};
    const SceneSnapshot before = snapshotOf(mixed);
    EXPECT_EQ(layoutTestMake(before, ids({"a", "b"}))->geometry.angle.radians().value(), 0);
    // The basis is taken from the elements before the turn; it is what later angles are compared
    // with.
    const auto basis = MultiSelectionFrameBasis::make(before.elements, ids({"a", "b"}));
    // Both angles grow by 0.2, from 0 to 0.2 and from turn to turn + 0.2. The angles still differ,
    // but the change since the basis is the same, so the frame is expected at 0.2.
    const std::vector<Element> rotatedSince{rectangle("a", 0, 0, 40, 20, turned(0.2)),
                                            rectangle("b", 100, 0, 40, 20, turned(turn + 0.2))};
    const SelectionHandleLayout followed =
        *layoutTestMake(snapshotOf(rotatedSince), ids({"a", "b"}), std::nullopt, basis);
    EXPECT_NEAR(followed.geometry.angle.radians().value(), 0.2, 1e-12);
    // The right angle alone is not enough: the frame must also still contain both elements.
    layoutTestExpectEncloses(followed.geometry, rotatedSince);

    // A text in the selection: corners only, no side bands.
    const SceneSnapshot withText = snapshotOf({rectangle("a", 0, 0, 40, 20), text("t", 100, 100)});
    const SelectionHandleLayout corners = *layoutTestMake(withText, ids({"a", "t"}));
    EXPECT_EQ(corners.boxLayout()->handles.size(), 4u);
    EXPECT_TRUE(corners.boxLayout()->sides.empty());
    EXPECT_TRUE(corners.rotation.has_value());
    EXPECT_TRUE(corners.groupFrame.has_value());

    // One of two deleted in the snapshot and absent from the preview, or locked: no layout.
    const SceneSnapshot partly =
        snapshotOf({rectangle("a", 0, 0, 40, 20), rectangle("b", 0, 0, 1, 1, deletedShape()),
                    rectangle("c", 0, 0, 1, 1, lockedShape())});
    // The remaining element does not get a layout of its own in place of the pair's.
    EXPECT_EQ(layoutTestMake(partly, ids({"a", "b"})), std::nullopt);
    EXPECT_EQ(layoutTestMake(partly, ids({"a", "c"})), std::nullopt);
}

// The ranking decides which handle a press takes where several overlap, so distance counts only
// within a group: painted handles first, then the invisible bands.
TEST(SelectionHandleLayout, RankedHitsPutPaintedHandlesBeforeBandsAndTheRotationHandleFirstOnTies) {
    // The box is placed at the origin so that distances to its top-left corner and to its top and
    // left sides can be read off a point's coordinates.
    const SceneSnapshot snapshot = snapshotOf({rectangle("rect", 0, 0, 100, 50)});
    const SelectionHandleLayout rect = *layoutTestMake(snapshot, ids({"rect"}));
    // 2 from the top-left corner's centre, 1 from the top side.
    EXPECT_EQ(
        layoutTestKinds(rect.orderedHits(point(std::sqrt(3.0), 1))),
        (std::vector{SelectionHandleKind::topLeft, SelectionHandleKind::top, SelectionHandleKind::left}));
    const std::vector<OrderedHandleHit> ranked = rect.rankedHits(point(std::sqrt(3.0), 1));
    EXPECT_TRUE(ranked[0].isVisible);
    EXPECT_FALSE(ranked[1].isVisible);
    // The rotation handle of the box stands at (50, -24): hit within 4, not at 4.5 inside its square.
    EXPECT_EQ(layoutTestKinds(rect.orderedHits(point(50, -21))), std::vector{SelectionHandleKind::rotation});
    EXPECT_TRUE(rect.rotation->viewFrame.contains(point(53.2, -21.3)));
    // The offsets 3.2 and 2.7 stay within the square's half width of 4, but together they make
    // about 4.19, outside the radius.
    EXPECT_TRUE(rect.orderedHits(point(53.2, -21.3)).empty());

    // A rotation handle 6 view points from the top-left corner: a point 3 from both ranks it first.
    SelectionRotationHandleLayout near = *rect.rotation;
    near.viewCenter = point(6, 0);
    near.viewFrame = *Rect::make(2, -4, 8, 8);
    // Built directly from its parts, without a snapshot, so that the moved handle is kept.
    const SelectionHandleLayout crowded = *SelectionHandleLayout::make(rect.primary, near, std::nullopt);
    // The point lies on the top side, at distance 0, and still both painted handles outrank it.
    // The left side is 3 away, at its upper end.
    EXPECT_EQ(layoutTestKinds(crowded.orderedHits(point(3, 0))),
              (std::vector{SelectionHandleKind::rotation, SelectionHandleKind::topLeft,
                           SelectionHandleKind::top, SelectionHandleKind::left}));
}

// A kind alone does not make a pressed handle: the layout must actually have a handle of that
// sort, otherwise the result is empty.
TEST(SelectionPolicyPressedHandle, FollowsTheKindAndThePrimaryLayout) {
    const SceneSnapshot snapshot =
        snapshotOf({rectangle("rect", 0, 0, 100, 50), linearThrough("arrow", {point(0, 0), point(80, 40)}),
                    linearThrough("zigzag", {point(0, 0), point(50, 50), point(100, 0)})});
    const SelectionHandleLayout box = *layoutTestMake(snapshot, ids({"rect"}));
    const SelectionHandleLayout line = *layoutTestMake(snapshot, ids({"arrow"}));
    // Three points rule out endpoint handles, so this layout has a rotation handle and no primary.
    const SelectionHandleLayout rotationOnly = *layoutTestMake(snapshot, ids({"zigzag"}));
    using K = SelectionHandleKind;
    using P = SelectionPressedHandle;
    // Holds the layout by reference, so the three layouts above must outlive the table.
    struct Case {
        const char* label;
        K kind;
        const SelectionHandleLayout& layout;
        std::optional<P> pressed;
    };
    // Box kinds need a box as primary and endpoint kinds a line. Rotation depends on the rotation
    // handle alone, so it is accepted without a primary and refused on the two-point arrow, which
    // has no such handle.
    const Case cases[] = {
        {"box kind on a box", K::bottomLeft, box, P::box(SelectionBoxHandleKind::bottomLeft)},
        {"endpoint kind on a box", K::linearEnd, box, std::nullopt},
        {"rotation on a box", K::rotation, box, P::rotation()},
        {"start on a line", K::linearStart, line, P::endpoint(LinearEndpoint::start)},
        {"end on a line", K::linearEnd, line, P::endpoint(LinearEndpoint::end)},
        {"box kind on a line", K::top, line, std::nullopt},
        {"rotation without a rotation handle", K::rotation, line, std::nullopt},
        {"rotation without a primary", K::rotation, rotationOnly, P::rotation()},
        {"box kind without a primary", K::top, rotationOnly, std::nullopt},
        {"endpoint kind without a primary", K::linearStart, rotationOnly, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SelectionPolicy::pressedHandle(c.kind, c.layout), c.pressed);
    }
}
