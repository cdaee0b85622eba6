/*
 * Checks how a selection is shown: handles, the frame around them, outlines, and the dashed frame
 * of a focused group. A small shared scene supplies the snapshot and the view transform, layouts
 * or outlines are computed from these, and the painters draw them into images whose pixels are
 * probed. A pressed handle replaces the idle set only if its target is the element the layout
 * belongs to. The counts the painters return are checked along with the pixels.
 */
#include "DrawEditor/Canvas/FocusedGroupFrame.hpp"
#include "DrawEditor/Handles/SelectionHandleLayout.hpp"
#include "DrawEditor/Painters/SelectionHandlePainter.hpp"
#include "DrawEditor/Painters/SelectionOverlayPainter.hpp"
#include "tests/DrawEditor/Canvas/CanvasTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {

namespace {

using namespace EditorTest;

constexpr Graphics::Pixel paintersWhite{255, 255, 255, 255};

void expectPaintersAccent(const Graphics::Pixel& pixel, int alpha, const std::string& where) {
    // White and the accent share a blue of 255, so it is green, 255 against 122, that tells a
    // filled handle from an idle one.
    EXPECT_NEAR(pixel.alpha, alpha, 2) << where;
    EXPECT_NEAR(pixel.green, 122, 2) << where;
    EXPECT_NEAR(pixel.blue, 255, 2) << where;
}

// At zoom 1 with the viewport at the origin, scene and view coordinates coincide, so the positions
// given here can be probed directly in the images. Both rectangles belong to group g, and the
// arrow stands apart.
struct PaintersScene {
    SceneSnapshot snapshot = snapshotOf({rectangle("a", 20, 40, 60, 40, grouped({"g"})),
                                         rectangle("b", 120, 40, 60, 40, grouped({"g"})),
                                         linearThrough("arrow", {point(40, 150), point(160, 180)})});
    ViewportTransform frame{viewport(0, 0, 1), metrics(0, 0, 200, 200, 2.0)};

    std::optional<SelectionHandleLayout> layout(std::initializer_list<const char*> selected) const {
        return SelectionHandleLayout::make(EditorSelection(ids(selected), std::nullopt, std::nullopt),
                                           snapshot, std::nullopt, frame);
    }
};

// The element named here has to match the one selected in the layout, otherwise the painter
// ignores the pressed handle.
ActiveTransformAffordance paintersPressed(const char* element, SelectionPressedHandle handle) {
    return ActiveTransformAffordance{SelectionHandleTarget::element(id(element)), handle};
}

} // namespace

TEST(SelectionHandlePainter, DrawsWhiteHandlesOrOnlyTheActiveOneFilledWithTheAccent) {
    const PaintersScene scene;
    const std::optional<SelectionHandleLayout> box = scene.layout({"a"});
    ASSERT_TRUE(box && box->boxLayout() && box->rotation);

    CanvasImage idle(200, 200, 2.0);
    // The squares are 8 points wide and centred on the corners, so the top-left one spans 16 to 24
    // across and 36 to 44 down. That puts (22, 42) in its white middle and 16.25 on its border.
    EXPECT_EQ(SelectionHandlePainter::paint(box, idle.context()), 6); // frame, four squares, rotation
    EXPECT_EQ(idle.at(22, 42), paintersWhite);                        // inside the top-left square
    expectPaintersAccent(idle.at(16.25, 40), 255, "square border");
    expectPaintersAccent(idle.at(50, 40.25), 255, "solid frame of one element");
    // Probed 2 points above the place where the connector leaves the frame, which is clear of the
    // frame line itself.
    expectPaintersAccent(
        idle.at(box->rotation->viewAnchor.x.value(), box->rotation->viewAnchor.y.value() - 2), 255,
        "rotation connector");

    CanvasImage corner(200, 200, 2.0);
    EXPECT_EQ(SelectionHandlePainter::paint(
                  box, paintersPressed("a", SelectionPressedHandle::box(SelectionBoxHandleKind::bottomRight)),
                  corner.context()),
              2);
    // The corner is at (80, 80), so (82, 82) lies inside its square, where an idle handle would be
    // white. The other corners and the rotation handle disappear while this one is pressed.
    expectPaintersAccent(corner.at(82, 82), 255, "active corner filled");
    EXPECT_EQ(corner.at(22, 42).alpha, 0);
    EXPECT_EQ(corner.at(box->rotation->viewCenter.x.value(), box->rotation->viewCenter.y.value()).alpha, 0);

    CanvasImage side(200, 200, 2.0);
    EXPECT_EQ(SelectionHandlePainter::paint(
                  box, paintersPressed("a", SelectionPressedHandle::box(SelectionBoxHandleKind::right)),
                  side.context()),
              2);
    // Halfway down the right side at x = 80, 1.25 points out, where a line as thin as the idle
    // frame would not reach. The corner squares are gone here as well.
    expectPaintersAccent(side.at(81.25, 60), 255, "thick side line");
    EXPECT_EQ(side.at(82, 82).alpha, 0);

    // An affordance of another target draws as if nothing were pressed.
    CanvasImage other(200, 200, 2.0);
    EXPECT_EQ(SelectionHandlePainter::paint(box, paintersPressed("b", SelectionPressedHandle::rotation()),
                                            other.context()),
              6);
    // Comparing all bytes shows that the foreign affordance changes nothing anywhere, not just at
    // a few probed points.
    EXPECT_TRUE(other.bytes() == idle.bytes());
    EXPECT_EQ(SelectionHandlePainter::paint(std::nullopt, other.context()), 0);
}

TEST(SelectionHandlePainter, DashesAMultiSelectionFrameAndDrawsLineEndpoints) {
    const PaintersScene scene;
    CanvasImage image(200, 200, 2.0);
    const std::optional<SelectionHandleLayout> both = scene.layout({"a", "b"});
    ASSERT_TRUE(both);
    SelectionHandlePainter::paint(both, image.context());
    // Dashes of 4 and 3 along the top from the top-left corner at x = 20, under the 8-point squares.
    expectPaintersAccent(image.at(29, 40.25), 255, "dash");
    // The dashes run from 20 to 24, 27 to 31 and 34 to 38. The corner square hides the first, so
    // the probes at 29 and 36 hit the second and third, and 32.5 falls in the gap between them.
    EXPECT_EQ(image.at(32.5, 40.25).alpha, 0);
    expectPaintersAccent(image.at(36, 40.25), 255, "next dash");

    const std::optional<SelectionHandleLayout> line = scene.layout({"arrow"});
    ASSERT_TRUE(line && line->linearLayout());
    CanvasImage endpoints(200, 200, 2.0);
    // A line has no frame or rotation handle, so the count is just its two endpoints.
    EXPECT_EQ(SelectionHandlePainter::paint(line, endpoints.context()), 2);
    EXPECT_EQ(endpoints.at(40, 150), paintersWhite);
    EXPECT_EQ(endpoints.at(160, 180), paintersWhite);
    CanvasImage dragged(200, 200, 2.0);
    // Dragging one endpoint leaves only that one, filled with the accent, and the start at (40,
    // 150) is not drawn.
    EXPECT_EQ(SelectionHandlePainter::paint(
                  line, paintersPressed("arrow", SelectionPressedHandle::endpoint(LinearEndpoint::end)),
                  dragged.context()),
              1);
    expectPaintersAccent(dragged.at(160, 180), 255, "dragged endpoint");
    EXPECT_EQ(dragged.at(40, 150).alpha, 0);
}

TEST(SelectionOverlayPainter, OutlinesTracesAndTheFocusedGroupFrame) {
    const PaintersScene scene;
    CanvasImage groupImage(200, 200, 2.0);
    const std::optional<SelectionGroupFrameOutline> frame =
        FocusedGroupFrame::forFocusedGroup(group("g"), scene.snapshot, std::nullopt, scene.frame);
    ASSERT_TRUE(frame);
    // The frame is the union of both members: a spans 20 to 80 and b spans 120 to 180 across, and
    // both run from 40 to 80 down.
    EXPECT_EQ(frame->viewTopLeft, point(20, 40));
    EXPECT_EQ(frame->viewBottomRight, point(180, 80));
    EXPECT_TRUE(SelectionOverlayPainter::paintFocusedGroupFrame(frame, groupImage.context()));
    // Alpha 0.4 of 255 is 102. No handle covers the corner here, so the first dash from 20 to 24
    // can be probed directly, with the gap after it at 25.5.
    expectPaintersAccent(groupImage.at(22, 40.25), 102, "group frame dash at alpha 0.4");
    EXPECT_EQ(groupImage.at(25.5, 40.25).alpha, 0);
    EXPECT_FALSE(SelectionOverlayPainter::paintFocusedGroupFrame(std::nullopt, groupImage.context()));
    EXPECT_FALSE(FocusedGroupFrame::forFocusedGroup(std::nullopt, scene.snapshot, std::nullopt, scene.frame));

    CanvasImage outlines(200, 200, 2.0);
    const std::vector<SelectionOutline> both =
        selectionOutlines(ids({"a", "b"}), scene.snapshot, std::nullopt);
    EXPECT_EQ(SelectionOverlayPainter::paintOutlines(both, scene.frame, outlines.context()), 2);
    expectPaintersAccent(outlines.at(50, 40.25), 255, "outline of a");
    // The right edge of b is at x = 180, so this probe sits in the last device pixel inside it.
    // The inside of a, checked next, stays clear because outlines are not filled.
    expectPaintersAccent(outlines.at(179.75, 60), 255, "outline of b");
    EXPECT_EQ(outlines.at(50, 60).alpha, 0);
    EXPECT_EQ(SelectionOverlayPainter::paintOutlines({}, scene.frame, outlines.context()), 0);

    CanvasImage traced(200, 200, 2.0);
    // This call starts from the snapshot and the selected identifiers instead of prepared
    // outlines, and must reach the same count of two.
    EXPECT_EQ(SelectionOverlayPainter::paint(scene.snapshot, std::nullopt, ids({"a", "b"}), scene.frame,
                                             traced.context()),
              2);
    expectPaintersAccent(traced.at(20.25, 60), 255, "trace of a");
}

} // namespace vantiro
