/*
 * Checks the overlays drawn above the scene: the marquee, the hints and stubs of arrow bindings,
 * the live preview of a gesture and the selection traces. Most tests paint into an image at two
 * device pixels per point, then probe single pixels inside, on and beside the expected shapes. The
 * painters also report what they drew, and given nothing to draw they return false, zero or an
 * empty report. The preview tests also look at the scene built before painting, and at a memo that
 * carries primitives from one step to the next.
 */
#include "DrawEditor/Painters/ArrowBindingHintPainter.hpp"
#include "DrawEditor/Painters/ArrowBindingStubPainter.hpp"
#include "DrawEditor/Painters/DraftScenePainter.hpp"
#include "DrawEditor/Painters/MarqueeOverlayPainter.hpp"
#include "DrawEditor/Painters/SelectionAccentColor.hpp"
#include "DrawEditor/Painters/SelectionOverlayPainter.hpp"
#include "tests/DrawEditor/Canvas/CanvasTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantiro {

namespace {

using namespace EditorTest;

// The accent blue, unpremultiplied: (0, 0.478, 1) is (0, 122, 255).
void expectOverlayAccent(const Graphics::Pixel& pixel, int alpha, const char* where) {
    // Cairo image surfaces hold premultiplied channels, so a faint colour loses precision. At
    // alpha 51, green is stored as about 24 and comes back as 120 instead of 122, which the margin
    // of 2 still allows.
    EXPECT_NEAR(pixel.alpha, alpha, 2) << where;
    EXPECT_NEAR(pixel.red, 0, 2) << where;
    EXPECT_NEAR(pixel.green, 122, 2) << where;
    EXPECT_NEAR(pixel.blue, 255, 2) << where;
}

ViewportTransform overlayFrame(double zoom = 1.0) {
    // The size of 100 by 100 and the scale of 2 match the images used below. With the viewport at
    // the origin and zoom 1, scene and view coordinates are the same.
    return ViewportTransform(viewport(0, 0, zoom), metrics(0, 0, 100, 100, 2.0));
}

// The closing command matters for stroking, as it draws the fourth side back to the start.
GeometryPath overlaySquare(double x, double y, double side) {
    return GeometryPath{{PathCommand::move(point(x, y)), PathCommand::line(point(x + side, y)),
                         PathCommand::line(point(x + side, y + side)), PathCommand::line(point(x, y + side)),
                         PathCommand::close()}};
}

} // namespace

TEST(SelectionAccentColour, FallsBackToTheSystemBlueWithoutAnApplication) {
    EXPECT_EQ(SelectionAccentColor::color(0.4), (RenderColor{0.0, 0.478, 1.0, 0.4}));
}

TEST(MarqueeOverlayPainter, FillsFaintlyAndOutlinesInTheAccent) {
    CanvasImage image(100, 100, 2.0);
    // Scene (5, 5)–(25, 20) at zoom 2: view (10, 10)–(50, 40).
    EXPECT_TRUE(MarqueeOverlayPainter::paint(MarqueeSelection::make(point(25, 20), point(5, 5)),
                                             overlayFrame(2.0), image.context()));
    expectOverlayAccent(image.at(30, 25), 51, "inside");  // alpha 0.2
    // 9.75 lies outside the fill, which starts at x = 10, so full alpha here can only come from
    // the outline.
    expectOverlayAccent(image.at(9.75, 25), 255, "left"); // the outline's outer half
    expectOverlayAccent(image.at(30, 40.25), 255, "bottom");
    EXPECT_EQ(image.at(8, 25).alpha, 0);
    EXPECT_EQ(image.at(60, 25).alpha, 0);

    CanvasImage untouched(100, 100, 2.0);
    EXPECT_FALSE(
        MarqueeOverlayPainter::paint(std::optional<MarqueeSelection>(), overlayFrame(), untouched.context()));
    // At zoom 10 the width becomes 1e309, which no double can hold. There is then no view
    // rectangle, and the painter returns false and leaves the image untouched.
    const Rect huge = *Rect::make(0, 0, 1e308, 10);
    EXPECT_FALSE(MarqueeOverlayPainter::viewRect(huge, overlayFrame(10.0)));
    EXPECT_FALSE(
        MarqueeOverlayPainter::paint(std::optional<Rect>(huge), overlayFrame(10.0), untouched.context()));
    EXPECT_EQ(untouched.at(5, 5).alpha, 0);
}

TEST(ArrowBindingHintPainter, StrokesTheTargetAndMarksTheAnchorWithARingOrADot) {
    CanvasImage ring(100, 100, 2.0);
    // The count of 2 is one target and one anchor mark. Both are stroked only, so the middle of
    // the ring and the middle of the target stay clear.
    EXPECT_EQ(ArrowBindingHintPainter::paint(
                  ArrowBindingHint{{overlaySquare(10, 10, 20)}, point(60, 60), false}, ring.context()),
              2);
    expectOverlayAccent(ring.at(10.2, 20), 255, "target outline");
    expectOverlayAccent(ring.at(65, 60), 255, "ring at radius 5");
    EXPECT_EQ(ring.at(60, 60).alpha, 0);
    EXPECT_EQ(ring.at(20, 20).alpha, 0);

    CanvasImage dot(100, 100, 2.0);
    // With the last field true the anchor is a filled dot, smaller than the ring: it covers 62.5
    // but not 64.5, while the ring passes through 65. Without targets the count is 1.
    EXPECT_EQ(ArrowBindingHintPainter::paint(ArrowBindingHint{{}, point(60, 60), true}, dot.context()), 1);
    expectOverlayAccent(dot.at(60, 60), 255, "dot centre");
    expectOverlayAccent(dot.at(62.5, 60), 255, "dot edge");
    EXPECT_EQ(dot.at(64.5, 60).alpha, 0);
    EXPECT_EQ(ArrowBindingHintPainter::paint(std::nullopt, dot.context()), 0);
}

TEST(ArrowBindingStubPainter, DrawsDashedConnectorsStoppingShortOfTheAnchor) {
    CanvasImage image(100, 100, 2.0);
    // What decides is the length left after the inset. The third connector has the same flags as
    // the first, so its 4.6 loses 4 points and leaves 0.6, just over the half point that a limit
    // of 4.5 implies.
    const ArrowBindingStub stub{{
        {point(10, 20), point(60, 20), false, true},    // drawn, inset 4
        {point(10, 50), point(15.4, 50), false, false}, // 5.4 ≤ 5.5: nothing
        {point(10, 80), point(14.6, 80), false, true},  // 4.6 > 4.5: drawn
    }};
    EXPECT_EQ(ArrowBindingStubPainter::paint(stub, image.context()), 2);
    // Dashes of 3 points on, 3 off, from the terminal; black at alpha 0.16.
    EXPECT_NEAR(image.at(11.5, 20).alpha, 41, 2);
    // From the terminal at x = 10 the dashes cover 10 to 13 and 16 to 19, so 11.5 and 17.5 fall on
    // them and 14.5 falls in the gap. Alpha 0.16 of 255 is about 41.
    EXPECT_EQ(image.at(11.5, 20).red, 0);
    EXPECT_EQ(image.at(14.5, 20).alpha, 0);
    EXPECT_NEAR(image.at(17.5, 20).alpha, 41, 2);
    EXPECT_EQ(image.at(57.5, 20).alpha, 0); // stops 4 points short of the anchor
    // Had the short connector been drawn, x = 12 would lie in its first dash.
    EXPECT_EQ(image.at(12, 50).alpha, 0);
    // What is left of this connector ends at x = 10.6, so the probe sits in the device pixel from
    // 10 to 10.5, which it covers fully.
    EXPECT_NEAR(image.at(10.25, 80).alpha, 41, 2);
    EXPECT_EQ(ArrowBindingStubPainter::paint(std::nullopt, image.context()), 0);
}

TEST(DraftScenePainter, DrawsLivePreviewStatesInDocumentOrder) {
    const SceneSnapshot snapshot = snapshotOf({rectangle("a", 0, 0, 10, 10)});
    // The number beside each element is its place in the document. The states are listed out of
    // order on purpose: sorted by number they read gone, a, b, c, and the deleted one is then left
    // out.
    GesturePreview preview{GestureID{1},
                           "Move",
                           {{rectangle("c", 0, 0, 10, 10), 3},
                            {rectangle("a", 5, 5, 10, 10), 1},
                            {rectangle("gone", 0, 0, 10, 10, deletedShape()), 0},
                            {rectangle("b", 0, 0, 10, 10), 2}}};
    const RenderScene scene = DraftScenePainter::scene(preview, snapshot);
    std::vector<std::string> order;
    for (const RenderElement& element : scene.elements)
        order.push_back(element.id.rawValue());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));

    CanvasImage image(100, 100, 2.0);
    const RenderReport report = DraftScenePainter::paint(preview, snapshot, overlayFrame(), image.context());
    EXPECT_EQ(report.drawnElements, 3);
    // The committed rectangle ends at x = 10 and the previewed one at 15, so ink here shows that
    // the preview's version was drawn.
    EXPECT_GT(image.at(15, 10).alpha, 0); // a's moved right side
    EXPECT_EQ(DraftScenePainter::paint(std::nullopt, snapshot, overlayFrame(), image.context()),
              RenderReport{});
}

TEST(DraftScenePainter, AMemoReusesWhatOnlyMovedAndBuildsTheRestAgain) {
    const SceneSnapshot snapshot = snapshotOf({rectangle("a", 0, 0, 10, 10), rectangle("b", 20, 0, 10, 10)});
    const CommittedBoundLabel labels = CommittedBoundLabelLookup::overSnapshot(snapshot);
    // One memo serves all the steps, so each step sees what the step before left in it.
    DraftSceneMemo memo;
    const auto previewOf = [](std::vector<ElementState> states) {
        return GesturePreview{GestureID{1}, "Move", std::move(states)};
    };
    // Between the first two steps both rectangles move by (3, 3) and keep their size, which is the
    // case where primitives can be reused.
    const std::vector<GesturePreview> previews = {
        previewOf({{rectangle("a", 1, 0, 10, 10), 0}, {rectangle("b", 21, 0, 10, 10), 1}}),
        previewOf({{rectangle("a", 4, 3, 10, 10), 0}, {rectangle("b", 24, 3, 10, 10), 1}}),
        // b resized, a moved on.
        previewOf({{rectangle("a", 5, 3, 10, 10), 0}, {rectangle("b", 24, 3, 30, 10), 1}}),
        // b no longer previewed, then back.
        previewOf({{rectangle("a", 6, 3, 10, 10), 0}}),
        previewOf({{rectangle("a", 6, 3, 10, 10), 0}, {rectangle("b", 24, 3, 30, 10), 1}}),
    };
    std::optional<RenderScene> last;
    for (std::size_t step = 0; step < previews.size(); ++step) {
        SCOPED_TRACE(step);
        // The scene built with the memo must equal one built from scratch at each step, so reuse
        // may save work but never change the result.
        const RenderScene remembered = DraftScenePainter::scene(previews[step], labels, &memo);
        const RenderScene fresh = DraftScenePainter::scene(previews[step], labels);
        ASSERT_EQ(remembered.elements.size(), fresh.elements.size());
        for (std::size_t index = 0; index < fresh.elements.size(); ++index) {
            EXPECT_EQ(remembered.elements[index].id, fresh.elements[index].id);
            EXPECT_EQ(remembered.elements[index].transform, fresh.elements[index].transform);
            EXPECT_EQ(remembered.elements[index].primitives, fresh.elements[index].primitives);
        }
        // The memo holds just the elements of the current scene. When b leaves the preview the
        // size drops from 2 to 1, so entries do not pile up over a long drag.
        EXPECT_EQ(memo.size(), fresh.elements.size());
        if (step == 1 || step == 2) {
            // a only moved: its primitives are the very ones built before.
            ASSERT_TRUE(last);
            ASSERT_FALSE(last->elements.empty());
            // Addresses are compared because equal values would not tell reuse from a rebuild. The
            // previous scene is still held in last, so its storage cannot have been freed and
            // handed out again.
            EXPECT_EQ(&remembered.elements[0].primitives[0], &last->elements[0].primitives[0]);
        }
        if (step == 2) {
            ASSERT_EQ(last->elements.size(), 2u);
            // The width of b went from 10 to 30, so its old primitives no longer fit and new ones
            // must have been built.
            EXPECT_NE(&remembered.elements[1].primitives[0], &last->elements[1].primitives[0]);
        }
        last = remembered;
    }
}

TEST(SelectionOverlayPainter, TracesOutsideTheClipAreSkippedWithoutLosingWhatReachesIntoIt) {
    // Builds an open path and takes the first point without a check, so the list must not be
    // empty.
    const auto polyline = [](std::vector<Point> points) {
        GeometryPath path;
        path.commands.push_back(PathCommand::move(points.front()));
        for (std::size_t index = 1; index < points.size(); ++index)
            path.commands.push_back(PathCommand::line(points[index]));
        return path;
    };
    const std::vector<SelectionTrace> traces = {
        SelectionTrace::inView(*ElementID::fromRawValue("inside"), {overlaySquare(40, 40, 10)}),
        SelectionTrace::inView(*ElementID::fromRawValue("across"), {overlaySquare(-5, 60, 20)}),
        SelectionTrace::inView(*ElementID::fromRawValue("far"), {overlaySquare(500, 500, 10)}),
        // All its points lie above the clip; the sharp miter of its tip reaches below y = 0.
        SelectionTrace::inView(*ElementID::fromRawValue("miter"),
                               {polyline({point(60, -20), point(62, -3), point(64, -20)})}),
    };
    // Drawn into a larger image shifted by 50 points, where every trace but the far one lies well inside.
    CanvasImage whole(200, 200, 2.0);
    // A shift of 50 points is 100 device pixels at scale 2, the offset used in the comparison
    // below.
    cairo_translate(whole.context(), 50, 50);
    // The far trace starts at 550 after the shift, outside this 200-point image, and is still part
    // of the count of 4.
    EXPECT_EQ(SelectionOverlayPainter::paintTraces(traces, whole.context()), 4);
    CanvasImage clipped(100, 100, 2.0);
    SelectionOverlayPainter::paintTraces(traces, clipped.context());
    // The tip itself is at y = -3, so a test against the bare points of the path would drop this
    // trace and lose the part of the miter that shows.
    EXPECT_GT(clipped.at(62, 0.1).alpha, 0);
    // The clipped image must match the same region of the larger one pixel by pixel, also where
    // the trace from x = -5 to 15 is cut by the left edge. The assertion ends the test at the
    // first difference instead of reporting up to 40,000 of them.
    for (int y = 0; y < clipped.deviceHeight(); ++y)
        for (int x = 0; x < clipped.deviceWidth(); ++x)
            ASSERT_EQ(clipped.device(x, y), whole.device(x + 100, y + 100)) << x << ", " << y;
}

} // namespace vantiro
