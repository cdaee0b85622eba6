/*
 * Renders small scenes to real Cairo canvases and checks the report, single pixels and the state
 * the context is left in. canvas.render draws elements made of path, text and placeholder
 * primitives and returns counts of drawn and skipped elements with a list of issues. A Cairo
 * context that meets an invalid value stays in error and ignores later drawing, so several tests
 * follow bad input with a health check or a good element. The last test leaves the renderer out
 * and looks at the path conversion alone.
 */
#include "DrawRendering/Graphics/CairoHandles.hpp"
#include "DrawRendering/Renderer/CairoPath.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include "RendererTestSupport.hpp"
#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace vantiro {
namespace {

using namespace RendererTest;

constexpr double rendererNaN = std::numeric_limits<double>::quiet_NaN();
using Reason = RenderReport::IssueReason;

// The layout is moved into shared, constant storage, so a primitive can be copied without copying
// the layout.
RenderPrimitive rendererText(TextLayout layout, double opacity) {
    return RenderTextPrimitive{std::make_shared<const TextLayout>(std::move(layout)), rect(0, 0, 80, 30),
                               opaque(0, 0, 0), opacity};
}

TEST(CairoRenderer, CountsElementsAndReportsWhatDrewNothing) {
    const GeometryPath box = square(0, 0, 20);
    // Across 20 units this spacing asks for some 20 million lines.
    const RenderFillPattern tooFine = RenderFillPattern::hachure(1e-6, 0);
    const TextLayout failed =
        RenderingTest::sharedEngine().layout(RenderingTest::intrinsic("a", RenderingTest::liberationSans, 0));
    ASSERT_FALSE(failed.isLaidOut());
    const TextLayout laidOut = RenderingTest::sharedEngine().layout(RenderingTest::intrinsic("a"));
    ASSERT_TRUE(laidOut.isLaidOut());

    struct Case {
        const char* label;
        std::vector<RenderPrimitive> primitives;
        bool drawn;
        // Index of the primitive within its element, and the reason. A primitive that still draws
        // something, such as a valid fill with a bad stroke, has no entry.
        std::vector<std::pair<std::int64_t, Reason>> issues;
    };
    // The dash rows follow what Cairo accepts: a list of zeros alone is an error, [0, 4] is fine
    // and -0 counts as zero, not as negative. An empty list is refused too, though a stroke may
    // have no dash at all. When both fill and stroke fail, the fill's reason is the one reported.
    // Text whose opacity is NaN or negative draws nothing and is no issue.
    const Case cases[] = {
        {"no primitives", {}, false, {}},
        {"only an empty path", {pathPrimitive(GeometryPath{}, stroke(1))}, false, {}},
        {"a line before any move is dropped",
         {pathPrimitive(GeometryPath{{PathCommand::line(point(5, 5))}}, stroke(1))},
         false,
         {}},
        {"valid fill, stroke of width -1",
         {pathPrimitive(box, stroke(-1), solid(opaque(1, 0, 0)))},
         true,
         {}},
        {"stroke of width -1 alone", {pathPrimitive(box, stroke(-1))}, false, {{0, Reason::invalidStroke}}},
        {"non-finite width", {pathPrimitive(box, stroke(INFINITY))}, false, {{0, Reason::invalidStroke}}},
        {"width 0 draws", {pathPrimitive(box, stroke(0))}, true, {}},
        {"dash [0, 0]", {pathPrimitive(box, stroke(1, {{0, 0}}))}, false, {{0, Reason::invalidStroke}}},
        {"dash [0, 4]", {pathPrimitive(box, stroke(1, {{0, 4}}))}, true, {}},
        {"empty dash", {pathPrimitive(box, stroke(1, {{}}))}, false, {{0, Reason::invalidStroke}}},
        {"dash with NaN",
         {pathPrimitive(box, stroke(1, {{4, rendererNaN}}))},
         false,
         {{0, Reason::invalidStroke}}},
        {"dash with -0", {pathPrimitive(box, stroke(1, {{-0.0, 4}}))}, true, {}},
        {"excessive hachure, valid stroke", {pathPrimitive(box, stroke(1), patterned(tooFine))}, true, {}},
        {"excessive hachure alone",
         {pathPrimitive(box, std::nullopt, patterned(tooFine))},
         false,
         {{0, Reason::excessivePattern}}},
        {"excessive hachure beats invalid stroke",
         {pathPrimitive(box, stroke(-1), patterned(tooFine))},
         false,
         {{0, Reason::excessivePattern}}},
        {"spacing 0",
         {pathPrimitive(box, std::nullopt, patterned(RenderFillPattern::hachure(0, 0)))},
         false,
         {{0, Reason::invalidPattern}}},
        {"NaN pattern line width",
         {pathPrimitive(box, std::nullopt, patterned(RenderFillPattern::crossHatch(4, 0), rendererNaN))},
         false,
         {{0, Reason::invalidPattern}}},
        {"negative zigzag amplitude",
         {pathPrimitive(box, std::nullopt, patterned(RenderFillPattern::zigzag(4, 0, -1)))},
         false,
         {{0, Reason::invalidPattern}}},
        {"zigzag of amplitude 0 and line width 0",
         {pathPrimitive(box, std::nullopt, patterned(RenderFillPattern::zigzag(4, 0, 0), 0))},
         true,
         {}},
        {"failed text layout", {rendererText(failed, 1)}, false, {{0, Reason::textLayoutFailed}}},
        {"text of NaN opacity", {rendererText(laidOut, rendererNaN)}, false, {}},
        {"text of opacity -1", {rendererText(laidOut, -1)}, false, {}},
        {"text of opacity 2", {rendererText(laidOut, 2)}, true, {}},
        {"placeholder with a bad outline",
         {RenderPlaceholderPrimitive{rect(0, 0, 20, 20), "  ", stroke(rendererNaN, {{-1}})}},
         true,
         {}},
        {"issues keep their primitive index",
         {pathPrimitive(box, stroke(1)), pathPrimitive(box, stroke(-1)), rendererText(failed, 1)},
         true,
         {{1, Reason::invalidStroke}, {2, Reason::textLayoutFailed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Canvas canvas(60, 60);
        RenderScene scene;
        scene.elements.push_back(element("e", rect(10, 10, 20, 20), c.primitives));
        // An omission is not an element: it may change neither the counts nor the issues.
        scene.omissions.push_back(
            {*ElementID::fromRawValue("gone"), RenderOmission::Reason::derivedGeometryFailed()});
        const RenderReport report = canvas.render(scene);
        EXPECT_EQ(report.drawnElements, c.drawn ? 1 : 0);
        // An element can be skipped without an issue, as one with an empty path is.
        EXPECT_EQ(report.skippedElements, c.drawn ? 0 : 1);
        std::vector<RenderReport::Issue> expected;
        for (const auto& [index, reason] : c.issues)
            expected.push_back({*ElementID::fromRawValue("e"), index, reason});
        EXPECT_EQ(report.issues, expected);
        EXPECT_TRUE(canvas.isHealthy());
    }
}

TEST(CairoRenderer, OneBadElementNeverBlanksTheRest) {
    Canvas canvas(60, 40);
    RenderScene scene;
    scene.elements.push_back(
        element("bad dash", rect(0, 0, 20, 20), {pathPrimitive(square(0, 0, 20), stroke(2, {{0, 0}}))}));
    scene.elements.push_back(
        element("bad width", rect(0, 0, 20, 20), {pathPrimitive(square(0, 0, 20), stroke(-3))}));
    scene.elements.push_back(
        element("bad placeholder", rect(0, 0, 20, 20),
                {RenderPlaceholderPrimitive{rect(0, 0, 20, 20), "x", stroke(rendererNaN, {{-1, 0}})},
                 RenderPlaceholderPrimitive{rect(0, 0, 20, 20), "y", stroke(1, {{0, 0}})}}));
    RenderElement flat = element("flat", rect(0, 0, 20, 20), {pathPrimitive(square(0, 0, 20), stroke(1))});
    // A zero matrix cannot be inverted, and Cairo goes into error when given such a matrix, so the
    // renderer must not hand it over as it is.
    flat.transform.localToWorldTransform = *AffineTransform2D::make(0, 0, 0, 0, 0, 0);
    scene.elements.push_back(flat);
    // Drawn last: a red square and, to its right, a black line of width 0.
    scene.elements.push_back(element("good", rect(30, 10, 20, 20),
                                     {pathPrimitive(square(0, 0, 10), std::nullopt, solid(opaque(1, 0, 0))),
                                      pathPrimitive(polyline({{15, 0}, {15, 20}}), stroke(0))}));
    const RenderReport report = canvas.render(scene);
    EXPECT_TRUE(canvas.isHealthy());
    EXPECT_EQ(canvas.pixel(35, 15), red);
    // The hairline is one device pixel wide, straddling x = 45: visible, and nowhere wider.
    const Graphics::Pixel line = canvas.pixel(45, 20);
    const Graphics::Pixel beside = canvas.pixel(44, 20);
    // Antialiasing may spread the line over two pixels, so the check asks for less than full white
    // and not for black.
    EXPECT_LT(static_cast<int>(line.red) + line.green + line.blue, 3 * 255);
    EXPECT_EQ(canvas.pixel(43, 20), white);
    EXPECT_EQ(canvas.pixel(47, 20), white);
    (void)beside;
    EXPECT_EQ(report.drawnElements, 3); // the placeholder, the flat element's valid stroke and the good one
    EXPECT_EQ(report.skippedElements, 2);
}

// A shaft along y = 20 and, drawn after it, a triangular outline arrowhead filled with the canvas
// background; beneath both, another element's red square.
RenderScene rendererArrowOverSquare() {
    // Arrow points are relative to its frame at (0, 10), so the shaft at local y = 10 lies at 20.
    // The head spans x = 40 to 60, within the square's 20 to 60, which leaves the shaft showing on
    // both sides of the head and red beneath the head's fill.
    RenderScene scene;
    scene.elements.push_back(
        element("square", rect(20, 0, 40, 40),
                {pathPrimitive(square(0, 0, 40), std::nullopt, solid(opaque(1, 0, 0)))}));
    scene.elements.push_back(
        element("arrow", rect(0, 10, 80, 20),
                {pathPrimitive(polyline({{0, 10}, {80, 10}}), stroke(4)),
                 pathPrimitive(polyline({{40, 0}, {60, 10}, {40, 20}}, true), stroke(1), canvasFill())}));
    return scene;
}

TEST(CairoRenderer, CanvasBackgroundFillsPaintOrEraseWithinTheirElement) {
    {
        SCOPED_TRACE("opaque: the arrowhead is painted in the canvas colour over everything beneath");
        Canvas canvas(80, 40);
        // Green is in neither element, so a green pixel inside the head comes from its canvas
        // fill.
        canvas.render(rendererArrowOverSquare(), RenderCanvasBackgroundPolicy::opaque(opaque(0, 1, 0)));
        EXPECT_EQ(canvas.pixel(46, 20), (Graphics::Pixel{0, 255, 0, 255})); // on the shaft
        EXPECT_EQ(canvas.pixel(45, 16), (Graphics::Pixel{0, 255, 0, 255})); // off the shaft, over the square
        EXPECT_EQ(canvas.pixel(30, 20), black);                             // the shaft before the head
    }
    {
        SCOPED_TRACE("transparent: the arrowhead erases its own shaft, the square beneath stays");
        Canvas canvas(80, 40, std::nullopt);
        const RenderReport report =
            canvas.render(rendererArrowOverSquare(), RenderCanvasBackgroundPolicy::transparent());
        EXPECT_EQ(report.drawnElements, 2);
        // Were the fill to erase the surface directly, the red would go with the shaft. The arrow
        // has to be composed apart and laid over the square afterwards.
        EXPECT_EQ(canvas.pixel(46, 20), red);
        EXPECT_EQ(canvas.pixel(45, 16), red);
        EXPECT_EQ(canvas.pixel(30, 20), black);
        EXPECT_EQ(canvas.pixel(70, 20), black); // the shaft after the head, outside the square
        EXPECT_EQ(canvas.pixel(5, 5), clear);
    }
}

TEST(CairoRenderer, HugeElementsAtHighZoomDrawWhereTheyShow) {
    // Cairo holds device coordinates in fixed point with a range of about 8 million units. At five
    // pixels per unit the square reaches 50 million, so its path cannot be handed over as it
    // stands.
    Canvas canvas(100, 100);
    RenderScene scene;
    // A filled square far larger than Cairo's range, a diagonal line across it, and a dashed line whose
    // pattern must continue from its start 10 million units to the left.
    scene.elements.push_back(
        element("huge", rect(-1e7, -1e7, 2e7, 2e7),
                {pathPrimitive(square(0, 0, 2e7), std::nullopt, solid(opaque(1, 0, 0)))}));
    scene.elements.push_back(element("diagonal", rect(-1e8, -1e8, 2e8, 2e8),
                                     {pathPrimitive(polyline({{0, 0}, {2e8, 2e8}}), stroke(0.4))}));
    scene.elements.push_back(element("dashed", rect(-1e7, 8, 2e7, 0),
                                     {pathPrimitive(polyline({{0, 0}, {2e7, 0}}), stroke(0.4, {{2, 2}}))}));
    scene.elements.push_back(element("outside", rect(1e8, 1e8, 10, 10),
                                     {pathPrimitive(square(0, 0, 10), stroke(1), solid(opaque(0, 0, 1)))}));
    // Five device pixels per scene unit.
    const RenderReport report =
        canvas.render(scene, RenderCanvasBackgroundPolicy::opaque(opaque(1, 1, 1)),
                      AffineTransform2D::scale(Scalar::constant(5), Scalar::constant(5)));
    // The outside element is counted as drawn although nothing of it reaches the surface.
    EXPECT_EQ(report.drawnElements, 4);
    EXPECT_TRUE(canvas.isHealthy());
    EXPECT_EQ(canvas.pixel(80, 20), red);
    // On the diagonal, whose width of 0.4 becomes 2 pixels; (80, 20) and (20, 80) lie off it, in
    // the square.
    EXPECT_EQ(canvas.pixel(50, 50), black);
    EXPECT_EQ(canvas.pixel(20, 80), red);
    // The dash starts at x = -1e7, a multiple of its period: on over [0, 2), off over [2, 4), ...
    EXPECT_EQ(canvas.pixel(5, 40), black);
    // The line at y = 8 is row 40; pixels 5, 15 and 25 are x = 1, 3 and 5, so dash, gap and dash.
    EXPECT_EQ(canvas.pixel(15, 40), red);
    EXPECT_EQ(canvas.pixel(25, 40), black);
}

TEST(CairoRenderer, LeavesTheContextAsItFoundIt) {
    Canvas canvas(60, 60, std::nullopt);
    cairo_t* context = canvas.context();
    // Values other than Cairo's defaults, so a reset to defaults would not pass for a restore.
    cairo_translate(context, 3, 4);
    cairo_set_line_width(context, 7);
    cairo_matrix_t before;
    cairo_get_matrix(context, &before);
    RenderScene scene = rendererArrowOverSquare();
    // Adds a zig-zag, a dashed stroke and a cross-hatch too fine to be drawn, so the way out after
    // a refused fill has to restore the state as well.
    scene.elements.push_back(
        element("patterns", rect(0, 0, 40, 40),
                {pathPrimitive(square(0, 0, 40), std::nullopt, patterned(RenderFillPattern::zigzag(1, 0, 2))),
                 pathPrimitive(square(0, 0, 40), stroke(1, {{3, 1}}),
                               patterned(RenderFillPattern::crossHatch(1e-9, 0)))}));
    canvas.render(scene, RenderCanvasBackgroundPolicy::transparent(),
                  *AffineTransform2D::rotation(*Angle::make(0.3)));
    cairo_matrix_t after;
    cairo_get_matrix(context, &after);
    // A byte comparison: the matrix must be saved and put back, as undoing the rotation with its
    // inverse could leave rounding errors.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(cairo_get_line_width(context), 7);
    EXPECT_EQ(cairo_get_operator(context), CAIRO_OPERATOR_OVER);
    EXPECT_EQ(cairo_get_dash_count(context), 0);
    // Cairo's save and restore do not cover the current path, so the renderer has to clear it
    // separately.
    EXPECT_FALSE(cairo_has_current_point(context));
    EXPECT_TRUE(canvas.isHealthy());
}

TEST(CairoPath, ConvertsCommandsAfterTheFirstMove) {
    GeometryPath path;
    path.commands = {PathCommand::line(point(9, 9)), PathCommand::close(), PathCommand::move(point(0, 0)),
                     PathCommand::quadraticCurve(point(3, 6), point(6, 0)), PathCommand::close()};
    const CairoPath converted = CairoPath::makePath(path);
    ASSERT_FALSE(converted.isEmpty());
    // Bounds are those of the converted cubic's points: height 4, where the quadratic's control
    // point is at 6 and the curve itself peaks at 3.
    EXPECT_EQ(converted.controlPointBounds(), rect(0, 0, 6, 4));

    Canvas canvas(10, 10);
    converted.append(canvas.context());
    const Graphics::PathHandle copy(cairo_copy_path(canvas.context()));
    // A command takes one slot for its header and one for each of its points, so the curve takes
    // 4. The indexes below rest on this layout.
    ASSERT_EQ(copy->num_data, 2 + 4 + 1 + 2); // move, curve, close and Cairo's move after a close
    EXPECT_EQ(copy->data[0].header.type, CAIRO_PATH_MOVE_TO);
    EXPECT_EQ(copy->data[2].header.type, CAIRO_PATH_CURVE_TO);
    // A cubic's control points lie two thirds of the way from each end to the quadratic's: 2/3 *
    // (3, 6) = (2, 4), and from (6, 0) the second is (4, 4).
    EXPECT_DOUBLE_EQ(copy->data[3].point.x, 2);
    EXPECT_DOUBLE_EQ(copy->data[3].point.y, 4);
    EXPECT_DOUBLE_EQ(copy->data[4].point.x, 4);
    EXPECT_DOUBLE_EQ(copy->data[4].point.y, 4);
    EXPECT_TRUE(CairoPath::makePath(GeometryPath{{PathCommand::line(point(1, 1))}}).isEmpty());
}

} // namespace
} // namespace vantiro
