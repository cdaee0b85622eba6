/*
 * Builds line and arrow elements and inspects the primitives that come out, whose order matters
 * throughout: an area fill first, then the body in one or two pieces, then the start and end
 * heads. A label's rectangle, passed as the second argument of the build, is padded and cut out of
 * the body. The tests cover head shapes and paints, fallbacks for unknown styles, smoothing, cuts
 * through rotated and curved lines, and the filling of closed lines. A small distance helper
 * checks cut curves against the uncut one.
 */
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"
#include "tests/Common/Rendering/RenderBuildTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantiro {
namespace {

using namespace BuildTest;

TEST(LinearRenderBuilder, EveryArrowheadKindWithItsFill) {
    // What fills a head: nothing, the line's own colour, or the canvas background, which lets an
    // outlined head hide whatever lies beneath it.
    enum class Paint { none, line, canvas };
    struct Case {
        const char* kind;
        Paint paint;
        bool closed;
        std::vector<RenderDiagnostic> diagnostics;
    };
    // The crow_foot row shows the fallback: an unsupported kind still draws an open, unfilled
    // head, and the diagnostic is the sign that it was replaced.
    const Case cases[] = {
        {"arrow", Paint::none, false, {}},
        {"bar", Paint::none, false, {}},
        {"dot", Paint::line, true, {}},
        {"circle", Paint::line, true, {}},
        {"circle_outline", Paint::canvas, true, {}},
        {"triangle", Paint::line, true, {}},
        {"triangle_outline", Paint::canvas, true, {}},
        {"diamond", Paint::line, true, {}},
        {"diamond_outline", Paint::canvas, true, {}},
        {"crow_foot", Paint::none, false, {RenderDiagnostic::arrowheadFallback}},
    };
    Styling dashed;
    dashed.strokeStyle = "dashed";
    dashed.stroke = "#ff0000";
    dashed.opacity = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const RenderElement arrow = rendered(ElementRenderBuilder::build(
            linear("a", {point(0, 0), point(200, 0)}, std::nullopt, c.kind, dashed), std::nullopt));
        ASSERT_EQ(arrow.primitives.size(), 2u);
        const RenderPathPrimitive& body = pathAt(arrow, 0);
        EXPECT_EQ(body.stroke->dash, (DashPattern{{8, 10}}));
        EXPECT_FALSE(body.fill);
        const RenderPathPrimitive& head = pathAt(arrow, 1);
        // The head is solid with butt caps in the line's colour, whatever the line's dash.
        EXPECT_EQ(head.stroke,
                  (RenderStroke{RenderColor::make(1, 0, 0, 0.5), 2, std::nullopt, StrokeCap::butt}));
        EXPECT_EQ(head.interaction, RenderPathInteraction::traced());
        switch (c.paint) {
        case Paint::none:
            EXPECT_FALSE(head.fill);
            break;
        case Paint::line:
            EXPECT_EQ(head.fill, (RenderFill{RenderPaint::color(RenderColor::make(1, 0, 0, 0.5)),
                                             RenderFillPattern::solid(), 1}));
            break;
        case Paint::canvas:
            EXPECT_EQ(head.fill,
                      (RenderFill{RenderPaint::canvasBackground(), RenderFillPattern::solid(), 1}));
            break;
        }
        // Comparing the two truth values checks both directions: closed shapes must end with a
        // close, and open ones must not.
        EXPECT_EQ(head.path.commands.back() == PathCommand::close(), c.closed);
        EXPECT_EQ(arrow.diagnostics, c.diagnostics);
    }
}

TEST(LinearRenderBuilder, HeadsSitOnTheFullLineEndsAfterTheBody) {
    Styling unreadable;
    unreadable.stroke = "nope";
    unreadable.strokeStyle = "wavy";
    unreadable.roundness = 9;
    const Element arrow =
        linear("a", {point(0, 0), point(100, 0), point(200, 0)}, "mystery", "mystery", unreadable);
    // The label spans x 80 to 120 across the middle of the line, so the body is split while both
    // ends of the line stay clear of the gap.
    const RenderElement built = rendered(ElementRenderBuilder::build(arrow, rect(80, -10, 40, 20)));
    // Two body pieces, then the start head at the start, then the end head at the end.
    ASSERT_EQ(built.primitives.size(), 4u);
    // The second command of each head's path runs to its tip. Finding the tips at x 0 and 200
    // shows that heads are placed from the uncut line, not from the ends of the body pieces.
    EXPECT_EQ(pathAt(built, 2).path.commands[1], PathCommand::line(point(0, 0)));
    EXPECT_EQ(pathAt(built, 3).path.commands[1], PathCommand::line(point(200, 0)));
    using D = RenderDiagnostic;
    // The order is part of the check, and repeats are kept: each of the two unknown heads adds its
    // own arrowheadFallback.
    EXPECT_EQ(built.diagnostics,
              (std::vector{D::strokeColorFallback, D::strokeStyleFallback, D::roundnessFallback,
                           D::arrowheadFallback, D::arrowheadFallback}));

    // Points that all coincide have no direction for a head.
    const RenderElement still = rendered(ElementRenderBuilder::build(
        linear("a", {point(5, 5), point(5, 5)}, "triangle", "triangle", {}, rect(0, 0, 10, 10)),
        std::nullopt));
    EXPECT_EQ(still.primitives.size(), 1u);
}

TEST(LinearRenderBuilder, RoundnessSmoothsTheBody) {
    const std::vector<Point> bend = {point(0, 0), point(100, 50), point(200, 0)};
    Styling curved;
    curved.roundness = 2;
    const RenderElement smooth = rendered(
        ElementRenderBuilder::build(linear("l", bend, std::nullopt, std::nullopt, curved), std::nullopt));
    const auto& commands = pathAt(smooth, 0).path.commands;
    // Three points give a move and one cubic curve for each of the two stretches between them.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<PathCommand::CubicCurve>(commands[1].variant()));
    EXPECT_TRUE(smooth.diagnostics.empty());

    curved.roundness = 9;
    const RenderElement straight = rendered(
        ElementRenderBuilder::build(linear("l", bend, std::nullopt, std::nullopt, curved), std::nullopt));
    EXPECT_EQ(pathAt(straight, 0).path.commands[1], PathCommand::line(point(100, 50)));
    EXPECT_EQ(straight.diagnostics, std::vector{RenderDiagnostic::roundnessFallback});
}

TEST(LinearRenderBuilder, LabelCutFollowsTheLineRotation) {
    // A vertical line drawn as a horizontal one turned by a quarter about its centre (100, 0): its label
    // sits across the scene's vertical at the centre, and the cut is made in the line's own coordinates.
    const Element turned =
        element("l", linear("l", {point(0, 0), point(200, 0)}, std::nullopt, std::nullopt).kind(),
                rect(0, 0, 200, 0), {}, std::numbers::pi / 2);
    // The label is 20 wide and 40 tall around (100, 0). Seen from the turned line its height lies
    // along the line, from x 80 to 120, and padding of 5 moves the cut to 75. Ignoring the
    // rotation would put the cut at 90 - 5 = 85 instead.
    const RenderElement cut = rendered(ElementRenderBuilder::build(turned, rect(90, -20, 20, 40)));
    ASSERT_EQ(cut.primitives.size(), 2u);
    const auto end = std::get<PathCommand::Line>(pathAt(cut, 0).path.commands[1].variant()).point;
    EXPECT_NEAR(end.x.value(), 75, 1e-9);
    EXPECT_NEAR(end.y.value(), 0, 1e-9);
}

// The distance from a point to the nearest segment of a polyline.
double distanceTo(Point p, const std::vector<Point>& polyline) {
    // Stays infinite for a polyline of fewer than two points, which has no segment to measure.
    double nearest = INFINITY;
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        const double ax = polyline[i - 1].x.value(), ay = polyline[i - 1].y.value();
        const double dx = polyline[i].x.value() - ax, dy = polyline[i].y.value() - ay;
        const double length2 = dx * dx + dy * dy;
        // The clamp keeps the nearest point on the segment: from (0, 0) to (10, 0), the point (13,
        // 4) projects to t = 1.3, is held at 1 and lies 5 away. Repeated points have length 0 and
        // would divide by zero, so t is 0 there.
        const double t =
            length2 > 0 ? std::clamp(((p.x.value() - ax) * dx + (p.y.value() - ay) * dy) / length2, 0.0, 1.0)
                        : 0;
        nearest = std::min(nearest, std::hypot(p.x.value() - ax - t * dx, p.y.value() - ay - t * dy));
    }
    return nearest;
}

TEST(LinearRenderBuilder, ASmoothLineCutByItsLabelKeepsItsCurve) {
    const std::vector<Point> bend = {point(0, 0), point(60, 80), point(140, 80), point(200, 0)};
    Styling curved;
    curved.roundness = 2;
    const Element line = linear("l", bend, std::nullopt, std::nullopt, curved, rect(0, 0, 200, 80));
    const RenderElement whole = rendered(ElementRenderBuilder::build(line, std::nullopt));
    // The reference is sampled far more finely than the pieces below, so that its straight chords
    // add little to the distances measured against it.
    const std::vector<Point> curve = pathAt(whole, 0).path.sampledPoints(2000);
    const RenderElement cut = rendered(ElementRenderBuilder::build(line, rect(80, 60, 40, 30)));
    ASSERT_EQ(cut.primitives.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const GeometryPath& piece = pathAt(cut, i).path;
        // Starts at 1 to skip the opening move; every later command must still be a cubic curve,
        // not a run of short lines.
        for (std::size_t c = 1; c < piece.commands.size(); ++c)
            EXPECT_TRUE(std::holds_alternative<PathCommand::CubicCurve>(piece.commands[c].variant()));
        // On the drawn curve everywhere, with no hook where the gap begins, and never in the padded box.
        for (const Point p : piece.sampledPoints(64)) {
            EXPECT_LT(distanceTo(p, curve), 0.01);
            // The padded box spans x 75 to 125 and y 55 to 95. It is tested 0.001 smaller on each
            // side, since the pieces end on its border and rounding may put them slightly inside.
            EXPECT_FALSE(p.x.value() > 75.001 && p.x.value() < 124.999 && p.y.value() > 55.001 &&
                         p.y.value() < 94.999);
        }
    }
    // The gap ends on the padded box's sides.
    const std::vector<Point> first = pathAt(cut, 0).path.sampledPoints(8);
    const std::vector<Point> second = pathAt(cut, 1).path.sampledPoints(8);
    EXPECT_NEAR(first.back().x.value(), 75, 1e-6);
    EXPECT_NEAR(second.front().x.value(), 125, 1e-6);
}

TEST(LinearRenderBuilder, AClosedLineFillsItsAreaWithItsBackground) {
    const std::vector<Point> loop = {point(0, 0), point(100, 0), point(50, 80), point(0, 0)};
    // Ends one unit from its start, so the case shows that a near miss still counts as open.
    const std::vector<Point> open = {point(0, 0), point(100, 0), point(50, 80), point(0, 1)};
    struct Case {
        const char* label;
        std::vector<Point> points;
        std::string background;
        std::string fill;
        std::optional<bool> solid; // absent: no fill primitive
    };
    const Case cases[] = {
        {"closed, solid", loop, "#ffc9c9", "solid", true},
        {"closed, hachure", loop, "#ffc9c9", "hachure", false},
        {"closed, transparent", loop, "transparent", "solid", std::nullopt},
        {"open", open, "#ffc9c9", "solid", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Styling styling{.background = c.background, .fill = c.fill};
        const RenderElement built = rendered(ElementRenderBuilder::build(
            linear("l", c.points, std::nullopt, std::nullopt, styling, rect(0, 0, 100, 80)), std::nullopt));
        ASSERT_EQ(built.primitives.size(), c.solid ? 2u : 1u);
        if (c.solid) {
            // Beneath the outline, unstroked and untraced, as a closed ink stroke's fill.
            const RenderPathPrimitive& area = pathAt(built, 0);
            EXPECT_FALSE(area.stroke);
            ASSERT_TRUE(area.fill);
            EXPECT_EQ(area.fill->paint,
                      RenderPaint::color(RenderColor::make(1, 0xc9 / 255.0, 0xc9 / 255.0, 1)));
            EXPECT_EQ(area.fill->pattern.isSolid(), *c.solid);
            EXPECT_EQ(area.interaction, RenderPathInteraction::untraced());
            // The area follows the very same path as the outline, so the fill cannot drift away
            // from the stroke drawn over it.
            EXPECT_EQ(area.path, pathAt(built, 1).path);
        }
        const RenderPathPrimitive& body = pathAt(built, built.primitives.size() - 1);
        EXPECT_TRUE(body.stroke);
        EXPECT_FALSE(body.fill);
    }
    // A label's gap cuts the outline, never the area.
    Styling filled{.background = "#ffc9c9"};
    // This label covers the middle of the side from (0, 0) to (100, 0). The outline is cut into
    // two pieces there, which with the area makes three primitives.
    const RenderElement labelled = rendered(ElementRenderBuilder::build(
        linear("l", loop, std::nullopt, std::nullopt, filled, rect(0, 0, 100, 80)), rect(40, -10, 20, 20)));
    ASSERT_EQ(labelled.primitives.size(), 3u);
    // Four commands, one for each point of the loop, show that the area kept its whole path.
    EXPECT_EQ(pathAt(labelled, 0).path.commands.size(), 4u);
    EXPECT_TRUE(pathAt(labelled, 0).fill);
}

} // namespace
} // namespace vantiro
